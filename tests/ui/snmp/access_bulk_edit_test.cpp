// Bulk editing in the access editor: undo and redo of every kind of change, blocks of cells to and
// from tab-separated text, fill down and fill series, find, and CSV import and export.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "core/snmp/trap_csv.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"

using namespace uc;
using ui::TFSNMP_Trap_Access;
using ui::TrapGridView;

class AccessBulkEditTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoRestoreEveryKindOfChange();
    void aRectanglePastesFromTabSeparatedText();
    void aPasteWithABadValueOrPastTheEndChangesNothing();
    void copyGivesTheSelectedBlockAsTabSeparatedText();
    void fillSeriesCountsDescriptionsAndContinuesPositions();
    void findGoesThroughBothTables();
    void importWithABadLineChangesNothing();
    void exportThenImportGivesTheSameTable();
};

namespace {

// Grid columns of the read table.
constexpr int Enable = 1;
constexpr int Community = 2;
constexpr int Type = 3;
constexpr int Position = 8;
// Column 13, Conversion, is hidden in the grid, so copy and paste pass over it between IP Address
// and Mnemonic.
constexpr int Bit = 9;
constexpr int NumBits = 10;
constexpr int Description = 11;
constexpr int IpAddress = 12;
constexpr int Mnemonic = 14;

// Three read rows, the second disabled and of type String, and one write row. Both mnemonics hold
// "pump" in different case, which the find test relies on. Row 1's 12 bits at byte 10 bit 2 are
// where fill series starts.
const char* Document =
    "<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' On_Change='Y' On_Command='Y' On_Timer='N' Time='' "
    "Position='10' Bit='2' NumBits='12' Description='temp1' IP_Address='10.0.0.1' Conversion='Float * 10' "
    "Mnemonic='Pump north'/>"
    "<row Enable='N' Community_Name='Tangelo' Type='String' Position='20' Bit='0' NumBits='4' "
    "Description='text' "
    "IP_Address='10.0.0.2' Mnemonic='Label'/>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='30' Bit='0' NumBits='8' "
    "Description='third' "
    "IP_Address='10.0.0.3' Mnemonic='Valve'/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='1' Bit='0' NumBits='16' Description='setp' "
    "Conversion='None' Mnemonic='pump speed'/>"
    "</SNMP_Trap_Write></SNMP_Trap>";

// Each test gets a fresh project named P1 with Document as its trap file, and an access editor
// shown and made active so key sequences reach its shortcuts; grid is the read table's grid.
struct Fixture {
    test::TempDir dir;
    test::TestContext t{dir.path()};
    std::unique_ptr<TFSNMP_Trap_Access> w;
    TrapGridView* grid = nullptr;
    Fixture() {
        t.activateProject("P1");
        test::writeFile(t.state.SNMP_Trap_File, Document);
        w = std::make_unique<TFSNMP_Trap_Access>(t.ctx);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        grid = w->findChild<TrapGridView*>(QStringLiteral("ACG_SNMP_Read"));
    }
    ui::TrapTableModel* model() const { return grid->trapModel(); }
    const snmp::TrapTable& table() const { return model()->table(); }
    // Row counts from 1 and column is a grid column, as in selectBlock; it returns the text the
    // grid shows.
    QString cell(int row, int column) const {
        return grid->model()->index(row - 1, column).data().toString();
    }
    // Selects the block of rows top..bottom (from 1) and grid columns left..right.
    void selectBlock(int top, int left, int bottom, int right) const {
        // Makes the block's top-left cell current, then replaces any earlier selection with the
        // block.
        grid->setCurrentIndex(grid->model()->index(top - 1, left));
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(top - 1, left), grid->model()->index(bottom - 1, right)),
            QItemSelectionModel::ClearAndSelect);
    }
    void click(const char* name) const { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    // Writes the bytes to a file in the temporary folder and returns its path, to be handed to the
    // fake open dialog through prompts.openPaths.
    QString csvFile(const char* name, const std::string& bytes) const {
        test::writeFile(dir / name, bytes);
        return QString::fromStdString((dir / name).string());
    }
};

} // namespace

// Each change runs on a fresh Fixture. It must leave one undo entry and mark the window modified;
// Ctrl+Z must give back the rows and row numbers and clear the modified flag; Ctrl+Shift+Z and
// Ctrl+Y must each redo it.
void AccessBulkEditTest::undoAndRedoRestoreEveryKindOfChange() {
    // Column names of the read table, comma-separated, with CRLF line ends.
    const std::string Header = "Enable,Community_Name,Type,Position,Bit,NumBits,Description,Mnemonic\r\n";
    struct Change {
        const char* name;
        std::function<void(Fixture&)> make;
    };
    const std::vector<Change> changes = {
        {"cell edit",
         [](Fixture& f) {
             f.grid->model()->setData(f.grid->model()->index(0, Mnemonic), QStringLiteral("x"));
         }},
        {"check box and renumbering",
         [](Fixture& f) {
             // Numbers count enabled rows: rows 1 to 3 show 1, nothing and 2, and enabling row 2
             // makes them 1, 2 and 3.
             f.grid->model()->setData(f.grid->model()->index(1, Enable), Qt::Checked, Qt::CheckStateRole);
         }},
        {"insert", [](Fixture& f) { f.selectBlock(2, Community, 2, Community), f.click("Btn_InsRow"); }},
        {"delete",
         [](Fixture& f) {
             // The true answers the delete confirmation.
             f.t.prompts.answers = {true};
             f.selectBlock(1, Community, 1, Community);
             f.click("Btn_DelRow");
         }},
        {"row paste",
         [](Fixture& f) {
             // Copies row 1 and pastes it at row 5.
             f.selectBlock(1, Community, 1, Community);
             f.click("Btn_CopyRow");
             f.selectBlock(5, Community, 5, Community);
             f.click("Btn_PasteRow");
         }},
        {"cell paste",
         [](Fixture& f) {
             f.selectBlock(2, Description, 2, Description);
             // A two-by-two block at row 2's Description fills Description and IP Address in rows
             // 2 and 3.
             f.w->pasteText(QStringLiteral("a\tb\nc\td\n"));
         }},
        {"fill down", [](Fixture& f) { f.selectBlock(1, Community, 4, Mnemonic), f.w->fillDown(); }},
        {"fill series", [](Fixture& f) { f.selectBlock(1, Type, 6, Description), f.w->fillSeries(); }},
        {"import",
         [&](Fixture& f) {
             // Replaces the table with a single disabled row; the true answers the replace or
             // append question with replace.
             f.t.prompts.openPaths = {f.csvFile("in.csv", Header + "N,Harbor,Int,0,0,8,imp,m\r\n")};
             f.t.prompts.answers = {true}; // replace
             f.click("Btn_Import");
         }},
    };
    for (const Change& c : changes) {
        Fixture f;
        const snmp::TrapTable before = f.table();
        c.make(f);
        QVERIFY2(f.t.prompts.errors.isEmpty(), c.name);
        const snmp::TrapTable after = f.table();
        // A change that altered nothing would let the undo and redo checks pass without testing
        // anything.
        QVERIFY2(after.rows != before.rows || after.numbers != before.numbers, c.name);
        QCOMPARE(f.w->undoStack()->count(), 1);
        QVERIFY2(f.w->isModified(), c.name);
        QTest::keySequence(f.w.get(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY2(f.table().rows == before.rows && f.table().numbers == before.numbers, c.name);
        QVERIFY2(!f.w->isModified(), c.name);
        QTest::keySequence(f.w.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY2(f.table().rows == after.rows && f.table().numbers == after.numbers, c.name);
        // Undone through the stack, so that Ctrl+Y is tested as a redo key of its own.
        f.w->undoStack()->undo();
        QTest::keySequence(f.w.get(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY2(f.table().rows == after.rows && f.table().numbers == after.numbers, c.name);
        QCOMPARE(f.cell(1, 0).isEmpty(), f.table().numbers[0] == 0); // column N shows the restored numbers
    }
}

void AccessBulkEditTest::aRectanglePastesFromTabSeparatedText() {
    Fixture f;
    // Two rows of Description, IP Address and Mnemonic: the hidden Conversion column is skipped,
    // quoted fields keep their tabs' neighbours, list items take the list's spelling.
    f.selectBlock(4, Description, 4, Description);
    f.w->pasteText(QStringLiteral("d4\t10.0.0.4\t\"Pump \"\"A\"\"\"\r\nd5\t10.0.0.5\tTank\r\n"));
    QVERIFY(f.t.prompts.errors.isEmpty());
    QCOMPARE(f.cell(4, Description), QStringLiteral("d4"));
    QCOMPARE(f.cell(4, IpAddress), QStringLiteral("10.0.0.4"));
    QCOMPARE(f.cell(4, Mnemonic), QStringLiteral("Pump \"A\""));
    QCOMPARE(f.cell(5, Mnemonic), QStringLiteral("Tank"));
    QCOMPARE(f.table().cell(4, snmp::ReadColumn::Conversion), std::string());

    // The lower-case "string", "n" and "y" become String, N and Y, landing in Type, On_Change and
    // On_Timer, with the hidden On_Command passed over.
    f.selectBlock(6, Type, 6, Type);
    f.w->pasteText(QStringLiteral("string\tn\ty\n"));
    QCOMPARE(f.cell(6, Type), QStringLiteral("String"));
    QCOMPARE(f.table().cell(6, snmp::ReadColumn::On_Change), std::string("N"));
    QCOMPARE(f.table().cell(6, snmp::ReadColumn::On_Timer), std::string("Y"));

    // One value fills every selected cell.
    f.selectBlock(7, Community, 9, Community);
    f.w->pasteText(QStringLiteral("Tangelo\n"));
    for (int r = 7; r <= 9; ++r)
        QCOMPARE(f.cell(r, Community), QStringLiteral("Tangelo"));
}

// Each case runs on a fresh Fixture and must give one error message that starts with the expected
// text, leave the rows as they were and add no undo entry. The message texts are taken from the
// context by number.
void AccessBulkEditTest::aPasteWithABadValueOrPastTheEndChangesNothing() {
    struct Case {
        const char* name;
        int row, column;
        QString text;
        QString message; // what the one error message holds
    };
    Fixture probe;
    const QString nothing = probe.t.ctx.str(1469);
    // Row 255 with three lines would reach row 257, past the last row 256. From Mnemonic, the last
    // column, a second field falls outside the table. "abcdefghijklmnopq" is 17 characters, too
    // long for a Description.
    const Case cases[] = {
        {"bad list item and position", 1, Type, QStringLiteral("Long\tN\tN\t\t5000\n"), nothing},
        {"too long a description", 1, Description, QStringLiteral("abcdefghijklmnopq\n"), nothing},
        {"past row 256", 255, Community, QStringLiteral("a\nb\nc\n"), probe.t.ctx.str(1480)},
        {"past the last column", 1, Mnemonic, QStringLiteral("a\tb\n"), probe.t.ctx.str(1494)},
    };
    for (const Case& c : cases) {
        Fixture f;
        const snmp::TrapTable before = f.table();
        f.selectBlock(c.row, c.column, c.row, c.column);
        f.w->pasteText(c.text);
        QCOMPARE(f.t.prompts.errors.size(), qsizetype(1));
        QVERIFY2(f.t.prompts.errors[0].startsWith(c.message), qPrintable(f.t.prompts.errors[0]));
        QVERIFY2(f.table().rows == before.rows, c.name);
        QCOMPARE(f.w->undoStack()->count(), 0);
    }
    Fixture f; // every problem in the one message, by row and column
    f.selectBlock(1, Type, 1, Type);
    // The type "Long" is not in the list, and the fifth field lands in Position, where 5000 is
    // beyond 1023. Both problems appear in the one message.
    f.w->pasteText(QStringLiteral("Long\tN\tN\t\t5000\n"));
    QVERIFY(f.t.prompts.errors[0].contains(
        QStringLiteral("Row 1, column Type: not one of the column's items: Int, String")));
    QVERIFY(f.t.prompts.errors[0].contains(QStringLiteral("not a byte position from 0 to 1023 \"5000\"")));
}

void AccessBulkEditTest::copyGivesTheSelectedBlockAsTabSeparatedText() {
    Fixture f;
    // Rows 1 and 2 give five fields each, Type, On_Change, On_Timer, Time and Position, with each
    // line ending in CRLF.
    f.selectBlock(1, Type, 2, Position); // Type .. Position, the hidden On_Command left out
    QCOMPARE(f.w->copiedText(), QStringLiteral("Int\tY\tN\t\t10\r\nString\tN\tN\t\t20\r\n"));
    f.w->copyCells();
    QCOMPARE(QApplication::clipboard()->text(), f.w->copiedText());
    // A click on a row's number selects the row, Shift+click the rows between.
    const auto rowNumber = [&](int row) {
        return f.grid->visualRect(f.grid->model()->index(row - 1, 0)).center();
    };
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, rowNumber(1));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowNumber(2));
    // Column 1, row 0, 14 columns wide and 2 rows high: rows 1 and 2 from Enable to Mnemonic,
    // without the number column.
    QCOMPARE(f.grid->selectedBlock(), QRect(1, 0, 14, 2));
    QVERIFY(f.w->copiedText().startsWith(
        QStringLiteral("Y\tHarbor\tInt\tY\tN\t\t10\t2\t12\ttemp1\t10.0.0.1\tPump north\r\n")));
    // What was copied pastes back as it was.
    f.selectBlock(10, Type, 10, Type);
    // Pastes the Type to Position block that copyCells put on the clipboard: rows 10 and 11 take
    // rows 1 and 2's values, so row 10's Type is Int and row 11's Position is 20.
    f.w->pasteCells();
    QCOMPARE(f.table().rows[9][2], std::string("Int"));
    QCOMPARE(f.cell(11, Position), QStringLiteral("20"));
}

void AccessBulkEditTest::fillSeriesCountsDescriptionsAndContinuesPositions() {
    Fixture f;
    // Row 1: Int, position 10 bit 2, 12 bits, "temp1". Rows 2 to 4 continue it.
    f.selectBlock(1, Type, 4, Description);
    // Each row starts where the one above ends. Row 1 ends at bit 10*8+2+12 = 94, that is byte 11
    // bit 6; row 2 ends at 106, byte 13 bit 2; row 3 ends at 118, byte 14 bit 6. Descriptions
    // count on from temp1.
    f.w->fillSeries();
    const QStringList expected[] = {{QStringLiteral("11"), QStringLiteral("6"), QStringLiteral("temp2")},
                                    {QStringLiteral("13"), QStringLiteral("2"), QStringLiteral("temp3")},
                                    {QStringLiteral("14"), QStringLiteral("6"), QStringLiteral("temp4")}};
    for (int r = 2; r <= 4; ++r) {
        QCOMPARE((QStringList{f.cell(r, Position), f.cell(r, Bit), f.cell(r, Description)}), expected[r - 2]);
        QCOMPARE(f.cell(r, Type), QStringLiteral("Int"));
        QCOMPARE(f.cell(r, NumBits), QStringLiteral("12"));
    }
    // A String row takes whole bytes and starts on one; a single selected row continues the row above.
    f.selectBlock(2, Type, 2, Type);
    f.w->pasteText(QStringLiteral("String\n"));
    f.selectBlock(2, NumBits, 2, NumBits);
    f.w->pasteText(QStringLiteral("4\n"));
    f.selectBlock(3, Type, 3, Description);
    QTest::keySequence(f.w.get(), QKeySequence(Qt::CTRL | Qt::Key_D)); // fill down: row 2 into row 3
    QCOMPARE(f.cell(3, Position), QStringLiteral("11"));
    // The fill down is undone so that row 3 is back as it was, and with row 3 still selected, fill
    // series continues from row 2.
    f.w->undoStack()->undo();
    f.w->fillSeries();
    QCOMPARE(f.cell(3, Type), QStringLiteral("String"));
    // Row 2 (byte 11, bit 6, now 4 bytes of String) ends at byte 15 bit 6: row 3 starts on byte 16.
    QCOMPARE(f.cell(3, Position), QStringLiteral("16"));
    QCOMPARE(f.cell(3, Bit), QStringLiteral("0"));
    QCOMPARE(f.cell(3, Description), QStringLiteral("temp3"));
}

void AccessBulkEditTest::findGoesThroughBothTables() {
    Fixture f;
    auto* find = f.w->findChild<QLineEdit*>(QStringLiteral("Ed_Find"));
    // Ctrl+F must focus the find field; the test accepts a window that is not active, where focus
    // cannot be checked.
    QTest::keySequence(f.w.get(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(find->hasFocus() || !f.w->isActiveWindow());
    find->setText(QStringLiteral("pump"));
    f.selectBlock(1, Enable, 1, Enable);
    // From row 1's Enable cell, the first match is row 1's Mnemonic, "Pump north", so the search
    // ignores case.
    f.w->findNext();
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, Mnemonic)); // "Pump north"
    f.w->findNext(); // on to the write table's "pump speed"
    auto* pages = f.w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QCOMPARE(pages->currentIndex(), 1);
    auto* write = f.w->findChild<TrapGridView*>(QStringLiteral("ACG_SNMP_Write"));
    // Column 9 of the write grid is the write row's Mnemonic, "pump speed": the search goes on
    // from the read table into the write table and turns to its page.
    QCOMPARE(write->currentIndex(), write->model()->index(0, 9));
    find->setText(QStringLiteral("nowhere"));
    // With no match, the status label shows message 1481 followed by the searched text.
    f.w->findNext();
    QCOMPARE(f.w->findChild<QLabel*>(QStringLiteral("L_Status"))->text(),
             f.t.ctx.str(1481) + QStringLiteral("nowhere"));
}

void AccessBulkEditTest::importWithABadLineChangesNothing() {
    Fixture f;
    const snmp::TrapTable before = f.table();
    f.t.prompts.openPaths = {f.csvFile("bad.csv", "Enable,Community_Name,Type,Position,Colour\r\n"
                                                  "Y,Harbor,Int,0,red\r\n"
                                                  "Y,Harbor,Integer,1,blue\r\n")};
    f.click("Btn_Import");
    QCOMPARE(f.t.prompts.errors.size(), qsizetype(1));
    QCOMPARE(f.t.prompts.errors[0],
             f.t.ctx.str(1468) + QStringLiteral("\nLine 3, column 3 (Type): not one of the "
                                                "column's items: Int, String: \"Integer\""));
    QVERIFY(f.t.prompts.questions.isEmpty()); // asked nothing: there is nothing to import
    QVERIFY(f.table().rows == before.rows);
    QCOMPARE(f.w->undoStack()->count(), 0);

    // Appended, a good file lands after the last used row; its unknown column is reported.
    f.t.prompts.openPaths = {f.csvFile("good.csv", "community_name;TYPE;Colour\r\nTangelo;int;red\r\n")};
    f.t.prompts.answers = {false}; // No: append
    f.click("Btn_Import");
    QCOMPARE(f.t.prompts.questions.last(), f.t.ctx.str(1479));
    QCOMPARE(f.cell(3, Description), QStringLiteral("third"));
    QCOMPARE(f.cell(4, Community), QStringLiteral("Tangelo"));
    QCOMPARE(f.cell(4, Type), QStringLiteral("Int"));
    // The new row lands after row 3, the last used one. It is enabled, so after rows 1 and 3 it is
    // numbered 3.
    QCOMPARE(f.cell(4, 0), QStringLiteral("3")); // enabled by default and numbered
    QVERIFY(f.t.prompts.infos.last().contains(QStringLiteral("Colour")));
}

// The exported file must match writeTrapCsv of the table byte for byte, and the status must end
// with the file name. Importing it back with replace must give the same rows and leave no undo
// entry.
void AccessBulkEditTest::exportThenImportGivesTheSameTable() {
    Fixture f;
    const QString path = QString::fromStdString((f.dir / "out.csv").string());
    f.t.prompts.savePaths = {path};
    f.click("Btn_Export");
    QVERIFY(f.t.prompts.errors.isEmpty());
    QCOMPARE(test::readFile(f.dir / "out.csv"), snmp::writeTrapCsv(f.table()));
    QVERIFY(f.w->findChild<QLabel*>(QStringLiteral("L_Status"))->text().endsWith(QStringLiteral("out.csv")));
    const snmp::TrapTable before = f.table();
    f.t.prompts.openPaths = {path};
    f.t.prompts.answers = {true}; // replace
    f.click("Btn_Import");
    QVERIFY(f.table().rows == before.rows);
    QCOMPARE(f.w->undoStack()->count(), 0); // the same table: no change to undo
}

QTEST_MAIN(AccessBulkEditTest)
#include "access_bulk_edit_test.moc"
