/*
 * Drives the SNMP trap access window through its tab pages, buttons and two grids against a
 * temporary project whose prompts are answered and recorded by the test context. Each test builds
 * a Fixture, writes SNMP_Trap.xml only when it needs content, and then shows the window, which is
 * when the document is read. Grids are found by object name, and rows are addressed by 1-based row
 * number while columns stay 0-based model columns. Results are checked in grid cells, in the
 * recorded errors, questions and infos, and in the file as read back by the core loaders after OK.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "core/snmp/trap_table.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"
#include "window_checks.hpp"

using namespace uc;
namespace fs = std::filesystem;
using ui::TFSNMP_Trap_Access;
using ui::TrapGridView;

class SnmpTrapAccessWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newProjectOpensTickedAndSavesEmptySections();
    void insertAndDeleteActOnTheCurrentRowOfTheActivePage();
    void pasteChecksAndAsks();
    void copyIsForgottenWhenTheWindowOpensAgain();
    void okShowsTheFirstFailureAndWritesNothing();
    void okNamesAnInsertedRowLeftWithoutCommunityName();
    void okSavesAndCancelDoesNot();
    void malformedDocumentOpensBlankAndIsKeptAsBadOnSave();
    void malformedDocumentIsNotReplacedWhenItsCopyCannotBeKept();
    void longTablesAreCutAndSaid();
    void enterJumpsOnlyWhenTheOptionIsOn();
    void headerDoubleClickFitsOnlyWhenTheOptionIsOn();
    void clickingACheckBoxCellRenumbers();
    void pageLastShownIsKeptAndSetLangRenames();
};

namespace {

// Members are declared directory, context, window, so the window is destroyed first and the
// directory last; the window is built but not shown.
struct Fixture {
    test::TempDir dir;
    test::TestContext t{dir.path()};
    std::unique_ptr<TFSNMP_Trap_Access> w;
    Fixture() {
        t.activateProject("P1");
        w = std::make_unique<TFSNMP_Trap_Access>(t.ctx);
    }
    fs::path file() const { return t.state.SNMP_Trap_File; }
    // Gives nullptr when no child has that object name.
    TrapGridView* grid(const char* name) const {
        return w->findChild<TrapGridView*>(QString::fromLatin1(name));
    }
    TrapGridView* readGrid() const { return grid("ACG_SNMP_Read"); }
    TrapGridView* writeGrid() const { return grid("ACG_SNMP_Write"); }
    void click(const char* button) const {
        QPushButton* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(b);
        b->click();
    }
    void showPage(int page) const {
        w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
    }
    // Takes a 1-based row number; the default column 2 is the Community_Name cell.
    void select(TrapGridView* g, int rowNumber, int column = 2) const {
        g->setCurrentIndex(g->model()->index(rowNumber - 1, column));
    }
    QString cell(TrapGridView* g, int rowNumber, int column) const {
        return g->model()->index(rowNumber - 1, column).data().toString();
    }
    // Writes straight through the model, so no cell editor is opened.
    void setCell(TrapGridView* g, int rowNumber, int column, const char* text) const {
        g->model()->setData(g->model()->index(rowNumber - 1, column), QString::fromUtf8(text));
    }
};

// Read rows: row 1 is enabled and sets every field, including hidden On_Command and Conversion;
// row 2 is disabled. The write table has a single row.
const char* Valid_Document =
    "<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' On_Change='Y' On_Command='Y' On_Timer='Y' Time='500' "
    "Position='10' Bit='2' NumBits='12' Description='temp' IP_Address='192.168.1.125' Conversion='Float * "
    "10' "
    "Mnemonic='first'/>"
    "<row Enable='N' Community_Name='Tangelo' Type='String' Position='20' Bit='0' NumBits='4' Description='' "
    "IP_Address='' Mnemonic='second'/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='1' Bit='0' NumBits='16' Description='setp' "
    "Conversion='None' Mnemonic='w'/>"
    "</SNMP_Trap_Write></SNMP_Trap>";

} // namespace

// With no document, both grids still hold 256 rows, and column 0 reads 1 at row 1 and 256 at row
// 256.
void SnmpTrapAccessWindowTest::newProjectOpensTickedAndSavesEmptySections() {
    Fixture f;
    f.w->show();
    QCOMPARE(f.cell(f.readGrid(), 1, 0), QStringLiteral("1"));
    QCOMPARE(f.cell(f.readGrid(), 256, 0), QStringLiteral("256"));
    QCOMPARE(f.cell(f.writeGrid(), 256, 0), QStringLiteral("256"));
    // Read columns 5 and 13 are hidden while 6 is shown; the write grid hides column 8.
    QVERIFY(f.readGrid()->isColumnHidden(5) && f.readGrid()->isColumnHidden(13) &&
            !f.readGrid()->isColumnHidden(6));
    QVERIFY(f.writeGrid()->isColumnHidden(8));
    f.click("Btn_OK");
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    // Saving the untouched blank tables raises no prompt, and the file holds both sections with no
    // rows.
    QVERIFY(f.t.prompts.shown.isEmpty());
    const snmp::TrapLoad saved = snmp::loadSnmpTrap(f.file());
    QVERIFY(!saved.error);
    QVERIFY(saved.doc.read.empty() && saved.doc.write.empty());
}

void SnmpTrapAccessWindowTest::insertAndDeleteActOnTheCurrentRowOfTheActivePage() {
    Fixture f;
    test::writeFile(f.file(), Valid_Document);
    f.w->show();
    f.showPage(0);
    f.select(f.readGrid(), 1);
    // Insertion at read row 1 moves Harbor to row 2 along with its hidden Conversion cell, asks
    // nothing and leaves the write page as it was.
    f.click("Btn_InsRow");
    QCOMPARE(f.cell(f.readGrid(), 1, 2), QString());
    QCOMPARE(f.cell(f.readGrid(), 2, 2), QStringLiteral("Harbor"));
    QCOMPARE(f.readGrid()->model()->index(1, 13).data().toString(),
             QStringLiteral("Float * 10"));                          // hidden cell
    QCOMPARE(f.cell(f.writeGrid(), 1, 2), QStringLiteral("Harbor")); // the other page is untouched
    QVERIFY(f.t.prompts.questions.isEmpty());

    f.select(f.readGrid(), 2);
    // Delete asks str(1075) followed by the row number; No keeps the row, Yes removes it and
    // Tangelo moves up into row 2.
    f.t.prompts.answers = {false};
    f.click("Btn_DelRow");
    QCOMPARE(f.t.prompts.questions, QStringList{f.t.ctx.str(1075) + QStringLiteral("2")});
    QCOMPARE(f.cell(f.readGrid(), 2, 2), QStringLiteral("Harbor"));
    f.t.prompts.answers = {true};
    f.click("Btn_DelRow");
    QCOMPARE(f.cell(f.readGrid(), 2, 2), QStringLiteral("Tangelo"));

    f.showPage(1);
    // Deleting the last write row leaves row 1 alone, and row 256 still exists afterwards with an
    // unchecked Enable box.
    f.select(f.writeGrid(), 256);
    f.t.prompts.answers = {true};
    f.click("Btn_DelRow");
    QCOMPARE(f.t.prompts.questions.last(), f.t.ctx.str(1075) + QStringLiteral("256"));
    QCOMPARE(f.cell(f.writeGrid(), 1, 2), QStringLiteral("Harbor"));
    QCOMPARE(f.writeGrid()->model()->index(255, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void SnmpTrapAccessWindowTest::pasteChecksAndAsks() {
    Fixture f;
    test::writeFile(f.file(), Valid_Document);
    f.w->show();
    f.select(f.readGrid(), 1);
    // Paste before any copy reports str(1102).
    f.click("Btn_PasteRow");
    QCOMPARE(f.t.prompts.errors, QStringList{f.t.ctx.str(1102)});

    // Copy sets the read-page flag and puts 14 values on the shared Row_Clipboard in the context
    // state.
    f.click("Btn_CopyRow");
    QVERIFY(f.w->copyFlags().Do_Copy_In_Read);
    QCOMPARE(f.t.ctx.state.Row_Clipboard.size(), size_t{14});
    f.showPage(1);
    f.select(f.writeGrid(), 3);
    // A row copied on the read page is refused on the write page with the same str(1102), and
    // write row 3 stays empty.
    f.click("Btn_PasteRow");
    QCOMPARE(f.t.prompts.errors.last(), f.t.ctx.str(1102)); // copied on the read page
    QCOMPARE(f.cell(f.writeGrid(), 3, 2), QString());

    f.showPage(0);
    // Row 3 has no community name, so the paste asks nothing and brings both visible cells and the
    // hidden On_Command box (model column 5).
    f.select(f.readGrid(), 3); // only its ticked Enable box
    f.click("Btn_PasteRow");
    QVERIFY(f.t.prompts.questions.isEmpty());
    QCOMPARE(f.cell(f.readGrid(), 3, 14), QStringLiteral("first"));
    QCOMPARE(f.readGrid()->model()->index(2, 5).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked)); // hidden box

    f.select(f.readGrid(), 2); // holds a community name
    // Over a row that holds a community name, paste asks str(1100); No keeps Tangelo, Yes replaces
    // it.
    f.t.prompts.answers = {false};
    f.click("Btn_PasteRow");
    QCOMPARE(f.t.prompts.questions, QStringList{f.t.ctx.str(1100)});
    QCOMPARE(f.cell(f.readGrid(), 2, 2), QStringLiteral("Tangelo"));
    f.t.prompts.answers = {true};
    f.click("Btn_PasteRow");
    QCOMPARE(f.cell(f.readGrid(), 2, 2), QStringLiteral("Harbor"));
    QCOMPARE(f.cell(f.readGrid(), 2, 0),
             QStringLiteral("2")); // the pasted row is enabled: renumbered at once

    // With 13 values left on the clipboard, paste reports str(1101) instead of pasting.
    f.t.ctx.state.Row_Clipboard.pop_back(); // something else changed the shared clipboard
    f.select(f.readGrid(), 4);
    f.click("Btn_PasteRow");
    QCOMPARE(f.t.prompts.errors.last(), f.t.ctx.str(1101));
}

void SnmpTrapAccessWindowTest::copyIsForgottenWhenTheWindowOpensAgain() {
    Fixture f;
    f.w->show();
    f.click("Btn_CopyRow");
    // Cancel asks nothing here because no cell changed; showing the window again clears the copy
    // flag, so paste reports str(1102) once more.
    f.click("Btn_Cancel");
    f.w->show();
    QVERIFY(!f.w->copyFlags().Do_Copy_In_Read);
    f.click("Btn_PasteRow");
    QCOMPARE(f.t.prompts.errors, QStringList{f.t.ctx.str(1102)});
}

void SnmpTrapAccessWindowTest::okShowsTheFirstFailureAndWritesNothing() {
    Fixture f;
    test::writeFile(f.file(), Valid_Document);
    f.w->show();
    // Clearing Type in read row 1 makes OK report str(1060), the row number and str(1061); the
    // window stays open, the file is untouched and the cleared cell is kept.
    f.setCell(f.readGrid(), 1, 3, ""); // Type of read row 1
    f.click("Btn_OK");
    QCOMPARE(f.t.prompts.errors, QStringList{f.t.ctx.str(1060) + QStringLiteral("1") + f.t.ctx.str(1061)});
    QCOMPARE(f.t.prompts.errors.first(), QStringLiteral("Error row 1!! [SNMP Read] Type must be selected"));
    QVERIFY(f.w->isVisible());
    QCOMPARE(test::readFile(f.file()), std::string(Valid_Document));
    QCOMPARE(f.cell(f.readGrid(), 1, 3), QString()); // the edit stays

    // With Type restored, setting write column 7 to "temp" makes OK stop on str(1080), and still
    // nothing is written.
    f.setCell(f.readGrid(), 1, 3, "Int");
    f.setCell(f.writeGrid(), 1, 7, "temp");
    f.click("Btn_OK");
    QCOMPARE(f.t.prompts.errors.last(), f.t.ctx.str(1080));
    QCOMPARE(test::readFile(f.file()), std::string(Valid_Document));
}

void SnmpTrapAccessWindowTest::okNamesAnInsertedRowLeftWithoutCommunityName() {
    Fixture f;
    test::writeFile(f.file(), Valid_Document);
    f.w->show();
    f.showPage(1);
    f.select(f.writeGrid(), 1);
    // An inserted row with no community name makes OK report str(1060), "1" and str(1133).
    f.click("Btn_InsRow"); // the write table's row 1 is empty, its old row 1 is row 2
    f.click("Btn_OK");
    QCOMPARE(f.t.prompts.errors, QStringList{f.t.ctx.str(1060) + QStringLiteral("1") + f.t.ctx.str(1133)});
    QVERIFY(f.w->isVisible());
    QCOMPARE(test::readFile(f.file()), std::string(Valid_Document));

    // Named, the row is kept with those below it.
    f.setCell(f.writeGrid(), 1, 2, "Inserted");
    f.setCell(f.writeGrid(), 1, 3, "Int");
    f.setCell(f.writeGrid(), 1, 4, "2");
    f.setCell(f.writeGrid(), 1, 5, "0");
    f.setCell(f.writeGrid(), 1, 6, "8");
    f.click("Btn_OK");
    QCOMPARE(f.t.prompts.errors.size(), qsizetype(1));
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    const snmp::TrapLoad saved = snmp::loadSnmpTrap(f.file());
    QVERIFY(!saved.error);
    QCOMPARE(saved.doc.write.size(), size_t(2));
    QCOMPARE(*saved.doc.write[1].find("Community_Name"), std::string("Harbor"));
}

void SnmpTrapAccessWindowTest::okSavesAndCancelDoesNot() {
    Fixture f;
    test::writeFile(f.file(), Valid_Document);
    f.w->show();
    f.setCell(f.readGrid(), 2, 14, "changed");
    // Cancel after a change asks str(187); answering Yes rejects the dialog without touching the
    // file.
    f.t.prompts.answers = {true}; // leave without saving
    f.click("Btn_Cancel");
    QCOMPARE(f.t.prompts.questions, QStringList{f.t.ctx.str(187)});
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    QCOMPARE(test::readFile(f.file()), std::string(Valid_Document));

    // Showing again reloads the document, so read row 2 has its saved Mnemonic back.
    f.w->show(); // reloads: the cancelled edit is gone
    QCOMPARE(f.cell(f.readGrid(), 2, 14), QStringLiteral("second"));
    f.setCell(f.readGrid(), 2, 14, "changed");
    f.click("Btn_OK");
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    const snmp::TrapEditorLoad saved = snmp::loadTrapTables(f.file());
    QCOMPARE(saved.read.cell(2, snmp::ReadColumn::Mnemonic), std::string("changed"));
    // Cells never edited, including the hidden On_Command and Conversion and the write
    // Description, survive the save.
    QCOMPARE(saved.read.cell(1, snmp::ReadColumn::On_Command), std::string("Y"));
    QCOMPARE(saved.read.cell(1, snmp::ReadColumn::Conversion), std::string("Float * 10"));
    QCOMPARE(saved.write.cell(1, snmp::WriteColumn::Description), std::string("setp"));
}

// The document lacks SNMP_Trap_Write: one error names that section, and the grids open blank with
// row 1 numbered 1.
void SnmpTrapAccessWindowTest::malformedDocumentOpensBlankAndIsKeptAsBadOnSave() {
    Fixture f;
    const std::string broken =
        "<SNMP_Trap><SNMP_Trap_Read><row Community_Name='x'/></SNMP_Trap_Read></SNMP_Trap>";
    test::writeFile(f.file(), broken);
    f.w->show();
    QCOMPARE(f.t.prompts.errors.size(), qsizetype(1));
    QVERIFY(f.t.prompts.errors.first().contains(QStringLiteral("SNMP_Trap_Write")));
    QCOMPARE(f.cell(f.readGrid(), 1, 2), QString());
    QCOMPARE(f.cell(f.readGrid(), 1, 0), QStringLiteral("1"));

    // Filling read row 1 and saving copies the original bytes to SNMP_Trap.xml.bad before the new
    // document is written.
    f.setCell(f.readGrid(), 1, 2, "Harbor");
    f.setCell(f.readGrid(), 1, 3, "Int");
    f.setCell(f.readGrid(), 1, 8, "0");
    f.setCell(f.readGrid(), 1, 9, "0");
    f.setCell(f.readGrid(), 1, 10, "1");
    f.setCell(f.readGrid(), 1, 12, "10.0.0.1");
    f.click("Btn_OK");
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    QCOMPARE(test::readFile(fs::path(f.file()) += ".bad"), broken);
    const snmp::TrapEditorLoad saved = snmp::loadTrapTables(f.file());
    QVERIFY(!saved.error);
    QCOMPARE(saved.read.cell(1, snmp::ReadColumn::Community_Name), std::string("Harbor"));
}

void SnmpTrapAccessWindowTest::malformedDocumentIsNotReplacedWhenItsCopyCannotBeKept() {
    // SNMP_Trap.xml.bad is first a directory, then a symlink to a file outside the project.
    for (const bool link : {false, true}) {
        Fixture f;
        test::TempDir outside;
        const std::string broken = "<SNMP_Trap><SNMP_Trap_Read>";
        test::writeFile(f.file(), broken);
        const fs::path bad = fs::path(f.file()) += ".bad";
        if (link) {
            test::writeFile(outside / "victim", "outside");
            fs::create_symlink(outside / "victim", bad);
        } else {
            fs::create_directory(bad);
        }
        f.w->show();
        QCOMPARE(f.t.prompts.errors.size(), qsizetype(1)); // the unreadable document
        // OK must then fail with a second error that names the .bad path and says " not replaced";
        // the window stays open and the broken document stays on disk.
        f.click("Btn_OK");                                 // blank tables pass the checks
        QCOMPARE(f.t.prompts.errors.size(), qsizetype(2));
        const QString message = f.t.prompts.errors.last();
        QVERIFY2(message.contains(QStringLiteral("SNMP_Trap.xml.bad")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral(" not replaced")), qPrintable(message));
        QVERIFY(f.w->isVisible());
        QCOMPARE(test::readFile(f.file()), broken);
        if (link) {
            // The link and its target are left as they were, and the directory stays empty.
            QVERIFY(fs::is_symlink(bad));
            QCOMPARE(test::readFile(outside / "victim"), std::string("outside"));
        } else {
            QVERIFY(fs::is_empty(bad));
        }
    }
}

// 257 write rows are loaded: an info str(1130) is shown and the grid keeps rows up to 256, so row
// 256 reads c256.
void SnmpTrapAccessWindowTest::longTablesAreCutAndSaid() {
    Fixture f;
    std::string text = "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write>";
    for (int i = 1; i <= 257; ++i)
        text += "<row Enable='N' Community_Name='c" + std::to_string(i) + "'/>";
    text += "</SNMP_Trap_Write></SNMP_Trap>";
    test::writeFile(f.file(), text);
    f.w->show();
    QCOMPARE(f.t.prompts.infos, QStringList{f.t.ctx.str(1130)});
    QCOMPARE(f.cell(f.writeGrid(), 256, 2), QStringLiteral("c256"));
}

void SnmpTrapAccessWindowTest::enterJumpsOnlyWhenTheOptionIsOn() {
    Fixture f;
    f.w->show();
    TrapGridView* g = f.readGrid();
    // With Enable_Jump_Field_Tables on, Return from column 4 lands on 6 because 5 is hidden, Enter
    // at the last column goes to column 1 of the next row, and at row 256 it wraps to row 1.
    f.t.ctx.state.Enable_Jump_Field_Tables = true;
    f.select(g, 1, 4);
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentIndex().column(), 6); // past the hidden On CMD column
    f.select(g, 1, 14);
    QTest::keyClick(g, Qt::Key_Enter);
    QCOMPARE(g->currentIndex(), g->model()->index(1, 1));
    f.select(g, 256, 14);
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentIndex(), g->model()->index(0, 1));

    // In an open cell editor, Enter keeps the typed text and moves on.
    f.select(g, 1, 7);
    // Return inside the editor commits "250" to column 7 and moves the current cell to column 8.
    g->edit(g->currentIndex());
    QWidget* editor = g->indexWidget(g->currentIndex());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("250"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.cell(g, 1, 7), QStringLiteral("250"));
    QCOMPARE(g->currentIndex().column(), 8);

    // With the option off, Return leaves the current cell where it is.
    f.t.ctx.state.Enable_Jump_Field_Tables = false;
    f.select(g, 1, 4);
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentIndex().column(), 4);
}

void SnmpTrapAccessWindowTest::headerDoubleClickFitsOnlyWhenTheOptionIsOn() {
    Fixture f;
    test::writeFile(f.file(), Valid_Document);
    f.w->show();
    TrapGridView* g = f.readGrid();
    // Double-clicking the header keeps the 30-pixel width until Enable_Double_Click_Auto_Size is
    // set, after which the column grows to fit its widest text.
    g->setColumnWidth(12, 30);
    emit g->horizontalHeader()->sectionDoubleClicked(12);
    QCOMPARE(g->columnWidth(12), 30);
    f.t.ctx.state.Enable_Double_Click_Auto_Size = true;
    emit g->horizontalHeader()->sectionDoubleClicked(12); // fits "192.168.1.125"
    QVERIFY(g->columnWidth(12) > 30);
}

// Column 0 numbers only the enabled rows: unticking row 2's Enable empties its number and row 3
// becomes 2, while ticking row 4's On_Change box leaves row 4 at 3.
void SnmpTrapAccessWindowTest::clickingACheckBoxCellRenumbers() {
    Fixture f;
    f.w->resize(1200, 700);
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    TrapGridView* g = f.readGrid();
    const QRect enable = g->visualRect(g->model()->index(1, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, enable.center() + QPoint(enable.width() / 4, 0));
    QCOMPARE(f.cell(g, 2, 0), QString());
    QCOMPARE(f.cell(g, 3, 0), QStringLiteral("2"));
    const QRect onChange = g->visualRect(g->model()->index(3, 4));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, onChange.center());
    QCOMPARE(g->model()->index(3, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(f.cell(g, 4, 0), QStringLiteral("3"));
}

void SnmpTrapAccessWindowTest::pageLastShownIsKeptAndSetLangRenames() {
    Fixture f;
    f.w->show();
    f.showPage(1);
    // The page shown when the window was cancelled is the page it reopens on.
    f.click("Btn_Cancel");
    f.w->show();
    QCOMPARE(f.w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 1);

    // Set_Lang takes new texts from the strings: id 1009 for the write tab and 1040 for the
    // Community_Name header tooltip.
    f.t.strings.set(1009, "Scrittura");
    f.t.strings.set(1040, "Nome della comunita");
    f.w->Set_Lang();
    QCOMPARE(test::plain(f.w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabText(1)),
             QStringLiteral("Scrittura"));
    QCOMPARE(f.readGrid()->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Nome della comunita"));
}

QTEST_MAIN(SnmpTrapAccessWindowTest)
#include "snmp_trap_access_window_test.moc"
