/*
 * Holds project objects as six-column rows whose value, time and error texts are filled later by
 * polls and single sets. setObjects resets everything; setHeaders changes the titles and the
 * Access wording; setResults and setValue touch only the three live columns. Poll results match
 * rows by position, so they must come in the order of the objects given to setObjects.
 */
#include "ui/online/monitor_model.hpp"

#include "ui/platform/app_context.hpp"

namespace uc::ui {

void MonitorModel::setObjects(std::vector<const online::ProjectObject*> objects) {
    beginResetModel();
    m_objects = std::move(objects);
    // Rows are rebuilt from the new objects, so earlier values, times and errors are dropped.
    m_rows.clear();
    for (const online::ProjectObject* object : m_objects)
        m_rows.push_back({object, {}, {}, {}});
    endResetModel();
}

void MonitorModel::setHeaders(QStringList headers, QString readText, QString writeText) {
    m_headers = std::move(headers);
    m_read = std::move(readText);
    m_write = std::move(writeText);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The Access cells show m_read or m_write, so they are repainted too; with no rows the index
    // would be invalid, hence the check.
    if (!m_rows.empty())
        emit dataChanged(index(0, Access), index(rowCount() - 1, Access));
}

void MonitorModel::setResults(const std::vector<online::PolledValue>& results, const QString& time) {
    for (size_t i = 0; i < results.size() && i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        row.error = toQ(results[i].error);
        // A failed result keeps the last good value and time; assigning the error first also
        // clears it on success, since that text is then empty.
        if (results[i].error.empty()) {
            row.value = toQ(results[i].value);
            row.updated = time;
        }
    }
    if (!m_rows.empty())
        emit dataChanged(index(0, Value), index(rowCount() - 1, Error));
}

void MonitorModel::setValue(int row, const QString& value, const QString& time) {
    Row& r = m_rows.at(static_cast<size_t>(row));
    r.value = value;
    r.updated = time;
    r.error.clear();
    emit dataChanged(index(row, Value), index(row, Error));
}

int MonitorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int MonitorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Row& row = m_rows.at(static_cast<size_t>(index.row()));
    switch (index.column()) {
    case Name:
        return toQ(row.object->object.name);
    case Oid:
        // Scalar instance form: an oid text 1.3.6 shows as .1.3.6.0.
        return QStringLiteral(".") + toQ(generators::oidText(row.object->object.oid)) + QStringLiteral(".0");
    case Access:
        return row.object->writable ? m_write : m_read;
    case Value:
        return row.value;
    case Updated:
        return row.updated;
    case Error:
        return row.error;
    default:
        return {};
    }
}

QVariant MonitorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace uc::ui
