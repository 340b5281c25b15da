// Offscreen pictures of the pre-flight windows over a project with faults (not a test):
//   preflight_shots OUTDIR   writes findings.png, marked_fields.png, marked_cells.png, map.png
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/preflight/data_area_map.hpp"
#include "ui/preflight/findings_window.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_table_model.hpp"

namespace fs = std::filesystem;
using namespace uc;

// Needs exactly one argument, the output folder, and returns 2 otherwise. The project lives in a
// temporary folder that is gone when main returns.
int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    QApplication app(argc, argv);
    // A fixed style and font keep the pictures alike whatever the desktop's own theme and fonts.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString out = QString::fromLocal8Bit(argv[1]);
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    // ParGen.xml is copied unchanged; the faults on the Set Communication page come from the
    // typing below.
    test::writeFile(t.state.ParGen_File, test::readFile(test::testDataDir() / "image_full" / "ParGen.xml"));
    // Write rows 1 and 2 share byte 201; read row 2 lies beyond the 64-byte read area.
    test::writeFile(
        t.state.SNMP_Trap_File,
        "<SNMP_Trap><SNMP_Trap_Read>"
        "<row Enable='Y' Community_Name='Harbor' Type='Int' On_Change='N' On_Command='Y' On_Timer='N' "
        "Time='' Position='0' Bit='0' NumBits='16' Description='temp' IP_Address='' Conversion='None' "
        "Mnemonic=''/>"
        "<row Enable='Y' Community_Name='Harbor' Type='Int' On_Change='N' On_Command='Y' On_Timer='N' "
        "Time='' Position='60' Bit='0' NumBits='64' Description='counter' IP_Address='' "
        "Conversion='None' Mnemonic=''/>"
        "</SNMP_Trap_Read><SNMP_Trap_Write>"
        "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='4' Bit='0' NumBits='16' "
        "Description='setpoint' Conversion='None' Mnemonic=''/>"
        "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='5' Bit='4' NumBits='12' "
        "Description='limit' Conversion='None' Mnemonic=''/>"
        "</SNMP_Trap_Write></SNMP_Trap>");

    ui::TFParGen parGen(t.ctx);
    parGen.show();
    auto* name = parGen.findChild<QLineEdit*>(QStringLiteral("E_Profinet_Name_Station"));
    // Select all, then typed keys, replace the field's text as a user would, so the window marks
    // it; processEvents lets the marks paint before the grab.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("My_Station 1"));
    auto* auth = parGen.findChild<QLineEdit*>(QStringLiteral("E_SNMP_Auth_Pass"));
    auth->selectAll();
    QTest::keyClicks(auth, QStringLiteral("five5"));
    QApplication::processEvents();
    parGen.grab().save(out + QStringLiteral("/marked_fields.png"));
    // Hidden before the next window is shown, so it is not in the way.
    parGen.hide();

    // Null editors: the picture needs only the list, not the jump to an editor.
    ui::TFFindings findings(t.ctx, nullptr, nullptr);
    findings.show();
    QApplication::processEvents();
    findings.grab().save(out + QStringLiteral("/findings.png"));

    ui::TFSNMP_Trap_Access access(t.ctx);
    access.show();
    // Page 1 is the write page, where the two rows share a byte.
    access.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    access.grab().save(out + QStringLiteral("/marked_cells.png"));
    // Opens the data area map from the access editor; it is made 520 pixels tall so more of the
    // area shows in one picture.
    access.Btn_MapClick();
    ui::TFDataAreaMap* map = access.dataAreaMap();
    map->resize(map->width(), 520);
    QApplication::processEvents();
    map->grab().save(out + QStringLiteral("/map.png"));
    // Scrolls the map's scroll area further down and grabs it again as a second picture.
    map->findChild<QScrollArea*>()->ensureVisible(0, 20 + 16 * 12, 10, 300);
    QApplication::processEvents();
    map->grab().save(out + QStringLiteral("/map_area_end.png"));
    return 0;
}
