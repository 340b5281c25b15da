/*
 * Drives the TFBootTCP window through Qt Test. Each slot builds a workspace in a temporary folder,
 * a TestContext of fake services and a window, then sets widgets by object name, clicks buttons
 * and checks labels, prompts, the shared state and what the launcher recorded. The tests follow
 * the window's order: show, ping, Next to the options page, then Update, which writes
 * Ethernet_Update.xml into the workspace and starts the update tool. Next passes only after a ping
 * in the same showing found the device. Two slots put a real process launcher or a real ICMP
 * socket in place of the fake.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>

#include <pugixml.hpp>

#include "core/platform/xml.hpp"
#include "fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/device/icmp_echo.hpp"
#include "ui/platform/qt_services.hpp"
#include "window_checks.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using uc::test::child;

namespace {

// Indexes octets[0] to [3], so the list must hold at least four entries. Texts go in as given,
// without trimming, so " 127" keeps its leading blank.
void setAddress(uc::ui::TFBootTCP& w, const QStringList& octets) {
    child<QLineEdit>(w, "E_IP1")->setText(octets[0]);
    child<QLineEdit>(w, "E_IP2")->setText(octets[1]);
    child<QLineEdit>(w, "E_IP3")->setText(octets[2]);
    child<QLineEdit>(w, "E_IP4")->setText(octets[3]);
}

// Reads E_IP1 to E_IP4 in order, so one comparison with a four-entry list checks every box.
QStringList boxes(const uc::ui::TFBootTCP& w) {
    return {child<QLineEdit>(w, "E_IP1")->text(), child<QLineEdit>(w, "E_IP2")->text(),
            child<QLineEdit>(w, "E_IP3")->text(), child<QLineEdit>(w, "E_IP4")->text()};
}

} // namespace

class BootTcpWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a Last_IP_Address and the boxes expected after show. The kept row matches
    // what setAddress writes before showing, so a rejected address must leave the boxes untouched.
    void showingFillsTheBoxesFromTheLastAddress_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("expected");
        const QStringList kept{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4")};
        // Blanks around octets and dots are trimmed: " 10 . 0 .0. 7 " yields 10, 0, 0, 7.
        QTest::newRow("blanks around dots") << QStringLiteral(" 10 . 0 .0. 7 ")
                                            << QStringList{QStringLiteral("10"), QStringLiteral("0"),
                                                           QStringLiteral("0"), QStringLiteral("7")};
        // 300 is above the octet limit of 255, so the whole address is rejected, not only that
        // octet.
        QTest::newRow("octet out of range") << QStringLiteral("300.1.1.1") << kept;
        QTest::newRow("two dots") << QStringLiteral("10.0.7") << kept;
        QTest::newRow("empty") << QString() << kept;
    }
    void showingFillsTheBoxesFromTheLastAddress() {
        QFETCH(QString, last);
        QFETCH(QStringList, expected);
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::TFBootTCP w(t.ctx);
        // The boxes are filled before Last_IP_Address is set and before show, which proves the
        // filling happens on show and not at construction.
        setAddress(w, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        t.state.Last_IP_Address = last.toStdString();
        w.show();
        QCOMPARE(boxes(w), expected);
        // Showing also returns to the address page and clears any earlier ping text.
        QVERIFY(!w.optionsPageShown());
        QVERIFY(child<QLabel>(w, "LPing")->text().isEmpty());
        QCOMPARE(uc::test::plain(child<QLabel>(w, "L_IP_Address")->text()),
                 t.ctx.str(71) + QStringLiteral("UX51820"));
    }

    // hasFocus is true only inside the active window, so the test waits for exposure and activates
    // the window before typing.
    void dotKeyMovesToTheNextBox() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::TFBootTCP w(t.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        child<QLineEdit>(w, "E_IP1")->setFocus();
        child<QLineEdit>(w, "E_IP1")->clear();
        QTest::keyClicks(child<QLineEdit>(w, "E_IP1"), QStringLiteral("10"));
        // The "." in the first box is swallowed, and focus moves on to E_IP2.
        QTest::keyClick(child<QLineEdit>(w, "E_IP1"), Qt::Key_Period, Qt::NoModifier);
        QCOMPARE(child<QLineEdit>(w, "E_IP1")->text(), QStringLiteral("10"));
        QVERIFY(child<QLineEdit>(w, "E_IP2")->hasFocus());
        child<QLineEdit>(w, "E_IP3")->setEnabled(false);
        QTest::keyClick(child<QLineEdit>(w, "E_IP2"), Qt::Key_Period, Qt::NoModifier);
        QVERIFY(child<QLineEdit>(w, "E_IP2")
                    ->hasFocus()); // the next box cannot take the focus: the "." is dropped all the same
        QVERIFY(!child<QLineEdit>(w, "E_IP2")->text().contains(QLatin1Char('.')));
        child<QLineEdit>(w, "E_IP4")->clear();
        // E_IP4 has no next box, so the dot is typed as text and "7.5" keeps it.
        QTest::keyClicks(child<QLineEdit>(w, "E_IP4"), QStringLiteral("7.5"));
        QCOMPARE(child<QLineEdit>(w, "E_IP4")->text(), QStringLiteral("7.5"));
    }

    void pingResultsAndNext() {
        // entry is the string entry expected in LPing and colour its text colour. "answers early
        // then stops" shows that one Data reply followed by NoData still reads as not found.
        struct Case {
            const char* name;
            QStringList octets;
            std::deque<uc::device::EchoReply> answers;
            uc::device::EchoReply fallback;
            int entry;
            QColor colour;
        };
        // "found" uses a leading blank and a zero-padded octet, which still ping and are saved as
        // typed. "a name" puts a host name in the boxes with an empty fourth box and gets the same
        // entry 84 in red as an Error reply.
        const Case cases[] = {
            {"found",
             {QStringLiteral(" 127"), QStringLiteral("000"), QStringLiteral("0"), QStringLiteral("1")},
             {},
             uc::device::EchoReply::Data,
             82,
             QColor(0, 128, 0)},
            {"not found",
             {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9")},
             {},
             uc::device::EchoReply::NoData,
             83,
             QColor(255, 0, 0)},
            {"answers early then stops",
             {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9")},
             {uc::device::EchoReply::Data},
             uc::device::EchoReply::NoData,
             83,
             QColor(255, 0, 0)},
            {"a name",
             {QStringLiteral("host"), QStringLiteral("example"), QStringLiteral("com"), QString()},
             {},
             uc::device::EchoReply::Data,
             84,
             QColor(255, 0, 0)},
            {"echo not allowed",
             {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9")},
             {},
             uc::device::EchoReply::Error,
             84,
             QColor(255, 0, 0)},
        };
        // Each case gets a fresh workspace, context and window so nothing carries over. The
        // address is cleared so the only one in play is what setAddress writes after show.
        for (const Case& c : cases) {
            uc::test::TempDir ws;
            uc::test::TestContext t(ws.path());
            t.state.Last_IP_Address.clear();
            t.icmp.answers = c.answers;
            t.icmp.fallback = c.fallback;
            uc::ui::TFBootTCP w(t.ctx);
            w.show();
            setAddress(w, c.octets);
            child<QPushButton>(w, "Btn_Ping")->click();
            QVERIFY2(child<QLabel>(w, "LPing")->text() == t.ctx.str(c.entry), c.name);
            QVERIFY2(child<QLabel>(w, "LPing")->palette().color(QPalette::WindowText) == c.colour, c.name);
            // The Ping button must be enabled again once the ping returns.
            QVERIFY2(child<QPushButton>(w, "Btn_Ping")->isEnabled(), c.name);
            child<QPushButton>(w, "Btn_Next")->click();
            if (c.entry == 82) {
                QVERIFY2(t.prompts.errors.isEmpty(), c.name);
                QVERIFY2(w.optionsPageShown(), c.name);
                QVERIFY2(child<QPushButton>(w, "Btn_Update")->isVisible() &&
                             !child<QPushButton>(w, "Btn_Cancel")->isVisible(),
                         c.name);
                QCOMPARE(QString::fromStdString(t.state.Last_IP_Address), QStringLiteral(" 127.000.0.1"));
            } else {
                QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(85)});
                QVERIFY2(!w.optionsPageShown(), c.name);
                QVERIFY2(t.state.Last_IP_Address.empty(), c.name);
            }
        }
    }

    // Uses a real ProcessLauncher and SteadyClock; the other services stay fake. The script writes
    // its working folder to ran.txt and copies the job it found.
    void executeRunsTheToolWithItsJobBesideIt() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        // A stand-in update tool: records that it ran, in which folder, and with which job.
        const fs::path tool = ws / "Ethernet_Update.exe";
        uc::test::writeFile(tool,
                            "#!/bin/sh\nsleep 0.2\npwd > ran.txt\ncp Ethernet_Update.xml job_seen.xml\n");
        // owner_all gives the owner execute permission, which the launcher needs to run the
        // script.
        fs::permissions(tool, fs::perms::owner_all);
        uc::ui::ProcessLauncher launcher;
        uc::ui::SteadyClock clock;
        t.icmp.fallback = uc::device::EchoReply::Data;
        uc::ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, launcher, t.http, clock, t.icmp);
        uc::ui::TFBootTCP w(ctx);
        // Bounds how long the window waits for the tool; 0.2 s of sleep fits well inside 20 s.
        w.setToolWaitLimit(20s);
        t.state.Last_IP_Address = "127.0.0.1";
        w.show();
        child<QPushButton>(w, "Btn_Ping")->click();
        child<QPushButton>(w, "Btn_Next")->click();
        QVERIFY(w.optionsPageShown());
        // Unchecking this must show up as Ope_Read_Back 0 in the first operation of the job.
        child<QCheckBox>(w, "CB_Read_Firm")->setChecked(false);

        bool waitShown = false;
        // Fires 50 ms in, while the script still sleeps. The lambda can run before click() returns
        // only if the window keeps an event loop going during the wait, with L_Wait shown and
        // Update disabled.
        QTimer::singleShot(50, &w, [&] {
            waitShown =
                child<QLabel>(w, "L_Wait")->isVisible() && !child<QPushButton>(w, "Btn_Update")->isEnabled();
        });
        child<QPushButton>(w, "Btn_Update")->click();
        QVERIFY(waitShown);
        // Once the tool exits, the wait label is hidden and the window stays on the options page.
        QVERIFY(!child<QLabel>(w, "L_Wait")->isVisible());
        QVERIFY(t.prompts.errors.isEmpty());
        QVERIFY(w.optionsPageShown());

        QVERIFY(fs::exists(ws / "ran.txt"));
        // The last character, the newline pwd writes, is cut off. The rest is compared with the
        // canonical workspace path, so this proves the tool ran in the workspace.
        QCOMPARE(
            fs::path(
                uc::test::readFile(ws / "ran.txt").substr(0, uc::test::readFile(ws / "ran.txt").size() - 1)),
            fs::canonical(ws.path()));
        // The copy the tool made equals the file left afterwards, so the job was complete before
        // the tool started and unchanged after.
        QCOMPARE(uc::test::readFile(ws / "job_seen.xml"), uc::test::readFile(ws / "Ethernet_Update.xml"));
        pugi::xml_document job;
        QVERIFY(uc::platform::loadXmlFile(ws / "job_seen.xml", job).ok);
        const pugi::xml_node root = uc::platform::documentRoot(job);
        QCOMPARE(QString::fromUtf8(root.child_value("IP_Address_Dev")), QStringLiteral("127.0.0.1"));
        const pugi::xml_node firmware = root.child("Operations").first_child();
        QCOMPARE(QString::fromUtf8(firmware.child_value("Ope_Read_Back")), QStringLiteral("0"));
        // The last operation names bin/bank.bin under the active project's folder.
        QCOMPARE(fs::path(root.child("Operations").last_child().child_value("Ope_FileName")),
                 t.state.Project_Path / "bin" / "bank.bin");
    }

    void jobWriteFailureShowsAnErrorAndStartsNoTool() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        // A directory at the job path makes the job write fail.
        fs::create_directory(ws / "Ethernet_Update.xml"); // a folder where the job file goes
        t.icmp.fallback = uc::device::EchoReply::Data;
        uc::ui::TFBootTCP w(t.ctx);
        w.show();
        child<QPushButton>(w, "Btn_Ping")->click();
        child<QPushButton>(w, "Btn_Next")->click();
        child<QPushButton>(w, "Btn_Update")->click();
        QCOMPARE(t.prompts.errors.size(), 1);
        QVERIFY(t.prompts.errors[0].startsWith(t.ctx.str(1160)));
        // The fake launcher recorded no start, so a failed write stops the update before the tool.
        QVERIFY(t.launcher.started.isEmpty());
    }

    void reopeningStartsOnTheAddressPageWithTheChoicesKept() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        t.icmp.fallback = uc::device::EchoReply::Data;
        uc::ui::TFBootTCP w(t.ctx);
        w.show();
        child<QPushButton>(w, "Btn_Ping")->click();
        child<QPushButton>(w, "Btn_Next")->click();
        child<QCheckBox>(w, "CB_Conf")->setChecked(false);
        child<QCheckBox>(w, "CB_Read_Firm")->setChecked(false);
        child<QPushButton>(w, "Btn_Update")->click();
        // With no tool in the workspace and no Installed_Update_Tool set, the workspace path is
        // still the one started.
        QCOMPARE(t.launcher.started,
                 QStringList{QString::fromStdString((ws / "Ethernet_Update.exe").string())});
        // Hiding and showing again resets the page and the ping text but keeps every checkbox as
        // the user left it; CB_Firmware and CB_Read_Conf were never touched and stay checked.
        w.hide();
        w.show();
        QVERIFY(!w.optionsPageShown());
        QVERIFY(child<QLabel>(w, "LPing")->text().isEmpty());
        QVERIFY(!child<QCheckBox>(w, "CB_Conf")->isChecked() &&
                !child<QCheckBox>(w, "CB_Read_Firm")->isChecked());
        QVERIFY(child<QCheckBox>(w, "CB_Firmware")->isChecked() &&
                child<QCheckBox>(w, "CB_Read_Conf")->isChecked());
        child<QPushButton>(w, "Btn_Next")->click(); // the earlier ping run does not count for this showing
        QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(85)});
    }

    void installedToolRunsInTheWorkspaceUnlessTheWorkspaceHasItsOwn() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        // The path need not exist, because the fake launcher only records it.
        t.state.Installed_Update_Tool = ws / "prefix" / "lib" / "uc51820" / "Ethernet_Update.exe";
        t.icmp.fallback = uc::device::EchoReply::Data;
        uc::ui::TFBootTCP w(t.ctx);
        w.show();
        child<QPushButton>(w, "Btn_Ping")->click();
        child<QPushButton>(w, "Btn_Next")->click();
        // No workspace tool exists yet, so the installed one is started. The empty file written
        // next makes the second click start the workspace copy instead.
        child<QPushButton>(w, "Btn_Update")->click();
        uc::test::writeFile(ws / "Ethernet_Update.exe", "");
        child<QPushButton>(w, "Btn_Update")->click();
        const QString workspace = QString::fromStdString(ws.path().string());
        QCOMPARE(t.launcher.started,
                 (QStringList{QString::fromStdString(t.state.Installed_Update_Tool.string()),
                              QString::fromStdString((ws / "Ethernet_Update.exe").string())}));
        // Both tools run with the workspace as their working folder, where the job file is
        // written.
        QCOMPARE(t.launcher.workingFolders, (QStringList{workspace, workspace}));
        QVERIFY(fs::exists(ws / "Ethernet_Update.xml"));
    }

    void pingsTheLoopbackForReal() {
        // Skips when neither a datagram nor a raw ICMP socket can be opened, for example without
        // privileges or a ping group range that covers the user.
        if (!uc::device::IcmpEchoSocket::open())
            QSKIP("This system allows neither a datagram nor a raw ICMP socket (sysctl "
                  "net.ipv4.ping_group_range)");
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::SteadyClock clock;
        uc::ui::SocketIcmpEcho icmp; // the system's ICMP socket
        // Only the clock and the ICMP socket are real; the other services come from the fake
        // context.
        uc::ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, t.launcher, t.http, clock, icmp);
        t.state.Last_IP_Address = "127.0.0.1";
        uc::ui::TFBootTCP w(ctx);
        w.show();
        child<QPushButton>(w, "Btn_Ping")->click();
        // Loopback answers, so the label shows the found entry 82 and Next then passes.
        QCOMPARE(uc::test::plain(child<QLabel>(w, "LPing")->text()), ctx.str(82));
        child<QPushButton>(w, "Btn_Next")->click();
        QVERIFY(w.optionsPageShown());
    }

    void languageChangeReachesEveryText() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::TFBootTCP w(t.ctx);
        // Changes entries after construction; Set_Lang must read them again, with no show needed.
        // plain strips the "&" accelerator before comparing.
        t.strings.set(81, "Aggiorna");
        t.strings.set(70, "Titolo");
        w.Set_Lang();
        QCOMPARE(uc::test::plain(child<QPushButton>(w, "Btn_Update")->text()), QStringLiteral("Aggiorna"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Titolo"));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(BootTcpWindowTest)
#include "boot_tcp_window_test.moc"
