/*
 * Tests the findings window over a project whose ParGen.xml has its station name swapped for a bad
 * one and whose trap file comes from the test data. The Fixture builds that project, the Set
 * Communication and access editor windows, and a findings window that is handed both editors. Its
 * helpers find a finding's line in the table and double-click it the way a mouse does. The tests
 * check the four columns, that a double-click opens the right editor as the active modal widget at
 * the finding's row and cell, and that a project with empty trap tables leaves one warning.
 */
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "core/preflight/rules.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/preflight/findings_window.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "widgets.hpp"

using namespace uc;
namespace fs = std::filesystem;
using test::child;

class FindingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsEveryFindingWithSeverityRuleWhereAndText();
    void doubleClickJumpsToTheRowAndCellOfTheEditor();
    void parGenFindingsOpenSetCommunication();
    void cleanProjectSaysSo();
};

namespace {

// A project whose station name and write rows break the rules: the write area is 100 bytes
// (PROFINET_NB_IN) and the write rows sit at bytes 200 and 300.
struct Fixture {
    test::TempDir dir;
    test::TestContext t{dir.path()};
    std::unique_ptr<ui::TFParGen> parGen;
    std::unique_ptr<ui::TFSNMP_Trap_Access> access;
    // Declared after the two editors, so it is destroyed first, while the editors it was given
    // pointers to still exist.
    std::unique_ptr<ui::TFFindings> w;
    // Replaces the first "pump-station-7" in the test ParGen.xml with stationName; the default
    // "My_Station 1" is what the NameCharacters rule reports.
    explicit Fixture(const std::string& stationName = "My_Station 1") {
        t.activateProject("Plant");
        std::string doc = test::readFile(test::testDataDir() / "image_full" / "ParGen.xml");
        const std::string name = "pump-station-7";
        doc.replace(doc.find(name), name.size(), stationName);
        test::writeFile(t.state.ParGen_File, doc);
        fs::copy_file(test::testDataDir() / "image_full" / "SNMP_Trap.xml", t.state.SNMP_Trap_File);
        parGen = std::make_unique<ui::TFParGen>(t.ctx);
        access = std::make_unique<ui::TFSNMP_Trap_Access>(t.ctx);
        w = std::make_unique<ui::TFFindings>(t.ctx, parGen.get(), access.get());
        w->show();
        // Waits until the window is exposed so the table is laid out before any item rectangle is
        // taken for a mouse click.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    QTableWidget* table() const { return child<QTableWidget>(*w, "TW_Findings"); }
    // Searches the findings in order for the first one with this rule, table and row and returns
    // its index, or -1 if there is none; the index is also its line, since the table has one line
    // per finding.
    int lineOf(preflight::RuleId id, preflight::Table tab, int row) const {
        const auto& f = w->findings();
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].id == id && f[i].table == tab && f[i].row == row)
                return static_cast<int>(i);
        return -1;
    }
    // Scrolls the line into view first, so its visual rectangle lies inside the viewport, then
    // aims at column 2, the "where" column.
    void doubleClick(int line) const {
        QTableWidget* tw = table();
        tw->scrollToItem(tw->item(line, 0));
        const QRect r = tw->visualItemRect(tw->item(line, 2));
        // A double click as a mouse gives it: press and release, then the second press.
        QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(tw->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

// A ParGen finding is looked up with Table::None and row 0; its line must show the severity, the
// rule code, the file and field name, and a message that starts with the rule's text.
void FindingsWindowTest::listsEveryFindingWithSeverityRuleWhereAndText() {
    Fixture f;
    QVERIFY(!f.w->findings().empty());
    QCOMPARE(f.table()->rowCount(), static_cast<int>(f.w->findings().size()));
    const int line = f.lineOf(preflight::RuleId::NameCharacters, preflight::Table::None, 0);
    QVERIFY(line >= 0);
    QCOMPARE(f.table()->item(line, 0)->text(), f.t.ctx.str(preflight::Entry_Severity_Error));
    QCOMPARE(f.table()->item(line, 1)->text(), QStringLiteral("PN-NAME-CHARS"));
    QCOMPARE(f.table()->item(line, 2)->text(), QStringLiteral("ParGen.xml PROFINET_NAME_STA"));
    QVERIFY(f.table()->item(line, 3)->text().startsWith(f.t.ctx.str(preflight::Entry_Name_Characters)));
    QVERIFY(child<QLabel>(*f.w, "L_Summary")->text().startsWith(f.t.ctx.str(preflight::Entry_Errors_Count)));
}

// Write row 2 sits at byte 300 of the 100-byte write area, so its finding names the Position
// field. The double-click opens the editor modally, so the checks run from a zero timer inside
// that dialog's event loop. QDialog's own done ends the loop, which lets mouseDClick return.
void FindingsWindowTest::doubleClickJumpsToTheRowAndCellOfTheEditor() {
    Fixture f;
    const int line = f.lineOf(preflight::RuleId::RowOutsideArea, preflight::Table::Write, 2);
    QVERIFY(line >= 0);
    QCOMPARE(f.w->findings()[static_cast<size_t>(line)].field, std::string("Position"));
    bool looked = false;
    QTimer::singleShot(0, [&] {
        looked = true;
        QCOMPARE(QApplication::activeModalWidget(), f.access.get());
        QCOMPARE(child<QTabWidget>(*f.access, "PageControl1")->currentWidget()->objectName(),
                 QStringLiteral("TS_SNMP_Write"));
        const QModelIndex current = child<ui::TrapGridView>(*f.access, "ACG_SNMP_Write")->currentIndex();
        QCOMPARE(current.row(), 1);    // row 2
        QCOMPARE(current.column(), 4); // Position: Enable, Community_Name, Type, Position
        f.access->QDialog::done(QDialog::Rejected);
    });
    f.doubleClick(line);
    // Proves the timer ran while the dialog was open; if the double-click opened nothing, looked
    // could still be set later, so the active modal widget check is what ties it to the editor.
    QVERIFY(looked);
    QVERIFY(!f.access->isVisible());
}

// A finding from ParGen.xml opens the Set Communication window rather than the access editor.
void FindingsWindowTest::parGenFindingsOpenSetCommunication() {
    Fixture f;
    const int line = f.lineOf(preflight::RuleId::NameCharacters, preflight::Table::None, 0);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        looked = true;
        QCOMPARE(QApplication::activeModalWidget(), f.parGen.get());
        f.parGen->QDialog::done(QDialog::Rejected);
    });
    f.doubleClick(line);
    QVERIFY(looked);
}

// An unchanged ParGen.xml and empty read and write tables. The window gets null editors, so it has
// nothing to open on a double-click; the summary must hold the warnings count text followed
// directly by 1.
void FindingsWindowTest::cleanProjectSaysSo() {
    test::TempDir dir;
    test::TestContext t{dir.path()};
    t.activateProject("Plant");
    fs::copy_file(test::testDataDir() / "image_full" / "ParGen.xml", t.state.ParGen_File);
    test::writeFile(t.state.SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    ui::TFFindings w(t.ctx, nullptr, nullptr);
    w.show();
    // Only the DES warning remains.
    QCOMPARE(w.findings().size(), size_t(1));
    QCOMPARE(w.findings().front().id, preflight::RuleId::SnmpV3Des);
    QCOMPARE(child<QTableWidget>(w, "TW_Findings")->rowCount(), 1);
    QVERIFY(child<QLabel>(w, "L_Summary")
                ->text()
                .contains(t.ctx.str(preflight::Entry_Warnings_Count) + QStringLiteral("1")));
}

QTEST_MAIN(FindingsWindowTest)
#include "findings_window_test.moc"
