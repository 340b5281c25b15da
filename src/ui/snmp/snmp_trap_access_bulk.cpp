/*
 * Gives the SNMP trap access editor its bulk editing. createActions wires shortcuts, buttons and
 * grid context menus to the commands. Every edit goes through the model's change, so it lands on
 * the undo stack, whose clean state also decides isModified and the discard question. Copy and
 * paste use tab-separated text over visible columns only, fill down and fill series work from the
 * block's top row, find searches both tables in reading order with wrap-around, and import and
 * export read and write CSV files, importing only when the whole file is valid.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"
#include "core/snmp/trap_csv.hpp"
#include "core/snmp/trap_fill.hpp"
#include "ui/platform/shared_entries.hpp"
#include "ui/snmp/snmp_trap_access_entries.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"
#include "ui_snmp_trap_access_window.h"

// The editor's bulk commands: undo and redo, cells to and from the clipboard as tab-separated
// text, fill down and fill series, find, and CSV files in and out.
namespace uc::ui {

namespace {

// String-table entries of the bulk commands' messages.
constexpr int Entry_Unreadable_File = 1467;
constexpr int Entry_Nothing_Imported = 1468;
constexpr int Entry_Nothing_Pasted = 1469;
constexpr int Entry_Copy_Cells = 1472;
constexpr int Entry_Paste_Cells = 1473;
constexpr int Entry_Replace_Question = 1479;
constexpr int Entry_Paste_Past_End = 1480;
constexpr int Entry_Not_Found = 1481;
constexpr int Entry_Csv_Filter = 1482;
constexpr int Entry_Exported_To = 1483;
constexpr int Entry_Columns_Ignored = 1484;
constexpr int Entry_Not_Written = 1493;
constexpr int Entry_Paste_Too_Wide = 1494;
constexpr int Entry_Row = 1495;

// Passed to readRegularFile as the largest file an import reads.
constexpr size_t Max_Csv_Bytes = 16 * 1024 * 1024;
// A message lists this many problems at most, then how many more there are.
constexpr int Max_Listed_Problems = 20;

// Spreadsheets quote a copied cell that holds a tab, a line break or a quote.
QString tsvField(const QString& text) {
    // Example: a"b<tab>c becomes "a""b<tab>c" with the quote doubled; text with no tab, line break
    // or leading quote stays as is.
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.startsWith(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The data cells (from 0) of the visible grid columns first..last.
std::vector<size_t> visibleCells(const TrapGridView* grid, int first, int last) {
    std::vector<size_t> cells;
    // Grid column 0 holds no data and is skipped; grid column c is data cell c − 1. With columns
    // 0..3 and column 2 hidden, this gives {0, 2}.
    for (int c = std::max(first, 1); c <= last; ++c)
        if (!grid->isColumnHidden(c))
            cells.push_back(static_cast<size_t>(c - 1));
    return cells;
}

QString listed(const QStringList& lines) {
    QStringList shown = lines.mid(0, Max_Listed_Problems);
    // With 25 problems, 20 lines are listed, followed by "... (+5)".
    if (lines.size() > Max_Listed_Problems)
        shown << QStringLiteral("... (+%1)").arg(lines.size() - Max_Listed_Problems);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

void TFSNMP_Trap_Access::createActions() {
    const auto add = [this](int textEntry, const QList<QKeySequence>& keys, auto slot) {
        // Each action keeps the entry its text came from as a property, and its shortcut works
        // anywhere in this window.
        auto* action = new QAction(m_ctx.str(textEntry), this);
        action->setProperty("textEntry", textEntry);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    QAction* undo =
        add(Entry_Undo, QKeySequence::keyBindings(QKeySequence::Undo), [this] { m_undo->undo(); });
    QAction* redo =
        add(Entry_Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
            [this] { m_undo->redo(); });
    QAction* copy =
        add(Entry_Copy_Cells, QKeySequence::keyBindings(QKeySequence::Copy), [this] { copyCells(); });
    QAction* paste =
        add(Entry_Paste_Cells, QKeySequence::keyBindings(QKeySequence::Paste), [this] { pasteCells(); });
    QAction* down = add(Entry_Fill_Down, {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { fillDown(); });
    // Fill series has no shortcut and is reached by its button or the context menu.
    QAction* series = add(Entry_Fill_Series, {}, [this] { fillSeries(); });
    add(Entry_Find, QKeySequence::keyBindings(QKeySequence::Find), [this] {
        m_ui->Ed_Find->setFocus();
        m_ui->Ed_Find->selectAll();
    });
    add(Entry_Find, QKeySequence::keyBindings(QKeySequence::FindNext), [this] {
        findNext();
    })->setProperty("textEntry", {});
    // Disabled until the undo stack reports something to undo or redo, since the stack signals
    // only on a change.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    m_ui->Btn_Undo->setEnabled(false);
    m_ui->Btn_Redo->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, m_ui->Btn_Undo, &QWidget::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, m_ui->Btn_Redo, &QWidget::setEnabled);
    connect(m_ui->Btn_Undo, &QPushButton::clicked, m_undo, &QUndoStack::undo);
    connect(m_ui->Btn_Redo, &QPushButton::clicked, m_undo, &QUndoStack::redo);
    connect(m_ui->Btn_FillDown, &QPushButton::clicked, this, &TFSNMP_Trap_Access::fillDown);
    connect(m_ui->Btn_FillSeries, &QPushButton::clicked, this, &TFSNMP_Trap_Access::fillSeries);
    connect(m_ui->Btn_Find, &QPushButton::clicked, this, &TFSNMP_Trap_Access::findNext);
    connect(m_ui->Ed_Find, &QLineEdit::returnPressed, this, &TFSNMP_Trap_Access::findNext);
    connect(m_ui->Btn_Import, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_ImportClick);
    connect(m_ui->Btn_Export, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_ExportClick);
    // The grids' context menus.
    for (TrapGridView* grid : {m_ui->ACG_SNMP_Read, m_ui->ACG_SNMP_Write}) {
        // With ActionsContextMenu, right-clicking a grid shows these actions as its menu.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addActions({undo, redo, copy, paste, down, series});
    }
}

bool TFSNMP_Trap_Access::isModified() const {
    // Any command pushed since the stack was last clean counts as a change; undoing back to the
    // clean state counts as unmodified.
    return !m_undo->isClean();
}

void TFSNMP_Trap_Access::reject() {
    // The question comes only for a visible window with changes; No keeps it open.
    if (isVisible() && isModified() && !m_ctx.prompts.question(this, m_ctx.str(Entry_Discard_Question)))
        return;
    QDialog::reject();
}

void TFSNMP_Trap_Access::setStatus(const QString& text) {
    m_ui->L_Status->setText(text);
}

int TFSNMP_Trap_Access::positionCount(const TrapGridView* grid) const {
    // Fitting and filling use NByte_OUT positions for the write grid and NByte_IN for the read
    // grid.
    return grid == m_ui->ACG_SNMP_Write ? NByte_OUT : NByte_IN;
}

QString TFSNMP_Trap_Access::copiedText() const {
    const TrapGridView* grid = activeGrid();
    const QRect block = grid->selectedBlock();
    // Only visible columns of the selected block are copied; cells are tab-separated and each row
    // ends with CR LF.
    const std::vector<size_t> cells = visibleCells(grid, block.left(), block.right());
    QString text;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        QStringList fields;
        for (const size_t c : cells)
            fields << tsvField(toQ(grid->trapModel()->table().rows[static_cast<size_t>(r)][c]));
        text += fields.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

void TFSNMP_Trap_Access::copyCells() {
    // Committing first puts the text of an open cell editor into the copy.
    activeGrid()->commitOpenEditor();
    QApplication::clipboard()->setText(copiedText());
}

void TFSNMP_Trap_Access::pasteCells() {
    pasteText(QApplication::clipboard()->text());
}

void TFSNMP_Trap_Access::pasteText(const QString& text) {
    TrapGridView* grid = activeGrid();
    grid->commitOpenEditor();
    TrapTableModel* model = grid->trapModel();
    const snmp::TrapKind kind = model->kind();
    std::string tsv = toStd(text);
    // Dropping the final line breaks keeps the parser from reading an empty last record.
    while (!tsv.empty() && (tsv.back() == '\n' || tsv.back() == '\r'))
        tsv.pop_back(); // the line break after the last row
    const snmp::DelimitedParse parse = snmp::parseDelimited(tsv, '\t');
    if (parse.error) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Nothing_Pasted) + QStringLiteral("\n") +
                                      toQ(snmp::csvProblemText(*parse.error, m_ctx.strings)));
        return;
    }
    // With no records, nothing happens and no message is shown.
    if (parse.records.empty())
        return;

    // Where each value goes: (row from 0, cell) and the text.
    struct Put {
        int row;
        size_t cell;
        std::string text;
    };
    std::vector<Put> puts;
    const QRect block = grid->selectedBlock();
    const std::vector<size_t> allCells = visibleCells(grid, 1, model->columnCount() - 1);
    // One value fills every visible cell of the selection, so a single 5 pasted over a 3 × 2 block
    // sets all six cells.
    if (parse.records.size() == 1 && parse.records[0].fields.size() == 1) {
        for (int r = block.top(); r <= block.bottom(); ++r)
            for (const size_t c : visibleCells(grid, block.left(), block.right()))
                puts.push_back({r, c, parse.records[0].fields[0]});
    } else {
        // Otherwise the text is laid out from the selection's top-left visible cell; hidden
        // columns are skipped, so a record fills the next visible columns in turn.
        const int firstColumn = std::max(block.left(), 1);
        const auto start = std::find_if(allCells.begin(), allCells.end(),
                                        [&](size_t c) { return static_cast<int>(c) + 1 >= firstColumn; });
        // Example: two records pasted at row 3 (counted from 0) need at least 5 rows; fewer stops
        // the paste.
        if (block.top() + static_cast<int>(parse.records.size()) > model->rowCount()) {
            m_ctx.prompts.error(this, m_ctx.str(Entry_Paste_Past_End));
            return;
        }
        for (size_t i = 0; i < parse.records.size(); ++i) {
            const std::vector<std::string>& fields = parse.records[i].fields;
            // A record longer than the visible cells from the start column to the end is refused
            // whole.
            if (static_cast<std::ptrdiff_t>(fields.size()) > allCells.end() - start) {
                m_ctx.prompts.error(this, m_ctx.str(Entry_Paste_Too_Wide));
                return;
            }
            for (size_t f = 0; f < fields.size(); ++f)
                puts.push_back({block.top() + static_cast<int>(i), *(start + static_cast<std::ptrdiff_t>(f)),
                                fields[f]});
        }
    }
    if (puts.empty())
        return;
    QStringList problems;
    for (Put& put : puts) {
        // The text as pasted is kept for the message, since put.text is handed to fitTrapCell.
        const std::string original = put.text;
        const snmp::CellFit fit = snmp::fitTrapCell(kind, put.cell, put.text, positionCount(grid));
        if (fit == snmp::CellFit::Fits)
            continue;
        std::string detail = snmp::cellFitDetail(kind, put.cell, fit, positionCount(grid));
        // Each problem names its row counted from 1, the column header, the reason and the pasted
        // text.
        problems << m_ctx.str(Entry_Row) + QString::number(put.row + 1) + m_ctx.str(snmp::Entry_Column) +
                        model->headerData(static_cast<int>(put.cell) + 1, Qt::Horizontal).toString() +
                        QStringLiteral(": ") + m_ctx.str(snmp::cellFitEntry(fit)) +
                        (detail.empty() ? QString() : QStringLiteral(" ") + toQ(detail)) +
                        QStringLiteral(" \"") + toQ(original) + QStringLiteral("\"");
    }
    // One bad value cancels the whole paste, so no cell changes.
    if (!problems.isEmpty()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Nothing_Pasted) + QStringLiteral("\n") + listed(problems));
        return;
    }
    // last is the lowest row touched, so the change spans exactly the pasted rows.
    int last = block.top();
    for (const Put& put : puts)
        last = std::max(last, put.row);
    // All values go in as one change under the Paste label.
    model->change(m_ctx.str(Entry_Paste_Cells), block.top(), last, [&](snmp::TrapTable& t) {
        for (const Put& put : puts)
            t.rows[static_cast<size_t>(put.row)][put.cell] = put.text;
    });
}

void TFSNMP_Trap_Access::fillDown() {
    TrapGridView* grid = activeGrid();
    grid->commitOpenEditor();
    QRect block = grid->selectedBlock();
    if (block.height() == 1)
        block.setTop(block.top() - 1); // a single row takes the row above it
    // Example: selecting row 5 alone copies row 4 into it; selecting row 0 alone has no source row
    // and does nothing.
    if (block.top() < 0)
        return;
    const std::vector<size_t> cells = visibleCells(grid, block.left(), block.right());
    // Row block.top() is the source, so the change covers only the rows below it.
    grid->trapModel()->change(
        m_ctx.str(Entry_Fill_Down), block.top() + 1, block.bottom(),
        [&](snmp::TrapTable& t) { snmp::fillTrapDown(t, block.top(), block.bottom(), cells); });
}

void TFSNMP_Trap_Access::fillSeries() {
    TrapGridView* grid = activeGrid();
    grid->commitOpenEditor();
    QRect block = grid->selectedBlock();
    // As in fillDown, a single selected row continues from the row above it.
    if (block.height() == 1)
        block.setTop(block.top() - 1);
    if (block.top() < 0)
        return;
    const std::vector<size_t> cells = visibleCells(grid, block.left(), block.right());
    const int count = positionCount(grid);
    grid->trapModel()->change(
        m_ctx.str(Entry_Fill_Series), block.top() + 1, block.bottom(),
        [&](snmp::TrapTable& t) { snmp::fillTrapSeries(t, block.top(), block.bottom(), cells, count); });
}

void TFSNMP_Trap_Access::findNext() {
    const QString wanted = m_ui->Ed_Find->text();
    if (wanted.isEmpty())
        return;
    TrapGridView* grids[2] = {m_ui->ACG_SNMP_Read, m_ui->ACG_SNMP_Write};
    const int active = activeGrid() == m_ui->ACG_SNMP_Write ? 1 : 0;
    // Every searched cell of both tables in reading order, starting after the current cell.
    struct Spot {
        int grid, row, column;
    };
    std::vector<Spot> spots;
    for (int g = 0; g < 2; ++g) {
        const snmp::TrapTableFacts& facts = snmp::trapTableFacts(grids[g]->trapModel()->kind());
        std::vector<int> columns;
        // Only the community, description and Mnemonic columns are searched; data cell c is grid
        // column c + 1.
        for (size_t c = 0; c < facts.columns.size(); ++c)
            if (c == facts.community || c == facts.description || facts.columns[c].attribute == "Mnemonic")
                columns.push_back(static_cast<int>(c) + 1);
        for (int r = 0; r < grids[g]->trapModel()->rowCount(); ++r)
            for (const int c : columns)
                spots.push_back({g, r, c});
    }
    const QModelIndex current = grids[active]->currentIndex();
    size_t from = 0;
    // The search starts at the first searched cell after the current one in the active grid, or at
    // the write grid's first cell when the current cell is past the read grid's last. When neither
    // exists, from stays 0 and the search starts again in the read grid.
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& s = spots[i];
        if (s.grid == active &&
            (s.row > current.row() || (s.row == current.row() && s.column > current.column()))) {
            from = i;
            break;
        }
        if (s.grid > active) {
            from = i;
            break;
        }
    }
    // Taking positions modulo the count wraps once round both tables, so the current cell itself
    // is reached last.
    for (size_t k = 0; k < spots.size(); ++k) {
        const Spot& s = spots[(from + k) % spots.size()];
        const QModelIndex index = grids[s.grid]->model()->index(s.row, s.column);
        // Matching compares the displayed text, ignoring case; selectCell takes the row counted
        // from 1.
        if (index.data().toString().contains(wanted, Qt::CaseInsensitive)) {
            selectCell(s.grid == 1, s.row + 1, s.column);
            setStatus(QString());
            return;
        }
    }
    setStatus(m_ctx.str(Entry_Not_Found) + wanted);
}

void TFSNMP_Trap_Access::Btn_ImportClick() {
    TrapGridView* grid = activeGrid();
    grid->commitOpenEditor();
    TrapTableModel* model = grid->trapModel();
    Prompts::SaveRequest request;
    request.caption = m_ctx.str(Entry_Import);
    request.folder = toQ(m_ctx.state.Project_Path.string());
    request.filter = m_ctx.str(Entry_Csv_Filter);
    const std::optional<QString> path = m_ctx.prompts.openFileName(this, request);
    // Cancelling the dialog leaves the table as it was.
    if (!path)
        return;
    const platform::FileRead file =
        platform::readRegularFile(std::filesystem::path(toStd(*path)), Max_Csv_Bytes);
    if (!file.ok()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Unreadable_File) + *path + QStringLiteral(": ") +
                                      toQ(file.reason));
        return;
    }
    // Any problem in the file imports nothing, and up to 20 problems are listed.
    const snmp::TrapCsvRead read = snmp::readTrapCsv(model->kind(), file.bytes, positionCount(grid));
    QStringList problems;
    for (const snmp::CsvProblem& p : read.problems)
        problems << toQ(snmp::csvProblemText(p, m_ctx.strings));
    if (!problems.isEmpty()) {
        m_ctx.prompts.error(this,
                            m_ctx.str(Entry_Nothing_Imported) + QStringLiteral("\n") + listed(problems));
        return;
    }
    snmp::ImportMode mode = snmp::ImportMode::Replace;
    // Replace is used unless the table already has used rows and the user answers No, which
    // appends instead.
    if (snmp::usedTrapRows(model->table()) > 0 &&
        !m_ctx.prompts.question(this, m_ctx.str(Entry_Replace_Question)))
        mode = snmp::ImportMode::Append;
    // Rows are applied to a copy, so a lack of room leaves the model untouched.
    snmp::TrapTable result = model->table();
    if (const std::optional<snmp::CsvProblem> noRoom =
            snmp::applyTrapRows(result, read.rows, mode, read.lines)) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Nothing_Imported) + QStringLiteral("\n") +
                                      toQ(snmp::csvProblemText(*noRoom, m_ctx.strings)));
        return;
    }
    // The whole table changes as one step over every row.
    model->change(m_ctx.str(Entry_Import), 0, model->rowCount() - 1,
                  [&](snmp::TrapTable& t) { t.rows = std::move(result.rows); });
    // Ignored columns are only reported, after the import has gone through.
    if (!read.ignoredColumns.empty()) {
        QStringList ignored;
        for (const snmp::CsvProblem& p : read.ignoredColumns)
            ignored << toQ(snmp::csvProblemText(p, m_ctx.strings));
        m_ctx.prompts.information(this,
                                  m_ctx.str(Entry_Columns_Ignored) + QStringLiteral("\n") + listed(ignored));
    }
}

void TFSNMP_Trap_Access::Btn_ExportClick() {
    TrapGridView* grid = activeGrid();
    grid->commitOpenEditor();
    Prompts::SaveRequest request;
    request.caption = m_ctx.str(Entry_Export);
    request.folder = toQ(m_ctx.state.Project_Path.string());
    // The proposed name follows the active grid.
    request.proposedName =
        grid == m_ui->ACG_SNMP_Write ? QStringLiteral("SNMP_Write.csv") : QStringLiteral("SNMP_Read.csv");
    request.filter = m_ctx.str(Entry_Csv_Filter);
    // Without a typed suffix the dialog adds .csv.
    request.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = m_ctx.prompts.saveFileName(this, request);
    if (!path)
        return;
    // A failed write names the path and the reason; a successful one shows the path with native
    // separators in the status line.
    if (const platform::Status written =
            platform::writeFileAtomic(toStd(*path), snmp::writeTrapCsv(grid->trapModel()->table()));
        !written.ok()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Not_Written) + *path + QStringLiteral(": ") +
                                      toQ(written.error()));
        return;
    }
    setStatus(m_ctx.str(Entry_Exported_To) + QDir::toNativeSeparators(*path));
}

} // namespace uc::ui
