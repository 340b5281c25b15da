#include "ui/snmp/trap_grid_view.hpp"

#include <QHeaderView>
#include <QKeyEvent>

#include "ui/snmp/trap_cell_delegate.hpp"
#include "ui/snmp/trap_table_model.hpp"

namespace uc::ui {

TrapGridView::TrapGridView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false); // Tab leaves the grid for the buttons
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TrapGridView::Grid_DblClickCell);
}

void TrapGridView::setTable(TrapTableModel* model, TrapCellDelegate* delegate) {
    m_model = model;
    setModel(model);
    setItemDelegate(delegate);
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
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TrapGridView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && jumpOnEnter && jumpOnEnter()) {
        jumpToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TrapGridView::Grid_DblClickCell(int section) {
    if (autoSizeOnDoubleClick && autoSizeOnDoubleClick())
        resizeColumnToContents(section);
}

} // namespace uc::ui
