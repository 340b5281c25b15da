/*
 * Builds the Set SNMP Access dialog and keeps its two grids, read and write, in step with the trap
 * document. The constructor binds one model and one delegate to each grid, gives both models a
 * single undo stack, wires the buttons, and ends with Set_Lang, which pulls every caption and
 * header text from the string table. Each application-triggered show runs FormShow, which reloads
 * both tables from the trap file and clears the undo history and copy flags. After that it reports
 * an unreadable or cut document and applies any cell request saved by selectCellOnShow. Any data
 * change or reset in either model runs markFindings, which lints both tables against the ParGen
 * file and pushes per-cell marks back into the models.
 */
#include "ui/snmp/snmp_trap_access_window.hpp"

#include <QShowEvent>
#include <QTabBar>
#include <QUndoStack>
#include <algorithm>

#include "core/app/constants.hpp"
#include "core/preflight/editor_input.hpp"
#include "core/preflight/lint.hpp"
#include "core/preflight/rules.hpp"
#include "core/snmp/trap_table.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/preflight/data_area_map.hpp"
#include "ui/snmp/snmp_trap_access_entries.hpp"
#include "ui/snmp/trap_cell_delegate.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"
#include "ui_snmp_trap_access_window.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Caption = 1000;
constexpr int Entry_Subtitle = 1001;
constexpr int Entry_OK = 1002;
constexpr int Entry_Cancel = 1003;
constexpr int Entry_Delete_Row = 1004;
constexpr int Entry_Insert_Row = 1005;
constexpr int Entry_Copy_Row = 1006;
constexpr int Entry_Paste_Row = 1007;
constexpr int Entry_Read_Tab = 1008;
constexpr int Entry_Write_Tab = 1009;
constexpr int Entry_OK_Hint = 1010;
constexpr int Entry_Cancel_Hint = 1011;
constexpr int Entry_Delete_Row_Hint = 1012;
constexpr int Entry_Insert_Row_Hint = 1013;
constexpr int Entry_Copy_Row_Hint = 1014;
constexpr int Entry_Paste_Row_Hint = 1015;
constexpr int Entry_Rows_Cut = 1130;
constexpr int Entry_Unreadable_Kept = 1131;
constexpr int Entry_Find_Placeholder = 1485;
constexpr int Entry_Undo_Hint = 1486;
constexpr int Entry_Redo_Hint = 1487;
constexpr int Entry_Import_Hint = 1488;
constexpr int Entry_Export_Hint = 1489;
constexpr int Entry_Fill_Down_Hint = 1490;
constexpr int Entry_Fill_Series_Hint = 1491;
constexpr int Entry_Find_Hint = 1492;

} // namespace

TFSNMP_Trap_Access::TFSNMP_Trap_Access(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFSNMP_Trap_Access>()), m_ctx(ctx) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);

    m_readModel = new TrapTableModel(snmp::TrapKind::Read, this);
    m_writeModel = new TrapTableModel(snmp::TrapKind::Write, this);
    // The delegates get NByte_IN and NByte_OUT as plain ints at construction. Setting these public
    // fields later does not change the position lists or the validator ranges of the delegates.
    m_readDelegate = new TrapCellDelegate(snmp::TrapKind::Read, NByte_IN, this);
    m_writeDelegate = new TrapCellDelegate(snmp::TrapKind::Write, NByte_OUT, this);
    m_ui->ACG_SNMP_Read->setTable(m_readModel, m_readDelegate);
    m_ui->ACG_SNMP_Write->setTable(m_writeModel, m_writeDelegate);
    for (TrapGridView* grid : {m_ui->ACG_SNMP_Read, m_ui->ACG_SNMP_Write}) {
        // These lambdas read the settings each time they are called, so a changed setting takes
        // effect in an open grid without rebuilding it.
        grid->jumpOnEnter = [this] { return m_ctx.state.Enable_Jump_Field_Tables; };
        grid->autoSizeOnDoubleClick = [this] { return m_ctx.state.Enable_Double_Click_Auto_Size; };
        // Out of the grid: back to the page tabs, on to the first button that takes the focus.
        grid->focusTarget = [this](bool next) -> QWidget* {
            if (!next)
                return m_ui->PageControl1->tabBar();
            // Candidates are tried in this order, and the first enabled one gets the focus. If
            // none is enabled, nullptr is returned.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     m_ui->Btn_Undo, m_ui->Btn_Redo, m_ui->Btn_FillDown, m_ui->Btn_FillSeries,
                     m_ui->Btn_Import, m_ui->Btn_Export, m_ui->Ed_Find, m_ui->Btn_Find, m_ui->Btn_InsRow})
                if (w->isEnabled())
                    return w;
            return nullptr;
        };
    }

    // A single stack for both models means undo and redo follow the order of edits across both
    // tables, whichever page is showing.
    m_undo = new QUndoStack(this);
    m_readModel->setUndoStack(m_undo);
    m_writeModel->setUndoStack(m_undo);
    createActions();

    connect(m_ui->Btn_InsRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_InsRowClick);
    connect(m_ui->Btn_DelRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_DelRowClick);
    connect(m_ui->Btn_CopyRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CopyRowClick);
    connect(m_ui->Btn_PasteRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_PasteRowClick);
    // Both signals of both models trigger the same full re-lint. That covers a cell edit as well
    // as a whole-table replacement such as the reload in FormShow.
    for (TrapTableModel* model : {m_readModel, m_writeModel}) {
        connect(model, &QAbstractItemModel::dataChanged, this, &TFSNMP_Trap_Access::markFindings);
        connect(model, &QAbstractItemModel::modelReset, this, &TFSNMP_Trap_Access::markFindings);
    }
    connect(m_ui->Btn_Map, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_MapClick);
    connect(m_ui->Btn_OK, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_OKClick);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CancelClick);
    // Set_Lang comes last because it captions the widgets set up above and also retitles any
    // action of this dialog that carries a textEntry property.
    Set_Lang();
}

TFSNMP_Trap_Access::~TFSNMP_Trap_Access() = default;

void TFSNMP_Trap_Access::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Subtitle));
    m_ui->PageControl1->setTabText(0, m_ctx.str(Entry_Read_Tab));
    m_ui->PageControl1->setTabText(1, m_ctx.str(Entry_Write_Tab));
    const auto caption = [this](QPushButton* b, int text, int hint) {
        b->setText(m_ctx.str(text));
        b->setToolTip(m_ctx.str(hint));
    };
    caption(m_ui->Btn_OK, Entry_OK, Entry_OK_Hint);
    caption(m_ui->Btn_Cancel, Entry_Cancel, Entry_Cancel_Hint);
    caption(m_ui->Btn_DelRow, Entry_Delete_Row, Entry_Delete_Row_Hint);
    caption(m_ui->Btn_InsRow, Entry_Insert_Row, Entry_Insert_Row_Hint);
    caption(m_ui->Btn_CopyRow, Entry_Copy_Row, Entry_Copy_Row_Hint);
    caption(m_ui->Btn_PasteRow, Entry_Paste_Row, Entry_Paste_Row_Hint);
    m_ui->Btn_Map->setText(m_ctx.str(preflight::Entry_Map_Title));
    caption(m_ui->Btn_Undo, Entry_Undo, Entry_Undo_Hint);
    caption(m_ui->Btn_Redo, Entry_Redo, Entry_Redo_Hint);
    caption(m_ui->Btn_FillDown, Entry_Fill_Down, Entry_Fill_Down_Hint);
    caption(m_ui->Btn_FillSeries, Entry_Fill_Series, Entry_Fill_Series_Hint);
    caption(m_ui->Btn_Import, Entry_Import, Entry_Import_Hint);
    caption(m_ui->Btn_Export, Entry_Export, Entry_Export_Hint);
    caption(m_ui->Btn_Find, Entry_Find, Entry_Find_Hint);
    m_ui->Ed_Find->setPlaceholderText(m_ctx.str(Entry_Find_Placeholder));
    m_ui->Ed_Find->setToolTip(m_ctx.str(Entry_Find_Hint));
    // Only actions tagged with a textEntry property, whose value is a string-table entry number,
    // are retitled here. Other actions keep their text.
    for (QAction* action : actions())
        if (const QVariant entry = action->property("textEntry"); entry.isValid())
            action->setText(m_ctx.str(entry.toInt()));
    // Hint_SNMP_Read and Hint_SNMP_Write: the hints of the visible columns, shown on the headers.
    const auto text = [this](int entry) { return m_ctx.str(entry); };
    m_readModel->setHeaderEntries(text);
    m_writeModel->setHeaderEntries(text);
    // Columns are fitted only after the header texts are set, so the widths match the current
    // language.
    m_ui->ACG_SNMP_Read->fitColumnsToHeaders();
    m_ui->ACG_SNMP_Write->fitColumnsToHeaders();
    // Mnemonics are assigned after every caption is final, so they are picked from the texts as
    // they will be shown.
    assignMnemonics(this);
}

void TFSNMP_Trap_Access::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow discards unsaved edits and the undo history. A show event coming from the window
    // system must therefore not reach it.
    if (!event->spontaneous())
        FormShow(); // not when the window is merely restored
}

void TFSNMP_Trap_Access::FormShow() {
    m_ui->ACG_SNMP_Read->Hide_Columns();
    m_ui->ACG_SNMP_Write->Hide_Columns();

    snmp::TrapEditorLoad load = snmp::loadTrapTables(m_ctx.state.SNMP_Trap_File);
    // The tables are still filled from whatever the load returned. The flag only records that the
    // document itself could not be read.
    m_documentUnreadable = load.error.has_value();
    m_readModel->setTable(std::move(load.read));
    m_writeModel->setTable(std::move(load.write));
    m_copyFlags = {};
    m_undo->clear(); // what was read is the unchanged state
    setStatus(QString());
    for (TrapGridView* grid : {m_ui->ACG_SNMP_Read, m_ui->ACG_SNMP_Write}) {
        // Column 1 is the first column with a column fact (column 0 has none in the delegate), so
        // each grid starts on the first editable field of row 0.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        grid->scrollToTop();
    }
    // An unreadable document takes precedence: when load.error is set, the notice about cut rows
    // is not shown, even if rows were cut.
    if (load.error)
        m_ctx.prompts.error(this,
                            toQ(*load.error) + QStringLiteral("\n\n") + m_ctx.str(Entry_Unreadable_Kept));
    else if (load.readCut || load.writeCut)
        m_ctx.prompts.information(this, m_ctx.str(Entry_Rows_Cut));
    // The pending request is applied after the reload and the reset of the current cell above, so
    // neither overrides it. It is used once and then dropped.
    if (m_cellOnShow) {
        selectCell(m_cellOnShow->writeTable, m_cellOnShow->row, m_cellOnShow->column);
        m_cellOnShow.reset();
    }
}

// The page is switched even when the cell does not exist. With row 1-based, a row of 0 or past the
// table, or a bad column, gives an invalid index and the method returns with the focus unchanged.
void TFSNMP_Trap_Access::selectCell(bool writeTable, int row, int column) {
    m_ui->PageControl1->setCurrentWidget(writeTable ? m_ui->TS_SNMP_Write : m_ui->TS_SNMP_Read);
    TrapGridView* grid = writeTable ? m_ui->ACG_SNMP_Write : m_ui->ACG_SNMP_Read;
    const QModelIndex index = grid->model()->index(row - 1, column);
    if (!index.isValid())
        return;
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    grid->setFocus();
}

void TFSNMP_Trap_Access::markFindings() {
    // setMarks can trigger the models' own signals. Without this flag that would re-enter
    // markFindings endlessly.
    if (m_marking)
        return; // the marks' own repaint
    m_marking = true;
    // The ParGen file is read from disk on every run, which means on every edit in either grid.
    const comm::ParGenLoad parGen = comm::loadParGen(m_ctx.state.ParGen_File);
    const snmp::TrapLoad trap = preflight::trapLoadOf(m_readModel->table(), m_writeModel->table());
    QHash<QPair<int, int>, TrapTableModel::Mark> marks[2];
    for (const preflight::Finding& f : preflight::lintDocuments(parGen, trap)) {
        // Only findings about this document that name a table and a 1-based row of at least 1 can
        // be placed on a cell. All others are dropped.
        if (f.document != preflight::Document::SnmpTrap || f.table == preflight::Table::None || f.row < 1)
            continue;
        const bool write = f.table == preflight::Table::Write;
        // A field with no column, where attributeColumn gives a negative value, is clamped to
        // column 0. A row-level finding therefore lands on the row's first column.
        const int column = std::max(
            0, preflight::attributeColumn(write ? snmp::TrapKind::Write : snmp::TrapKind::Read, f.field));
        // The finding's 1-based row becomes the model's 0-based row. For example, row 3, field in
        // column 2, gives the key {2, 2}.
        TrapTableModel::Mark& mark = marks[write ? 1 : 0][{f.row - 1, column}];
        // The first finding on a cell sets the error flag from its own severity, and later ones
        // can only raise it. A warning followed by an error gives the text "warning\nerror" with
        // the error flag set.
        mark.error = mark.text.isEmpty() ? f.severity() == preflight::Severity::Error
                                         : mark.error || f.severity() == preflight::Severity::Error;
        if (!mark.text.isEmpty())
            mark.text += QStringLiteral("\n");
        mark.text += toQ(preflight::findingText(f, m_ctx.strings));
    }
    // Marks are replaced as a whole, so a cell whose finding went away loses its mark.
    m_readModel->setMarks(std::move(marks[0]));
    m_writeModel->setMarks(std::move(marks[1]));
    m_marking = false;
}

void TFSNMP_Trap_Access::Btn_MapClick() {
    // The map is created once, owned by the dialog, and reused. Later clicks only show it and
    // bring it to the front.
    if (!m_map) {
        m_map = new TFDataAreaMap(m_ctx, this);
        m_map->follow(m_readModel, m_writeModel);
        connect(m_map, &TFDataAreaMap::rowClicked, this,
                [this](bool writeTable, int row) { selectCell(writeTable, row, 1); });
    }
    m_map->show();
    m_map->raise();
}

void TFSNMP_Trap_Access::selectCellOnShow(bool writeTable, int row, int column) {
    // Only the latest request is kept, and it waits until the next FormShow.
    m_cellOnShow = CellRequest{writeTable, row, column};
}

TrapGridView* TFSNMP_Trap_Access::activeGrid() const {
    // Any page other than the write page counts as the read page.
    return m_ui->PageControl1->currentWidget() == m_ui->TS_SNMP_Write ? m_ui->ACG_SNMP_Write
                                                                      : m_ui->ACG_SNMP_Read;
}

} // namespace uc::ui
