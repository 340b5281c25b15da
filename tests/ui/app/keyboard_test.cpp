// The keyboard in every window: Tab follows the fields as they stand on the screen, every button,
// tick box, tab and captioned field has its own Alt+letter key in every shipped language, and the
// update window puts the focus where Enter goes on.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/image/image_layout.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "support/window_states.hpp"
#include "ui/app/about_dialog.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/device/dcp_find_dialog.hpp"
#include "ui/device/device_compare_window.hpp"
#include "ui/device/import_project_dialog.hpp"
#include "ui/generators/profinet_file_name_dialog.hpp"
#include "ui/online/monitor_window.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/preflight/findings_window.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

using namespace uc;
using test::child;
using test::optionsConnectionPage;
using test::plainWindow;
using test::updateOptionsPage;

namespace {

// One window state. name tags the data rows, and make builds the window and brings it into the
// state. A state with an empty onScreen is left out of the Tab test, but its Alt keys are still
// checked.
struct WindowState {
    const char* name;
    std::function<std::unique_ptr<QWidget>(ui::AppContext&)> make;
    // The focusable widgets in the order they stand on the screen (top to bottom, each row from
    // the left), from the first one.
    QStringList onScreen;
};

std::unique_ptr<QWidget> communicationAuthPriv(ui::AppContext& ctx) {
    auto w = std::make_unique<ui::TFParGen>(ctx);
    test::settle(w.get());
    // Index 2 of the security level list gives the state whose order below includes the
    // authentication and privacy fields.
    child<QComboBox>(*w, "CB_SNMP_Secure_Lev")->setCurrentIndex(2);
    return w;
}

// The converter's image against a project that differs from it in one field.
std::unique_ptr<QWidget> comparisonWindow(ui::AppContext& ctx) {
    ui::DeviceComparisonInput in;
    in.deviceAddress = "192.168.1.10";
    // The project is the device image read back, changed only in its system name and serialized
    // again.
    in.deviceBytes = test::readFile(test::testDataDir() / "image_full" / "bank.bin");
    image::ConfigImage project = image::deserializeImage(in.deviceBytes);
    project.parameters.snmpSystemName = {'h', 'a', 'l', 'l', ' ', '3'};
    in.projectBytes = image::serializeImage(project);
    return std::make_unique<ui::DeviceCompareWindow>(ctx, in);
}

QStringList names(const char* list) {
    // Spaces split the names and empty parts are dropped, so a double space does no harm.
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList octets(const char* prefix) {
    QStringList out;
    // The four fields of one address: "E_IP" gives E_IP1 to E_IP4.
    for (int i = 1; i <= 4; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
    return out;
}

// The communication window in its auth-priv state: the PROFINET fields, then the SNMP fields, then
// OK and Cancel.
const QStringList Communication_Order =
    names("Btn_PROFINET_Collapse") + octets("E_IP") + octets("E_SM") + names("CB_EN_GAT") + octets("E_GAT") +
    names("E_Profinet_Name_Station E_NB_IN_PROFINET E_NB_OUT_PROFINET Btn_SNMP_Collapse") +
    octets("E_SNMP_IP") + octets("E_SNMP_SM") + names("CB_SNMP_En_Gat") + octets("E_SNMP_GAT") +
    names("E_SNMP_Name_Of_Station E_SNMP_Contact E_SNMP_Location CB_SNMP_Version E_SNMP_User "
          "CB_SNMP_Secure_Lev "
          "E_SNMP_Auth_Pass CB_SNMP_Auth_Mode E_SNMP_Priv_Pass CB_SNMP_Priv_Mode Btn_OK Btn_Cancel");

// Sixteen states; the ones with an empty order are checked only for their Alt keys.
const WindowState States[] = {
    {"main window", plainWindow<ui::TFTravioFirmWare>,
     names("Btn_Info Btn_Opz Btn_Close Btn_New Btn_Open Btn_Prm_Gen Btn_SNMP_Trap Btn_PROFINET_XML "
           "Btn_SNMP_MIB Btn_Monitor "
           "Btn_CreateBin Btn_Check")},
    {"new configuration", plainWindow<ui::TFNew_Project>, names("E_New_Proj Btn_OK Btn_Cancel")},
    {"open configuration", plainWindow<ui::TFOpenConf>, names("ListBox1 Btn_OK Btn_Cancel")},
    {"about", plainWindow<ui::TFAbout>, names("L_Workspace LbButton1")},
    {"set communication auth priv", communicationAuthPriv, Communication_Order},
    {"update address page", plainWindow<ui::TFBootTCP>,
     octets("E_IP") + names("Btn_Find Btn_Ping Btn_Cancel Btn_Next")},
    {"update options page", updateOptionsPage,
     names("CB_Firmware CB_Read_Firm CB_Conf CB_Read_Conf Btn_Update Btn_Read_Device")},
    {"profinet file name", plainWindow<ui::TFProfinetFileName>, names("E_XML_User Btn_OK Btn_Cancel")},
    // The language names stand in columns, filled from the top of the left one.
    {"options language page", plainWindow<ui::TFSoftOptions>,
     names("qt_tabwidget_tabbar L_L1 L_L2 L_L3 Btn_OK Btn_Cancel")},
    {"options connection page", optionsConnectionPage,
     names("qt_tabwidget_tabbar CB_En_Con Btn_OK Btn_Cancel")},
    {"check project", [](ui::AppContext& c) { return std::make_unique<ui::TFFindings>(c, nullptr, nullptr); },
     names("TW_Findings Btn_Refresh Btn_Map Btn_Close")},
    {"monitor", plainWindow<ui::TFMonitor>, {}},
    {"comparison", comparisonWindow, {}},
    {"project from the device",
     [](ui::AppContext& c) { return std::make_unique<ui::ImportProjectDialog>(c, std::string()); },
     {}},
    {"snmp access editor", plainWindow<ui::TFSNMP_Trap_Access>, {}},
    {"find converters", plainWindow<ui::DcpFindDialog>, {}},
};

struct Fixture {
    test::TempDir tmp;
    test::TestContext t{tmp.path()};
    // Each shipped language is taken once, which copies its file into the workspace. English is
    // taken last, so every case starts in English.
    Fixture() {
        t.activateProject("Plant 7");
        // Pings answer with data unless a case sets otherwise.
        t.icmp.fallback = device::EchoReply::Data;
        for (const QString& language : test::shippedLanguages())
            test::useLanguage(t, language.toStdString());
        test::useLanguage(t, "English");
    }
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tabFollowsTheScreen_data() {
        QTest::addColumn<int>("state");
        // One row for each state that has an on-screen order, tagged with the state's name.
        for (int i = 0; i < static_cast<int>(std::size(States)); ++i)
            if (!States[i].onScreen.isEmpty())
                QTest::addRow("%s", States[i].name) << i;
    }
    void tabFollowsTheScreen() {
        QFETCH(int, state);
        Fixture f;
        // Each row gets its own fixture and window.
        std::unique_ptr<QWidget> w = States[state].make(f.t.ctx);
        test::settle(w.get());
        const QStringList expected = States[state].onScreen;
        // The walk starts from the first expected widget, which gets the focus as Tab would give
        // it.
        child<QWidget>(*w, expected.first().toLatin1().constData())->setFocus(Qt::TabFocusReason);
        const QStringList forth = test::tabWalk(w.get());
        QVERIFY2(forth == expected, qPrintable(forth.join(QLatin1Char(' '))));
        // Shift+Tab goes the same way back.
        QStringList back = expected.mid(1);
        std::reverse(back.begin(), back.end());
        back.prepend(expected.first());
        const QStringList backwards = test::tabWalk(w.get(), true);
        QVERIFY2(backwards == back, qPrintable(backwards.join(QLatin1Char(' '))));
    }

    void everyKeyOnceInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("state");
        // Every language with every state: 3 × 16 = 48 rows.
        for (const QString& language : test::shippedLanguages())
            for (int i = 0; i < static_cast<int>(std::size(States)); ++i)
                QTest::addRow("%s, %s", qPrintable(language), States[i].name) << language << i;
    }
    void everyKeyOnceInEveryLanguage() {
        QFETCH(QString, language);
        QFETCH(int, state);
        Fixture f;
        // The row's language is taken before the window is built, so the window's texts are the
        // ones checked.
        test::useLanguage(f.t, language.toStdString());
        std::unique_ptr<QWidget> w = States[state].make(f.t.ctx);
        test::settle(w.get());
        const test::Mnemonics keys = test::mnemonicsOf(w.get());
        const QString all = keys.keys.join(QLatin1Char(' '));
        // The failure message names the widgets that have no key and lists every key found.
        QVERIFY2(keys.missing.isEmpty(),
                 qPrintable(QStringLiteral("none for ") + keys.missing.join(QLatin1Char(' ')) +
                            QStringLiteral(" in ") + all));
        QVERIFY2(keys.shared.isEmpty(), qPrintable(keys.shared.join(QStringLiteral("; "))));
    }

    // Alt and a caption's letter take the keyboard to its field; Alt and a button's letter press it.
    void altKeysReachFieldsAndPressButtons() {
        Fixture f;
        // German texts are taken before the windows read them.
        test::useLanguage(f.t, "Deutsch");
        {
            ui::TFParGen parGen(f.t.ctx);
            test::settle(&parGen);
            // Index 2 shows the authentication and privacy fields, whose captions are tried below.
            child<QComboBox>(parGen, "CB_SNMP_Secure_Lev")->setCurrentIndex(2);
            for (const char* caption : {"L_SNMP_Auth_Mode", "L_SNMP_Priv_Mode", "L_PROFINET_Name_Station"}) {
                auto* label = child<QLabel>(parGen, caption);
                // QKeySequence::mnemonic gives Alt plus the caption's marked letter, or an empty
                // sequence when the caption has none.
                const QKeySequence key = QKeySequence::mnemonic(label->text());
                QVERIFY2(!key.isEmpty(), caption);
                QTest::keySequence(&parGen, key);
                // The key must leave the focus on the caption's buddy field.
                QCOMPARE(QApplication::focusWidget(), label->buddy());
            }
            // The string table keeps its texts.
            QCOMPARE(f.t.ctx.str(987), QStringLiteral("Authentifizierungsverfahren"));
        }

        // In this window the Ping button's key must start a ping run that goes through t.icmp.
        ui::TFBootTCP update(f.t.ctx);
        test::settle(&update);
        QTest::keySequence(&update, QKeySequence::mnemonic(child<QPushButton>(update, "Btn_Ping")->text()));
        // A button pressed by its key clicks as the mouse would, after a moment.
        QTRY_COMPARE(f.t.icmp.hosts.size(), size_t(2)); // the ping run, two answered attempts
    }

    // A "&" in a text shows as written; taking the texts again gives the same keys.
    void ampersandsShowAndKeysStay() {
        Fixture f;
        // plain drops a single '&', so it can give "Save & New" only if the window doubled the
        // ampersand in the button text.
        f.t.strings.set(17, "Save & New");
        ui::TFTravioFirmWare w(f.t.ctx);
        auto* button = child<QPushButton>(w, "Btn_New");
        QCOMPARE(test::plain(button->text()), QStringLiteral("Save & New"));
        const QStringList before = test::mnemonicsOf(&w).keys;
        // Taking the texts again and assigning mnemonics again must neither change a key nor
        // double the ampersand a second time.
        w.Set_Lang();
        ui::assignMnemonics(&w);
        QCOMPARE(test::mnemonicsOf(&w).keys, before);
        QCOMPARE(test::plain(button->text()), QStringLiteral("Save & New"));
    }

    // The main window's buttons show which of them has the keyboard.
    void mainWindowShowsTheFocusedButton() {
        Fixture f;
        ui::TFTravioFirmWare w(f.t.ctx);
        test::settle(&w);
        for (const char* name : {"Btn_Prm_Gen", "Btn_Info"}) {
            auto* button = child<QAbstractButton>(w, name);
            // The focus first goes to another button, so the first picture shows this button
            // without the focus.
            child<QWidget>(w, "Btn_CreateBin")->setFocus(Qt::TabFocusReason);
            const QImage unfocused = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            const QImage focused = button->grab().toImage();
            // Any difference in pixels counts as showing the focus.
            QVERIFY2(focused != unfocused, name);
        }
    }

    // After a ping that finds the device Enter goes on: the focus is on Next, then on Execute.
    void foundDeviceLeavesTheFocusOnNextThenExecute() {
        Fixture f;
        ui::TFBootTCP w(f.t.ctx);
        test::settle(&w);
        auto* ping = child<QPushButton>(w, "Btn_Ping");
        // Space on the focused Ping button presses it as a user would; the fixture's pings answer
        // with data.
        ping->setFocus();
        QTest::keyClick(ping, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "Btn_Next"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return on Next turns to the options page and leaves the window open.
        QVERIFY(w.optionsPageShown());
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "Btn_Update"));
    }

    void silentDeviceLeavesTheFocusOnTheAddress() {
        Fixture f;
        // No data comes back, so the ping finds nothing and the focus returns to the first address
        // field.
        f.t.icmp.fallback = device::EchoReply::NoData;
        ui::TFBootTCP w(f.t.ctx);
        test::settle(&w);
        auto* ping = child<QPushButton>(w, "Btn_Ping");
        ping->setFocus();
        QTest::keyClick(ping, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "E_IP1"));
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
