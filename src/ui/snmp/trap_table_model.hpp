#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>

#include "core/snmp/trap_rows.hpp"
#include "core/snmp/trap_table.hpp"

namespace uc::ui {

// One grid of the SNMP access editor over a core table: 256 rows, column 0 the row's number N and
// columns 1 to the last its cells. Y/N cells are check boxes (Qt::CheckStateRole); ticking or
// clearing the Enable box renumbers the table, nothing else does.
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
    QStringList m_headers;
    QStringList m_hints;
    QHash<QPair<int, int>, Mark> m_marks;
};

} // namespace uc::ui
