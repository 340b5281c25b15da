#pragma once

#include <QStyledItemDelegate>
#include <functional>

#include "core/snmp/trap_table.hpp"

namespace uc::ui {

// The cell editors of both grids, as each column's facts say: a list, an editable list with
// suggestions, or free text, with the column's length limit. A click anywhere in a check-box cell
// toggles it.
class TrapCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TrapCellDelegate(snmp::TrapKind kind, int positionCount, QObject* parent = nullptr);

    // When set and answering true, Enter in an open editor commits it and calls `onEnterJump`
    // instead of ending the edit in place.
    std::function<bool()> enterJumps;
    std::function<void()> onEnterJump;

    // The list a column offers; empty for a column edited as free text.
    QStringList listItems(int column) const;
    bool isEditableList(int column) const;
    // The typed-length limit of a column; 0 for none.
    int lengthLimit(int column) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The facts of a grid column; null for column 0 and outside the table.
    const snmp::ColumnFact* fact(int column) const;

    snmp::TrapKind m_kind;
    int m_positionCount;
};

} // namespace uc::ui
