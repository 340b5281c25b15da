#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "online/monitor_ops.hpp"
#include "online/project_access.hpp"

namespace uc::ui {

// The monitor's rows: the project's records (read table, then write table) with their MIB names,
// OIDs, live values, the time of the last answer and the error of the last poll.
class MonitorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Oid, Access, Value, Updated, Error, ColumnCount };

    explicit MonitorModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setObjects(std::vector<const online::ProjectObject*> objects);
    void setHeaders(QStringList headers, QString readText, QString writeText);
    // One poll's results, in row order, answered at `time`.
    void setResults(const std::vector<online::PolledValue>& results, const QString& time);
    void setValue(int row, const QString& value, const QString& time);

    const online::ProjectObject* object(int row) const { return m_rows.at(static_cast<size_t>(row)).object; }
    const std::vector<const online::ProjectObject*>& objects() const { return m_objects; }
    QString value(int row) const { return m_rows.at(static_cast<size_t>(row)).value; }
    QString error(int row) const { return m_rows.at(static_cast<size_t>(row)).error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        const online::ProjectObject* object = nullptr;
        QString value, updated, error;
    };
    std::vector<Row> m_rows;
    std::vector<const online::ProjectObject*> m_objects;
    QStringList m_headers;
    QString m_read, m_write;
};

} // namespace uc::ui
