/*
 * Presents a core snmp::TrapTable to Qt views. Column 0 shows the row's entry in table.numbers,
 * and column c shows cell c - 1 of the row, either as text or, for Y/N columns, as a check state.
 * Every edit, whether from setData or the row commands, runs through change. change snapshots the
 * touched rows and all numbers, applies the edit, renumbers with Index_Row_Build, signals the
 * views and, when an undo stack is set, pushes a RowsCommand. Undo and redo put the snapshots back
 * through restoreRows, while marks from setMarks only colour cells and supply their tips.
 */
#include "ui/snmp/trap_table_model.hpp"

#include <QColor>
#include <QUndoStack>
#include <utility>

#include "core/platform/text.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace {

// One change of a table: the rows it touched and the numbers, before and after.
class RowsCommand final : public QUndoCommand {
public:
    // Built only after the edit has been applied: the after state is read from the model here, as
    // many rows from first as the before snapshot holds, plus the whole numbers list.
    RowsCommand(TrapTableModel* model, const QString& text, int first, std::vector<snmp::TrapRow> before,
                std::vector<int> numbersBefore)
        : QUndoCommand(text), m_model(model), m_first(first), m_before(std::move(before)),
          m_numbersBefore(std::move(numbersBefore)) {
        const auto& rows = model->table().rows;
        m_after.assign(rows.begin() + first,
                       rows.begin() + first + static_cast<std::ptrdiff_t>(m_before.size()));
        m_numbersAfter = model->table().numbers;
    }
    void undo() override { m_model->restoreRows(m_first, m_before, m_numbersBefore); }
    void redo() override {
        // QUndoStack::push calls redo at once; this first call is skipped because the change is
        // already in the table.
        if (m_done) { // pushed after the change was made
            m_done = false;
            return;
        }
        m_model->restoreRows(m_first, m_after, m_numbersAfter);
    }

private:
    TrapTableModel* m_model;
    int m_first;
    std::vector<snmp::TrapRow> m_before, m_after;
    std::vector<int> m_numbersBefore, m_numbersAfter;
    bool m_done = true;
};

} // namespace

TrapTableModel::TrapTableModel(snmp::TrapKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_table(snmp::blankTrapTable(kind)) {}

bool TrapTableModel::inRange(const QModelIndex& index) const {
    // A valid index is never negative, so only the upper bounds and the owning model need
    // checking.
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
    // Header lists shorter than the column count are accepted; headerData answers empty for the
    // missing sections.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TrapTableModel::setHeaderEntries(const std::function<QString(int entry)>& text) {
    const snmp::TrapTableFacts& facts = snmp::trapTableFacts(m_table.kind);
    // Column 0 takes the number header and never a hint. A data column whose hintEntry is 0 or
    // less gets an empty hint, which headerData turns into no tooltip.
    QStringList headers{text(facts.numberHeaderEntry)};
    QStringList hints{QString()};
    for (const snmp::ColumnFact& column : facts.columns) {
        headers << text(column.headerEntry);
        hints << (column.hintEntry > 0 ? text(column.hintEntry) : QString());
    }
    setHeaders(headers, hints);
}

bool TrapTableModel::isCheckBoxColumn(snmp::TrapKind kind, int column) {
    // Grid column c is core cell c - 1, so column 0, the number, is never a check box.
    return column >= 1 && snmp::isTrapCheckBoxCell(kind, static_cast<size_t>(column - 1));
}

bool TrapTableModel::isHiddenColumn(snmp::TrapKind kind, int column) {
    return column >= 1 && snmp::isTrapHiddenCell(kind, static_cast<size_t>(column - 1));
}

int TrapTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.rows.size());
}

int TrapTableModel::columnCount(const QModelIndex& parent) const {
    // One more than the core cell count, for the number column in front.
    return parent.isValid() ? 0 : static_cast<int>(snmp::trapCellCount(m_table.kind)) + 1;
}

QVariant TrapTableModel::data(const QModelIndex& index, int role) const {
    if (!inRange(index))
        return {};
    if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
        // Marks are keyed by (row, grid column), so a mark can also colour the number column.
        const auto it = m_marks.constFind({index.row(), index.column()});
        if (it == m_marks.constEnd())
            return {};
        if (role == Qt::ToolTipRole)
            return it->text;
        // Marks with error set get one background, the others a different one.
        return it->error ? QColor(255, 200, 200) : QColor(255, 232, 180);
    }
    const auto row = static_cast<size_t>(index.row());
    if (index.column() == 0) {
        if (role != Qt::DisplayRole)
            return {};
        const int n = m_table.numbers[row];
        // A number of 0 or below shows as an empty cell.
        return n > 0 ? QString::number(n) : QString();
    }
    const std::string& text = m_table.rows[row][static_cast<size_t>(index.column() - 1)];
    if (isCheckBoxColumn(m_table.kind, index.column())) {
        // A check-box cell counts as checked when platform::isYes accepts its text; it offers no
        // display or edit text.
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
    const auto cell = static_cast<size_t>(index.column() - 1);
    std::string text;
    if (isCheckBoxColumn(m_table.kind, index.column())) {
        if (role != Qt::CheckStateRole)
            return false;
        // Check-box cells accept only CheckStateRole and store "Y" or "N"; text cells accept only
        // EditRole.
        text = value.toInt() == Qt::Checked ? "Y" : "N";
    } else {
        if (role != Qt::EditRole)
            return false;
        text = toStd(value.toString());
    }
    // The step gets an empty name, and the one-row range keeps the undo snapshot to that row. True
    // is returned whether or not change finds a difference.
    change(QString(), index.row(), index.row(),
           [&](snmp::TrapTable& t) { t.rows[static_cast<size_t>(index.row())][cell] = text; });
    return true;
}

bool TrapTableModel::change(const QString& text, int first, int last,
                            const std::function<void(snmp::TrapTable&)>& edit) {
    // first below 0 becomes 0, and last past the table becomes its last row; an empty range
    // returns false before edit runs. For example, insertRowAt(5) calls this with 4 and rowCount()
    // - 1, which is 255 in a 256-row table.
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return false;
    std::vector<snmp::TrapRow> before(m_table.rows.begin() + first, m_table.rows.begin() + last + 1);
    std::vector<int> numbersBefore = m_table.numbers;
    edit(m_table); // may give the table new rows altogether
    snmp::Index_Row_Build(m_table);
    // When neither the rows in the range nor the numbers differ, there is no signal and no undo
    // step.
    if (std::equal(before.begin(), before.end(), m_table.rows.begin() + first) &&
        numbersBefore == m_table.numbers)
        return false;
    // One signal: the findings are worked out afresh at each.
    if (numbersBefore != m_table.numbers)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    else
        rowsChanged(first, last);
    // Without a stack the change stands with no way back.
    if (m_undo)
        m_undo->push(new RowsCommand(this, text, first, std::move(before), std::move(numbersBefore)));
    return true;
}

void TrapTableModel::restoreRows(int first, const std::vector<snmp::TrapRow>& rows,
                                 const std::vector<int>& numbers) {
    // Overwrites in place and leaves the row count as it is, so the rows must fit from first
    // onward.
    std::copy(rows.begin(), rows.end(), m_table.rows.begin() + first);
    // A change of numbers can alter column 0 in any row, so the whole grid is signalled; otherwise
    // only the restored rows are.
    if (m_table.numbers != numbers) {
        m_table.numbers = numbers;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        rowsChanged(first, first + static_cast<int>(rows.size()) - 1);
    }
}

void TrapTableModel::setMarks(QHash<QPair<int, int>, Mark> marks) {
    QHash<QPair<int, int>, Mark> old = std::exchange(m_marks, std::move(marks));
    // Only the cells whose mark came or went are repainted.
    for (const auto* hash : {&old, &m_marks})
        for (auto it = hash->constBegin(); it != hash->constEnd(); ++it) {
            // A cell in both the old and the new set is signalled twice; only the background and
            // tooltip roles are named.
            const QModelIndex i = index(it.key().first, it.key().second);
            emit dataChanged(i, i, {Qt::BackgroundRole, Qt::ToolTipRole});
        }
}

Qt::ItemFlags TrapTableModel::flags(const QModelIndex& index) const {
    if (!inRange(index))
        return Qt::NoItemFlags;
    // The number column is selectable, which the grid uses for whole-row selection, but it is
    // never editable.
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check boxes toggle through ItemIsUserCheckable and lack ItemIsEditable, so no text editor
    // opens on them.
    if (isCheckBoxColumn(m_table.kind, index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TrapTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Vertical headers number the rows from 1.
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
    // Column 0 is left out because this path is taken only when the numbers did not change.
    emit dataChanged(index(first, 1), index(last, columnCount() - 1));
}

void TrapTableModel::insertRowAt(int row) {
    // row counts from 1, so row - 1 is its index. The range runs to the last row because an
    // insertion shifts every later row down, and all of those rows belong in the undo snapshot.
    change(QString(), row - 1, rowCount() - 1, [row](snmp::TrapTable& t) { snmp::insertTrapRow(t, row); });
}

void TrapTableModel::deleteRowAt(int row) {
    // A deletion shifts the later rows up, so the snapshot again reaches to the end.
    change(QString(), row - 1, rowCount() - 1, [row](snmp::TrapTable& t) { snmp::deleteTrapRow(t, row); });
}

void TrapTableModel::pasteRowAt(int row, const std::vector<std::string>& clipboard) {
    // A paste rewrites only the target row, so the snapshot is that one row.
    change(QString(), row - 1, row - 1, [&](snmp::TrapTable& t) { snmp::pasteTrapRow(t, row, clipboard); });
}

} // namespace uc::ui
