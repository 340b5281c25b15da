// The update tool's exit status is the update's result: the update window says how it came out.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "ui/app/start_program.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/platform/qt_services.hpp"

namespace fs = std::filesystem;
using namespace uc;
using test::child;

namespace {

// One outcome of the update tool. The first fields set how the fake launcher behaves: whether it
// can start, whether it never ends, and its exit code, where nullopt means it ended without one.
// The last three fields say what the window must show.
struct ToolEnd {
    const char* name;
    bool canStart;
    bool runsForever;
    std::optional<int> exitCode;
    // What the window says: an information or an error, and how it begins and what it holds.
    bool information;
    // The string-table entry the message must begin with. An empty holds always matches, because
    // every string contains the empty string.
    int entry;
    const char* holds;
};

// Five outcomes. A tool that cannot start must name Ethernet_Update.exe, a nonzero exit code must
// appear in the message, and a tool still running at the wait limit counts as an information
// rather than an error.
const ToolEnd Ends[] = {
    {"success", true, false, 0, true, 1352, ""},
    {"failure with its exit code", true, false, 3, false, 1353, "3"},
    {"crash", true, false, std::nullopt, false, 1355, ""},
    {"tool missing", false, false, 0, false, 1356, "Ethernet_Update.exe"},
    {"still running at the limit", true, true, 0, true, 1357, ""},
};

} // namespace

class UpdateResultTest : public QObject {
    Q_OBJECT
private slots:
    // One data row per Ends element, named after its name field; the test receives its index.
    void theWindowSaysHowTheUpdateCameOut_data() {
        QTest::addColumn<int>("end");
        for (int i = 0; i < static_cast<int>(std::size(Ends)); ++i)
            QTest::addRow("%s", Ends[i].name) << i;
    }
    void theWindowSaysHowTheUpdateCameOut() {
        QFETCH(int, end);
        const ToolEnd& e = Ends[end];
        test::TempDir ws;
        test::TestContext t(ws.path());
        t.activateProject("Plant");
        t.icmp.fallback = device::EchoReply::Data;
        t.launcher.canStart = e.canStart;
        t.launcher.runsForever = e.runsForever;
        t.launcher.exitCode = e.exitCode;
        ui::TFBootTCP w(t.ctx);
        // The 50 ms limit makes the never-ending case reach its limit quickly.
        w.setToolWaitLimit(std::chrono::milliseconds(50));
        w.show();
        child<QPushButton>(w, "Btn_Ping")->click();
        child<QPushButton>(w, "Btn_Next")->click();
        child<QPushButton>(w, "Btn_Update")->click();

        // Exactly one message is shown for every outcome, and the infos count tells whether it was
        // an information or an error.
        QCOMPARE(t.prompts.shown.size(), 1);
        const QString said = t.prompts.shown.first();
        QCOMPARE(t.prompts.infos.size(), e.information ? 1 : 0);
        QVERIFY2(said.startsWith(t.ctx.str(e.entry)), qPrintable(said));
        QVERIFY2(said.contains(QString::fromLatin1(e.holds)), qPrintable(said));
        // The window stays on the options page, ready to run the update again.
        QVERIFY(w.optionsPageShown());
        QVERIFY(child<QPushButton>(w, "Btn_Update")->isEnabled());
    }

    // A real program's exit status reaches the caller of Start_Program.
    void startProgramReportsTheExitStatus_data() {
        // Each body is the text of a shell script. kill -9 $$ kills the shell itself, so there is
        // no exit code (marked by -1), and sleep 2 outlasts the 200 ms limit given to that row.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("code");
        QTest::addRow("exit 0") << QStringLiteral("exit 0") << true << 0;
        QTest::addRow("exit 3") << QStringLiteral("exit 3") << true << 3;
        QTest::addRow("killed") << QStringLiteral("kill -9 $$") << true << -1;
        QTest::addRow("still running") << QStringLiteral("sleep 2") << false << 0;
    }
    void startProgramReportsTheExitStatus() {
        QFETCH(QString, body);
        QFETCH(bool, ended);
        QFETCH(int, code);
        test::TempDir dir;
        test::TestContext t(dir.path());
        // A real launcher and clock replace the fakes, so Start_Program runs an actual process;
        // the other services still come from TestContext.
        ui::ProcessLauncher launcher;
        ui::SteadyClock clock;
        ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, launcher, t.http, clock, t.icmp);
        const fs::path p = dir / "tool.sh";
        test::writeFile(p, "#!/bin/sh\n" + body.toStdString() + "\n");
        // Setting owner_all replaces the file's permissions, making the script executable by its
        // owner.
        fs::permissions(p, fs::perms::owner_all);
        const ui::ProgramRun run = ui::Start_Program(ctx, QString::fromStdString(p.string()), QString(), true,
                                                     std::chrono::milliseconds(ended ? 20000 : 200));
        QCOMPARE(run.outcome, ended ? ui::ProgramRun::Outcome::Ended : ui::ProgramRun::Outcome::StillRunning);
        // The -1 row has no exit code at all, so the expected value is nullopt rather than -1.
        if (ended)
            QCOMPARE(run.exitCode, code < 0 ? std::nullopt : std::optional<int>(code));
        // A run succeeds only when the program ended with exit code 0; a run still going at the
        // limit does not.
        QCOMPARE(run.succeeded(), ended && code == 0);
        QVERIFY(t.prompts.shown.isEmpty()); // the caller says what it means
    }
};

QTEST_MAIN(UpdateResultTest)
#include "update_result_test.moc"
