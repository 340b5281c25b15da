/*
 * Read-only table model over a list of field differences, with three columns: field name, device
 * value and project value. setDifferences resets the whole model, while setHeaders only announces
 * changed header texts, so either can be called at any time after the view is attached. Value
 * cells get a light orange background with black text so they stand out from the field names.
 */
#include "ui/device/difference_model.hpp"

#include <QColor>

namespace uc::ui {

void DifferenceModel::setDifferences(std::vector<image::FieldDifference> differences) {
    beginResetModel();
    m_rows = std::move(differences);
    endResetModel();
}

void DifferenceModel::setHeaders(const QString& field, const QString& device, const QString& project) {
    m_headers[Field] = field;
    m_headers[Device] = device;
    m_headers[Project] = project;
    // Announces all columns, 0 to ColumnCount - 1, so the view repaints every header.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int DifferenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DifferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QColor DifferenceModel::highlight() {
    return QColor(255, 224, 178);
}

// Display and tooltip give the same text. Any column other than Field and Device falls to the
// project value d.b, and values carry their unit through shownValueWithUnit.
QVariant DifferenceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const image::FieldDifference& d = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case Field:
            return QString::fromStdString(d.field);
        case Device:
            return QString::fromStdString(image::shownValueWithUnit(d, d.a));
        default:
            return QString::fromStdString(image::shownValueWithUnit(d, d.b));
        }
    case Qt::BackgroundRole:
        return index.column() == Field ? QVariant() : QVariant(highlight());
    case Qt::ForegroundRole:
        return index.column() == Field ? QVariant() : QVariant(QColor(Qt::black));
    default:
        return {};
    }
}

// Vertical headers count rows from 1, so row 0 shows 1.
QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headers[section];
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

} // namespace uc::ui
