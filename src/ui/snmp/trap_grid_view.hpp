#pragma once

#include <QRect>
#include <QTableView>
#include <functional>

namespace uc::ui {

class TrapCellDelegate;
class TrapTableModel;

// A grid of the SNMP access editor: the model, its one delegate, hidden columns, the Enter jump
// (SGA_KeyPress) and the header double click (Grid_DblClickCell). Tab and Shift+Tab go cell by
// cell over the visible columns, check boxes included, and leave the grid at its ends; a block of
// cells is selected with Shift or the mouse, rows by their number in column N.
class TrapGridView : public QTableView {
    Q_OBJECT
public:
    explicit TrapGridView(QWidget* parent = nullptr);
    // The table shown and its cell editors; set once, before the grid is used.
    void setTable(TrapTableModel* model, TrapCellDelegate* delegate);

    // Asked at each Enter and each header double click: the option flags of the moment.
    std::function<bool()> jumpOnEnter;
    std::function<bool()> autoSizeOnDoubleClick;
    // The widget Tab (next) or Shift+Tab leaves the grid for at its last or first cell.
    std::function<QWidget*(bool next)> focusTarget;

    TrapTableModel* trapModel() const { return m_model; }
    // The current row numbered from 1 (row 1 when nothing is current).
    int currentRowNumber() const;
    // Gives each column room for its header text and its usual contents.
    void fitColumnsToHeaders();
    // Hide_Columns: hides the columns the model marks hidden.
    void Hide_Columns();
    // Moves the current cell to the next visible data column, wrapping to column 1 of the next row
    // and from the last row to row 1.
    void jumpToNextCell();
    // An open cell editor gives its text to the model and closes.
    void commitOpenEditor();
    // The rows (from 0) and grid columns the selection spans, or the current cell; never column 0.
    QRect selectedBlock() const;
    // The visible data cell after (or before) `index` in reading order; invalid at the grid's ends.
    QModelIndex nextCell(const QModelIndex& index, bool forward) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Grid_DblClickCell(int section);

    TrapTableModel* m_model = nullptr;
};

} // namespace uc::ui
