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
#include "ui/device/boot_tcp_window.hpp"
#include "ui/device/icmp_echo.hpp"
#include "ui/platform/qt_services.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// An echo client that answers from a script and takes simulated time on the context's clock.
class ScriptedEcho final : public uc::ui::IcmpEcho {
public:
    explicit ScriptedEcho(uc::test::FakeClock& clock) : m_clock(clock) {}
    uc::EchoReply echo(const uc::Ipv4Octets& to, const std::function<void()>&) override {
        hosts.push_back(to);
        const uc::EchoReply r = answers.empty() ? fallback : answers.front();
        if (!answers.empty()) answers.pop_front();
        m_clock.t += r == uc::EchoReply::Data ? 1ms : 400ms;
        return r;
    }
    std::deque<uc::EchoReply> answers;
    uc::EchoReply fallback = uc::EchoReply::NoData;
    std::vector<uc::Ipv4Octets> hosts;

private:
    uc::test::FakeClock& m_clock;
};

void setAddress(uc::ui::TFBootTCP& w, const QStringList& octets) {
    w.E_IP1->setText(octets[0]);
    w.E_IP2->setText(octets[1]);
    w.E_IP3->setText(octets[2]);
    w.E_IP4->setText(octets[3]);
}

QStringList boxes(const uc::ui::TFBootTCP& w) {
    return {w.E_IP1->text(), w.E_IP2->text(), w.E_IP3->text(), w.E_IP4->text()};
}

} // namespace

class BootTcpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showingFillsTheBoxesFromTheLastAddress_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("expected");
        const QStringList kept{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        QTest::newRow("blanks around dots") << QStringLiteral(" 10 . 0 .0. 7 ")
                                            << QStringList{QStringLiteral("10"), QStringLiteral("0"),
                                                           QStringLiteral("0"), QStringLiteral("7")};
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
        setAddress(w, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        t.state.Last_IP_Address = last.toStdString();
        w.show();
        QCOMPARE(boxes(w), expected);
        QVERIFY(!w.optionsPageShown());
        QVERIFY(w.LPing->text().isEmpty());
        QCOMPARE(w.L_IP_Address->text(), t.ctx.str(71) + QStringLiteral("UX51820"));
    }

    void dotKeyMovesToTheNextBox() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::TFBootTCP w(t.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.E_IP1->setFocus();
        w.E_IP1->clear();
        QTest::keyClicks(w.E_IP1, QStringLiteral("10"));
        QTest::keyClick(w.E_IP1, Qt::Key_Period, Qt::NoModifier);
        QCOMPARE(w.E_IP1->text(), QStringLiteral("10"));
        QVERIFY(w.E_IP2->hasFocus());
        w.E_IP3->setEnabled(false);
        QTest::keyClick(w.E_IP2, Qt::Key_Period, Qt::NoModifier);
        QVERIFY(w.E_IP2->hasFocus()); // the next box cannot take the focus: the "." is dropped all the same
        QVERIFY(!w.E_IP2->text().contains(QLatin1Char('.')));
        w.E_IP4->clear();
        QTest::keyClicks(w.E_IP4, QStringLiteral("7.5"));
        QCOMPARE(w.E_IP4->text(), QStringLiteral("7.5"));
    }

    void pingResultsAndNext() {
        struct Case {
            const char* name;
            QStringList octets;
            std::deque<uc::EchoReply> answers;
            uc::EchoReply fallback;
            int entry;
            QColor colour;
        };
        const Case cases[] = {
            {"found", {QStringLiteral(" 127"), QStringLiteral("000"), QStringLiteral("0"), QStringLiteral("1")},
             {}, uc::EchoReply::Data, 82, QColor(0, 128, 0)},
            {"not found", {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9")},
             {}, uc::EchoReply::NoData, 83, QColor(255, 0, 0)},
            {"answers early then stops",
             {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9")},
             {uc::EchoReply::Data}, uc::EchoReply::NoData, 83, QColor(255, 0, 0)},
            {"a name", {QStringLiteral("host"), QStringLiteral("example"), QStringLiteral("com"), QString()}, {},
             uc::EchoReply::Data, 84, QColor(255, 0, 0)},
            {"echo not allowed", {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9")},
             {}, uc::EchoReply::Error, 84, QColor(255, 0, 0)},
        };
        for (const Case& c : cases) {
            uc::test::TempDir ws;
            uc::test::TestContext t(ws.path());
            t.state.Last_IP_Address.clear();
            ScriptedEcho echo(t.clock);
            echo.answers = c.answers;
            echo.fallback = c.fallback;
            uc::ui::TFBootTCP w(t.ctx);
            w.setIcmpEcho(&echo);
            w.show();
            setAddress(w, c.octets);
            w.Btn_Ping->click();
            QVERIFY2(w.LPing->text() == t.ctx.str(c.entry), c.name);
            QVERIFY2(w.LPing->palette().color(QPalette::WindowText) == c.colour, c.name);
            QVERIFY2(w.Btn_Ping->isEnabled(), c.name);
            w.Btn_Next->click();
            if (c.entry == 82) {
                QVERIFY2(t.prompts.errors.isEmpty(), c.name);
                QVERIFY2(w.optionsPageShown(), c.name);
                QVERIFY2(w.Btn_Update->isVisible() && !w.Btn_Cancel->isVisible(), c.name);
                QCOMPARE(QString::fromStdString(t.state.Last_IP_Address), QStringLiteral(" 127.000.0.1"));
            } else {
                QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(85)});
                QVERIFY2(!w.optionsPageShown(), c.name);
                QVERIFY2(t.state.Last_IP_Address.empty(), c.name);
            }
        }
    }

    void executeRunsTheToolWithItsJobBesideIt() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        // A stand-in update tool: records that it ran, in which folder, and with which job.
        const fs::path tool = ws / "Ethernet_Update.exe";
        uc::test::writeFile(tool, "#!/bin/sh\nsleep 0.2\npwd > ran.txt\ncp Ethernet_Update.xml job_seen.xml\n");
        fs::permissions(tool, fs::perms::owner_all);
        uc::ui::ProcessLauncher launcher;
        uc::ui::SteadyClock clock;
        uc::ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, launcher, t.http, clock);
        ScriptedEcho echo(t.clock);
        echo.fallback = uc::EchoReply::Data;
        uc::ui::TFBootTCP w(ctx);
        w.setIcmpEcho(&echo);
        w.setToolWaitLimit(20s);
        t.state.Last_IP_Address = "127.0.0.1";
        w.show();
        w.Btn_Ping->click();
        w.Btn_Next->click();
        QVERIFY(w.optionsPageShown());
        w.CB_Read_Firm->setChecked(false);

        bool waitShown = false;
        QTimer::singleShot(50, &w, [&] { waitShown = w.L_Wait->isVisible() && !w.Btn_Update->isEnabled(); });
        w.Btn_Update->click();
        QVERIFY(waitShown);
        QVERIFY(!w.L_Wait->isVisible());
        QVERIFY(t.prompts.errors.isEmpty());
        QVERIFY(w.optionsPageShown());

        QVERIFY(fs::exists(ws / "ran.txt"));
        QCOMPARE(fs::path(uc::test::readFile(ws / "ran.txt").substr(0, uc::test::readFile(ws / "ran.txt").size() - 1)),
                 fs::canonical(ws.path()));
        QCOMPARE(uc::test::readFile(ws / "job_seen.xml"), uc::test::readFile(ws / "Ethernet_Update.xml"));
        pugi::xml_document job;
        QVERIFY(uc::loadXmlFile(ws / "job_seen.xml", job).ok);
        const pugi::xml_node root = uc::documentRoot(job);
        QCOMPARE(QString::fromUtf8(root.child_value("IP_Address_Dev")), QStringLiteral("127.0.0.1"));
        const pugi::xml_node firmware = root.child("Operations").first_child();
        QCOMPARE(QString::fromUtf8(firmware.child_value("Ope_Read_Back")), QStringLiteral("0"));
        QCOMPARE(fs::path(root.child("Operations").last_child().child_value("Ope_FileName")),
                 t.state.Project_Path / "bin" / "bank.bin");
    }

    void jobWriteFailureShowsAnErrorAndStartsNoTool() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        fs::create_directory(ws / "Ethernet_Update.xml"); // a folder where the job file goes
        ScriptedEcho echo(t.clock);
        echo.fallback = uc::EchoReply::Data;
        uc::ui::TFBootTCP w(t.ctx);
        w.setIcmpEcho(&echo);
        w.show();
        w.Btn_Ping->click();
        w.Btn_Next->click();
        w.Btn_Update->click();
        QCOMPARE(t.prompts.errors.size(), 1);
        QVERIFY(t.prompts.errors[0].startsWith(t.ctx.str(1160)));
        QVERIFY(t.launcher.started.isEmpty());
    }

    void reopeningStartsOnTheAddressPageWithTheChoicesKept() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        ScriptedEcho echo(t.clock);
        echo.fallback = uc::EchoReply::Data;
        uc::ui::TFBootTCP w(t.ctx);
        w.setIcmpEcho(&echo);
        w.show();
        w.Btn_Ping->click();
        w.Btn_Next->click();
        w.CB_Conf->setChecked(false);
        w.CB_Read_Firm->setChecked(false);
        w.Btn_Update->click();
        QCOMPARE(t.launcher.started, QStringList{QString::fromStdString((ws / "Ethernet_Update.exe").string())});
        w.hide();
        w.show();
        QVERIFY(!w.optionsPageShown());
        QVERIFY(w.LPing->text().isEmpty());
        QVERIFY(!w.CB_Conf->isChecked() && !w.CB_Read_Firm->isChecked());
        QVERIFY(w.CB_Firmware->isChecked() && w.CB_Read_Conf->isChecked());
        w.Btn_Next->click(); // the earlier ping run does not count for this showing
        QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(85)});
    }

    void installedToolRunsInTheWorkspaceUnlessTheWorkspaceHasItsOwn() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Plant");
        t.state.Installed_Update_Tool = ws / "prefix" / "lib" / "uc51820" / "Ethernet_Update.exe";
        ScriptedEcho echo(t.clock);
        echo.fallback = uc::EchoReply::Data;
        uc::ui::TFBootTCP w(t.ctx);
        w.setIcmpEcho(&echo);
        w.show();
        w.Btn_Ping->click();
        w.Btn_Next->click();
        w.Btn_Update->click();
        uc::test::writeFile(ws / "Ethernet_Update.exe", "");
        w.Btn_Update->click();
        const QString workspace = QString::fromStdString(ws.path().string());
        QCOMPARE(t.launcher.started, (QStringList{QString::fromStdString(t.state.Installed_Update_Tool.string()),
                                                  QString::fromStdString((ws / "Ethernet_Update.exe").string())}));
        QCOMPARE(t.launcher.workingFolders, (QStringList{workspace, workspace}));
        QVERIFY(fs::exists(ws / "Ethernet_Update.xml"));
    }

    void pingsTheLoopbackForReal() {
        if (!uc::IcmpEchoSocket::open())
            QSKIP("This system allows neither a datagram nor a raw ICMP socket (sysctl net.ipv4.ping_group_range)");
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::SteadyClock clock;
        uc::ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, t.launcher, t.http, clock);
        t.state.Last_IP_Address = "127.0.0.1";
        uc::ui::TFBootTCP w(ctx); // its own echo client: the system's ICMP socket
        w.show();
        w.Btn_Ping->click();
        QCOMPARE(w.LPing->text(), ctx.str(82));
        w.Btn_Next->click();
        QVERIFY(w.optionsPageShown());
    }

    void languageChangeReachesEveryText() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::TFBootTCP w(t.ctx);
        t.strings.set(81, "Aggiorna");
        t.strings.set(70, "Titolo");
        w.Set_Lang();
        QCOMPARE(w.Btn_Update->text(), QStringLiteral("Aggiorna"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Titolo"));
    }
};

QTEST_MAIN(BootTcpWindowTest)
#include "boot_tcp_window_test.moc"
