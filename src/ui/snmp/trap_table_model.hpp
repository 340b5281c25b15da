#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/snmp/trap_rows.hpp"
#include "core/snmp/trap_table.hpp"

class QUndoStack;

namespace uc::ui {

// One grid of the SNMP access editor over a core table: 256 rows, column 0 the row's number N and
// columns 1 to the last its cells. Y/N cells are check boxes (Qt::CheckStateRole). Every change
// renumbers the table at once and, when an undo stack is set, is one step on it.
class TrapTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TrapTableModel(snmp::TrapKind kind, QObject* parent = nullptr);

    snmp::TrapKind kind() const { return m_table.kind; }
    const snmp::TrapTable& table() const { return m_table; }
    void setTable(snmp::TrapTable table);

    // Headers and their hints (empty for none), one per column including column 0.
    void setHeaders(const QStringList& headers, const QStringList& hints);
    // The same from the columns' header and hint entries, each given its text by `text`.
    void setHeaderEntries(const std::function<QString(int entry)>& text);

    // The row commands, at a row numbered from 1.
    void insertRowAt(int row);
    void deleteRowAt(int row);
    void pasteRowAt(int row, const std::vector<std::string>& clipboard);

    // Changes go onto this stack (none: they are simply made).
    void setUndoStack(QUndoStack* stack) { m_undo = stack; }
    QUndoStack* undoStack() const { return m_undo; }
    // Every change of the table goes through here: `edit` changes rows first..last (from 0; it must
    // touch no other), the table is renumbered and the grid told. With an undo stack the change is
    // one step named `text`, undone by putting those rows and the numbers back. False when nothing
    // changed.
    bool change(const QString& text, int first, int last, const std::function<void(snmp::TrapTable&)>& edit);
    // Rows first.. take `rows`, and the numbers `numbers` (an undo or redo).
    void restoreRows(int first, const std::vector<snmp::TrapRow>& rows, const std::vector<int>& numbers);

    // Cells the pre-flight check finds fault with: a coloured background and the finding's text as
    // the cell's tip. Keyed by (row from 0, column).
    struct Mark {
        bool error = true;
        QString text;
    };
    void setMarks(QHash<QPair<int, int>, Mark> marks);
    const QHash<QPair<int, int>, Mark>& marks() const { return m_marks; }

    static bool isCheckBoxColumn(snmp::TrapKind kind, int column);
    static bool isHiddenColumn(snmp::TrapKind kind, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rowsChanged(int first, int last);
    bool inRange(const QModelIndex& index) const;

    snmp::TrapTable m_table;
    QUndoStack* m_undo = nullptr;
    QStringList m_headers;
    QStringList m_hints;
    QHash<QPair<int, int>, Mark> m_marks;
};

} // namespace uc::ui
