/*
 * Checks that the Set Communication window and the access editor mark fields and cells with their
 * findings while the user edits, without changing what OK accepts. Each test copies the unchanged
 * ParGen.xml and SNMP_Trap.xml into a fresh project. The retype helper replaces a line edit's text
 * by key events, so the window reacts as to typing. In the Set Communication window a finding
 * shows as a tip from findingTip and a border in the style sheet. In the access editor it shows in
 * the write model's tooltip and background roles.
 */
#include <QLineEdit>
#include <QtTest>

#include "core/preflight/rules.hpp"
#include "core/snmp/trap_table.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_table_model.hpp"
#include "widgets.hpp"

using namespace uc;
namespace fs = std::filesystem;
using test::child;

class MarkingTest : public QObject {
    Q_OBJECT
private slots:
    void setCommunicationMarksWhileTyping();
    void accessEditorMarksCellsAsRowsChange();
};

namespace {

// Copies both documents from the image_full test data unchanged into the active project's folder.
struct Project {
    test::TempDir dir;
    test::TestContext t{dir.path()};
    Project() {
        t.activateProject("Plant");
        for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
            fs::copy_file(test::testDataDir() / "image_full" / doc, t.state.Project_Path / doc);
    }
};

// Select all and Delete empty the field by a key event, then each character is typed on its own,
// so every change passes through the window's handling of edited text.
void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

} // namespace

void MarkingTest::setCommunicationMarksWhileTyping() {
    Project p;
    ui::TFParGen w(p.t.ctx);
    w.show();
    QLineEdit* name = child<QLineEdit>(w, "E_Profinet_Name_Station");
    const QString nameSheet = name->styleSheet();
    // The name from the test data breaks no rule, so the field starts with no tip; its style sheet
    // is kept to compare with later.
    QVERIFY(w.findingTip(QStringLiteral("E_Profinet_Name_Station")).isEmpty());

    // The underscore, capitals and space are reported as bad characters, and the tooltip offers
    // the valid form my-station-1. checkFields still returns true, and no prompt is shown.
    retype(name, QStringLiteral("My_Station 1"));
    QVERIFY2(w.findingTip(QStringLiteral("E_Profinet_Name_Station"))
                 .startsWith(p.t.ctx.str(preflight::Entry_Name_Characters)),
             qPrintable(name->toolTip()));
    QVERIFY(name->toolTip().contains(QStringLiteral("my-station-1"))); // the valid form offered
    QVERIFY(name->styleSheet().contains(QStringLiteral("border")));
    QVERIFY(w.checkFields()); // OK still accepts what it accepted
    QVERIFY(p.t.prompts.shown.isEmpty());

    // Typing the valid form clears the tip and gives back the exact style sheet the field had
    // before.
    retype(name, QStringLiteral("my-station-1"));
    QVERIFY(w.findingTip(QStringLiteral("E_Profinet_Name_Station")).isEmpty());
    QCOMPARE(name->styleSheet(), nameSheet);

    // A short pass phrase marks its field; the gateway outside the subnet marks all four octets.
    QLineEdit* auth = child<QLineEdit>(w, "E_SNMP_Auth_Pass");
    // Five characters are reported as too short. With "678" added the pass phrase is eight
    // characters long and the finding goes.
    retype(auth, QStringLiteral("five5"));
    QVERIFY(w.findingTip(QStringLiteral("E_SNMP_Auth_Pass"))
                .startsWith(p.t.ctx.str(preflight::Entry_Snmp_V3_Auth_Short)));
    QTest::keyClicks(auth, QStringLiteral("678"));
    QVERIFY(w.findingTip(QStringLiteral("E_SNMP_Auth_Pass")).isEmpty());
    // A third gateway octet of 9 puts the gateway outside the subnet. All four gateway octets
    // carry the finding, while the IP address octets carry none.
    retype(child<QLineEdit>(w, "E_GAT3"), QStringLiteral("9"));
    for (const char* octet : {"E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4"})
        QVERIFY2(w.findingTip(QString::fromLatin1(octet))
                     .startsWith(p.t.ctx.str(preflight::Entry_Net_Gateway_Subnet)),
                 octet);
    QVERIFY(w.findingTip(QStringLiteral("E_IP3")).isEmpty());
}

void MarkingTest::accessEditorMarksCellsAsRowsChange() {
    Project p;
    ui::TFSNMP_Trap_Access w(p.t.ctx);
    w.show();
    ui::TrapTableModel* write = w.writeModel();
    // Model column 0 holds the row number, so each cell column sits one to the right of its cellOf
    // index.
    const int position = snmp::cellOf(snmp::WriteColumn::Position) + 1;
    // Write row 2 sits at byte 300 of a 100-byte area.
    const QModelIndex cell = write->index(1, position);
    QVERIFY(write->data(cell, Qt::ToolTipRole)
                .toString()
                .startsWith(p.t.ctx.str(preflight::Entry_Row_Outside_Area)));
    // Only the Position cell gets a background; the Bit cell to its right has none.
    QVERIFY(write->data(cell, Qt::BackgroundRole).isValid());
    QVERIFY(!write->data(write->index(1, position + 1), Qt::BackgroundRole).isValid());

    // Byte 10 lies inside the 100-byte area, so the outside-area tooltip goes.
    write->setData(cell, QStringLiteral("10"));
    QVERIFY(!write->data(cell, Qt::ToolTipRole).isValid());
    // Row 1 (bytes 200 to 204) moved onto row 2's bits: both are marked as sharing them.
    write->setData(write->index(0, position), QStringLiteral("9"));
    QVERIFY(write->data(write->index(0, position), Qt::ToolTipRole)
                .toString()
                .contains(p.t.ctx.str(preflight::Entry_Row_Overlap_Write)));
    QVERIFY(write->data(cell, Qt::ToolTipRole)
                .toString()
                .contains(p.t.ctx.str(preflight::Entry_Row_Overlap_Write)));
    // checkTables still returns true even with an overlap marked.
    QVERIFY(w.checkTables()); // OK decides as before
}

QTEST_MAIN(MarkingTest)
#include "marking_test.moc"
