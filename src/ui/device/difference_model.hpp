#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/image/image_compare.hpp"

namespace uc::ui {

// The differences of two configuration images as a grid: field, the converter's value, the
// project's value. Both values are highlighted: every line is a difference.
class DifferenceModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Field, Device, Project, ColumnCount };

    explicit DifferenceModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setDifferences(std::vector<image::FieldDifference> differences);
    void setHeaders(const QString& field, const QString& device, const QString& project);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The background of the two value columns.
    static QColor highlight();

private:
    std::vector<image::FieldDifference> m_rows;
    QString m_headers[ColumnCount];
};

} // namespace uc::ui
