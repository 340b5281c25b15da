#include "ui/snmp/trap_table_model.hpp"

#include <QColor>
#include <utility>

#include "core/platform/text.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

TrapTableModel::TrapTableModel(snmp::TrapKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_table(snmp::blankTrapTable(kind)) {}

bool TrapTableModel::inRange(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < rowCount() &&
           index.column() < columnCount();
}

void TrapTableModel::setTable(snmp::TrapTable table) {
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

void TrapTableModel::setHeaders(const QStringList& headers, const QStringList& hints) {
    m_headers = headers;
    m_hints = hints;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TrapTableModel::setHeaderEntries(const std::function<QString(int entry)>& text) {
    const snmp::TrapTableFacts& facts = snmp::trapTableFacts(m_table.kind);
    QStringList headers{text(facts.numberHeaderEntry)};
    QStringList hints{QString()};
    for (const snmp::ColumnFact& column : facts.columns) {
        headers << text(column.headerEntry);
        hints << (column.hintEntry > 0 ? text(column.hintEntry) : QString());
    }
    setHeaders(headers, hints);
}

bool TrapTableModel::isCheckBoxColumn(snmp::TrapKind kind, int column) {
    return column >= 1 && snmp::isTrapCheckBoxCell(kind, static_cast<size_t>(column - 1));
}

bool TrapTableModel::isHiddenColumn(snmp::TrapKind kind, int column) {
    return column >= 1 && snmp::isTrapHiddenCell(kind, static_cast<size_t>(column - 1));
}

int TrapTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.rows.size());
}

int TrapTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(snmp::trapCellCount(m_table.kind)) + 1;
}

QVariant TrapTableModel::data(const QModelIndex& index, int role) const {
    if (!inRange(index))
        return {};
    if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
        const auto it = m_marks.constFind({index.row(), index.column()});
        if (it == m_marks.constEnd())
            return {};
        if (role == Qt::ToolTipRole)
            return it->text;
        return it->error ? QColor(255, 200, 200) : QColor(255, 232, 180);
    }
    const auto row = static_cast<size_t>(index.row());
    if (index.column() == 0) {
        if (role != Qt::DisplayRole)
            return {};
        const int n = m_table.numbers[row];
        return n > 0 ? QString::number(n) : QString();
    }
    const std::string& text = m_table.rows[row][static_cast<size_t>(index.column() - 1)];
    if (isCheckBoxColumn(m_table.kind, index.column())) {
        if (role == Qt::CheckStateRole)
            return platform::isYes(text) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return toQ(text);
    return {};
}

bool TrapTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!inRange(index) || index.column() == 0)
        return false;
    std::string& text =
        m_table.rows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column() - 1)];
    if (isCheckBoxColumn(m_table.kind, index.column())) {
        if (role != Qt::CheckStateRole)
            return false;
        text = value.toInt() == Qt::Checked ? "Y" : "N";
        emit dataChanged(index, index, {Qt::CheckStateRole});
        if (static_cast<size_t>(index.column() - 1) == snmp::trapTableFacts(m_table.kind).enable) {
            // ACG_SNMP_ReadCheckBoxClick
            snmp::Index_Row_Build(m_table);
            emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, 0), {Qt::DisplayRole});
        }
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    text = toStd(value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void TrapTableModel::setMarks(QHash<QPair<int, int>, Mark> marks) {
    QHash<QPair<int, int>, Mark> old = std::exchange(m_marks, std::move(marks));
    // Only the cells whose mark came or went are repainted.
    for (const auto* hash : {&old, &m_marks})
        for (auto it = hash->constBegin(); it != hash->constEnd(); ++it) {
            const QModelIndex i = index(it.key().first, it.key().second);
            emit dataChanged(i, i, {Qt::BackgroundRole, Qt::ToolTipRole});
        }
}

Qt::ItemFlags TrapTableModel::flags(const QModelIndex& index) const {
    if (!inRange(index))
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCheckBoxColumn(m_table.kind, index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TrapTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section < m_headers.size() ? m_headers[section] : QString();
    if (role == Qt::ToolTipRole && section < m_hints.size() && !m_hints[section].isEmpty())
        return m_hints[section];
    return {};
}

void TrapTableModel::rowsChanged(int first, int last) {
    if (first > last)
        return;
    emit dataChanged(index(first, 1), index(last, columnCount() - 1));
}

void TrapTableModel::insertRowAt(int row) {
    snmp::insertTrapRow(m_table, row);
    rowsChanged(row - 1, rowCount() - 1);
}

void TrapTableModel::deleteRowAt(int row) {
    snmp::deleteTrapRow(m_table, row);
    rowsChanged(row - 1, rowCount() - 1);
}

void TrapTableModel::pasteRowAt(int row, const std::vector<std::string>& clipboard) {
    snmp::pasteTrapRow(m_table, row, clipboard);
    rowsChanged(row - 1, row - 1);
}

} // namespace uc::ui
