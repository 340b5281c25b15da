/*
 * Shows one TrapTableModel as an editable grid. The constructor sets the selection and edit
 * triggers and makes a press in column 0 select whole rows. setTable attaches the model and
 * delegate, routes the delegate's Enter callbacks to jumpOnEnter and jumpToNextCell, and hides the
 * marked columns. Tab movement goes through nextCell from both moveCursor and focusNextPrevChild,
 * so it skips column 0 and hidden columns and stops at the table's ends, where focusTarget picks
 * the next widget. setTable must come before fitColumnsToHeaders, Hide_Columns and jumpToNextCell,
 * which use the model without checking it.
 */
#include "ui/snmp/trap_grid_view.hpp"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "ui/snmp/trap_cell_delegate.hpp"
#include "ui/snmp/trap_table_model.hpp"

namespace uc::ui {

TrapGridView::TrapGridView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(true);
    setTabKeyNavigation(true); // cell by cell (moveCursor), out of the grid at its ends
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    verticalHeader()->hide(); // column N numbers the rows
    // A click on a row's number selects the row, Shift or Ctrl extending the selection.
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (index.column() != 0 || !m_model)
            return;
        const auto mods = QGuiApplication::keyboardModifiers();
        // With Shift the span runs from the current index's row to the pressed row; otherwise it
        // is the pressed row alone. For example, with current row 3, a Shift press on row 7
        // selects rows 3 to 7 across every column.
        const QModelIndex anchor = mods & Qt::ShiftModifier ? currentIndex() : index;
        const int from = std::min(anchor.row(), index.row());
        const int to = std::max(anchor.row(), index.row());
        const QItemSelection rows(m_model->index(from, 0), m_model->index(to, m_model->columnCount() - 1));
        // Shift or Ctrl adds the rows to the existing selection; a plain press replaces it.
        selectionModel()->select(rows, (mods & (Qt::ShiftModifier | Qt::ControlModifier))
                                           ? QItemSelectionModel::Select
                                           : QItemSelectionModel::ClearAndSelect);
    });
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TrapGridView::Grid_DblClickCell);
}

void TrapGridView::setTable(TrapTableModel* model, TrapCellDelegate* delegate) {
    m_model = model;
    setModel(model);
    setItemDelegate(delegate);
    // An unset jumpOnEnter counts as false, so Enter in an editor then ends the edit in place.
    delegate->enterJumps = [this] { return jumpOnEnter && jumpOnEnter(); };
    delegate->onEnterJump = [this] { jumpToNextCell(); };
    Hide_Columns();
}

int TrapGridView::currentRowNumber() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TrapGridView::fitColumnsToHeaders() {
    const QFontMetrics metrics(horizontalHeader()->font());
    const QString wide = QStringLiteral("Tangelo00000000"); // a name of 15 characters (Max_Name_Length)
    // Each column gets its header text width plus 20, raised to a minimum by kind: four digits for
    // column 0, 44 for check boxes, the sample name for columns whose fact is wide, and 64
    // otherwise. Grid column c reads fact c - 1.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int width = metrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 20;
        if (c == 0)
            width = std::max(width, metrics.horizontalAdvance(QStringLiteral("0000")) + 12);
        else if (TrapTableModel::isCheckBoxColumn(m_model->kind(), c))
            width = std::max(width, 44);
        else if (snmp::trapTableFacts(m_model->kind()).columns[static_cast<size_t>(c - 1)].wide)
            width = std::max(width, metrics.horizontalAdvance(wide) + 16);
        else
            width = std::max(width, 64);
        setColumnWidth(c, width);
    }
}

void TrapGridView::Hide_Columns() {
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnHidden(c, TrapTableModel::isHiddenColumn(m_model->kind(), c));
}

void TrapGridView::jumpToNextCell() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() == 0)
        return;
    int row = current.row();
    int column = current.column();
    // Steps right, wrapping past the last column to column 1 of the next row and, through the
    // modulo, from the last row back to row 0. Hidden columns are passed over, so at least one
    // data column must be visible for the loop to end.
    do {
        ++column;
        if (column >= m_model->columnCount()) {
            column = 1;
            row = (row + 1) % m_model->rowCount();
        }
    } while (isColumnHidden(column));
    setCurrentIndex(m_model->index(row, column));
}

void TrapGridView::commitOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // commitData hands the editor's value to the model through the delegate, and NoHint closes the
    // editor without moving the current cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRect TrapGridView::selectedBlock() const {
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    QRect block;
    if (selected.isEmpty()) {
        const QModelIndex current = currentIndex();
        block = QRect(std::max(current.column(), 1), std::max(current.row(), 0), 1, 1);
    } else {
        // The union of one-cell rectangles is the bounding block, with x the column and y the row,
        // even when the selection has gaps.
        for (const QModelIndex& i : selected)
            block |= QRect(i.column(), i.row(), 1, 1);
    }
    // Clamping keeps column 0 out: a selection holding only the number cell of row index 5,
    // (0,5,1,1), loses its left column, and the right edge is then pulled up to give (1,5,1,1).
    if (block.left() < 1)
        block.setLeft(1);
    if (block.right() < block.left())
        block.setRight(block.left());
    return block;
}

QModelIndex TrapGridView::nextCell(const QModelIndex& index, bool forward) const {
    if (!m_model || !index.isValid())
        return {};
    int row = index.row();
    int column = index.column();
    // Each wrap changes the row, so the loop ends either on a visible data column or by leaving
    // the table, which returns an invalid index.
    for (;;) {
        column += forward ? 1 : -1;
        if (column >= m_model->columnCount()) {
            column = 1;
            ++row;
        } else if (column < 1) {
            column = m_model->columnCount() - 1;
            --row;
        }
        if (row < 0 || row >= m_model->rowCount())
            return {};
        if (!isColumnHidden(column))
            return m_model->index(row, column);
    }
}

QModelIndex TrapGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveNext || action == MovePrevious) {
        const QModelIndex next = nextCell(currentIndex(), action == MoveNext);
        // At either end the cursor stays where it is rather than wrapping.
        return next.isValid() ? next : currentIndex();
    }
    return QTableView::moveCursor(action, modifiers);
}

bool TrapGridView::focusNextPrevChild(bool next) {
    // Within the grid Tab moves the current cell; at its first or last cell the focus leaves it.
    if (state() != EditingState && nextCell(currentIndex(), next).isValid()) {
        const QModelIndex target = nextCell(currentIndex(), next);
        setCurrentIndex(target);
        scrollTo(target);
        return true;
    }
    // The window names where the focus goes from the grid's ends.
    QWidget* target = focusTarget ? focusTarget(next) : nullptr;
    // Reached while an editor is open or at the grid's ends. With no callback or a null answer,
    // QWidget's own focus chain decides.
    if (!target)
        return QWidget::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TrapGridView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter jumps only when jumpOnEnter is set and answers true at that moment; otherwise
    // QTableView handles the key.
    if (enter && jumpOnEnter && jumpOnEnter()) {
        jumpToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TrapGridView::Grid_DblClickCell(int section) {
    // A header double click resizes the column to its contents only while autoSizeOnDoubleClick
    // answers true.
    if (autoSizeOnDoubleClick && autoSizeOnDoubleClick())
        resizeColumnToContents(section);
}

} // namespace uc::ui
