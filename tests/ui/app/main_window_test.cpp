/*
 * Qt Test cases for the main window TFTravioFirmWare, each built on a TestContext of fake services
 * rooted in its own TempDir workspace, so no test sees another's files or state. Most tests create
 * the window, act through a button, the timer slot or close, and then read the result back from
 * the fakes (prompts.errors, prompts.saveRequests, browser.opened, http.answer) or from the
 * Travio.xml the window writes in the workspace. The window's other dialogs are created lazily, so
 * several tests check when they appear: at the first paint, at an early click or at an explicit
 * ensureWindows call. The Start_Program tests swap in a real ProcessLauncher and SteadyClock
 * through RealContext and run small shell scripts. They check the wait limit, the working folder,
 * that input is blocked during the wait, and through /proc that ended children are reaped.
 */
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/app/settings.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/app/start_program.hpp"
#include "ui/platform/qt_services.hpp"
#include "widgets.hpp"

using namespace uc;
using test::child;
namespace fs = std::filesystem;

// Each private slot is one test case, which QTEST_MAIN runs in declaration order.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheStepRows();
    void projectStepsAreRefusedWithoutAnActiveProject();
    void rememberedProjectWhoseFolderIsGoneIsNotOpened();
    void activeProjectShowsItsName();
    void timerChecksAfterAMinuteThenEveryTwoHours();
    void optionsTimerRule();
    void waitsPauseTheUpdateTimer();
    void closingWritesTheSettings();
    void closingStillClosesWhenTheSettingsCannotBeWritten();
    void closingLeavesAnUnreadableSettingsFileWhoseCopyCannotBeKept();
    void makerLinkOpensTheHomePage();
    void otherWindowsFollowTheFirstPaintInTheirOrder();
    void aClickBeforeTheOtherWindowsExistWaitsForThem();
    void theFirstWindowBringsNoStyleSheet();
    void startProgramReturnsWhenTheProgramEnds();
    void startProgramStopsWaitingAtTheLimitAndTheProgramGoesOn();
    void startProgramIsSilentForAMissingProgram();
    void aProgramStillRunningOutlivesTheLaunchersOwner();
    void startProgramKeepsPaintingButTakesNoInput();
};

// The step rows sit 44 px apart from y = 128, so L_Step_1 is at 128 and L_Step_6 at 128 + 44 * 5 =
// 348. Btn_Open starts at 258 = 80 + 170 + 8, an 8 px gap after Btn_New. Shape1 lies 51 px below
// the top of Btn_CreateBin, at 383.
void MainWindowTest::layoutFollowsTheStepRows() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    QCOMPARE(w.size(), QSize(694, 484));
    QCOMPARE(child<QPushButton>(w, "Btn_New")->geometry(), QRect(80, 112, 170, 36));
    QCOMPARE(child<QPushButton>(w, "Btn_Open")->geometry(), QRect(258, 112, 170, 36));
    QCOMPARE(child<QPushButton>(w, "Btn_CreateBin")->geometry(), QRect(80, 332, 170, 36));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(child<QLabel>(w, ("L_Step_" + std::to_string(i + 1)).c_str())->y(), 128 + 44 * i);
    QCOMPARE(child<QFrame>(w, "Shape1")->y(), 332 + 51);
    QCOMPARE(w.windowTitle(), QStringLiteral("www.korvan.example - Travio UC51820 - PROFINET Slave / SNMP "));
    QCOMPARE(child<QLabel>(w, "L_SW_Code")->text(), QStringLiteral("UC51820"));
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("Btn_SNMP_MIB")));
    // isVisibleTo is used because the window is never shown here; the update link must start
    // hidden.
    QVERIFY(!child<QLabel>(w, "LL_Update")->isVisibleTo(&w));
    // The tooltip is compared with entry 12 of the fake string table rather than a literal, so it
    // follows the loaded language.
    QCOMPARE(child<QToolButton>(w, "Btn_Info")->toolTip(), t.ctx.str(12));
}

// Every step button goes through the one handler Btn_SNMP_MIB_Click, with the button passed as the
// sender. With no active project, each button must give exactly one error, request no save path
// and leave no modal dialog open.
void MainWindowTest::projectStepsAreRefusedWithoutAnActiveProject() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    for (QAbstractButton* b :
         {child<QAbstractButton>(w, "Btn_Prm_Gen"), child<QAbstractButton>(w, "Btn_SNMP_Trap"),
          child<QAbstractButton>(w, "Btn_PROFINET_XML"), child<QAbstractButton>(w, "Btn_SNMP_MIB"),
          child<QAbstractButton>(w, "Btn_CreateBin"), child<QAbstractButton>(w, "Btn_Check")}) {
        // The errors are cleared for each button, so every button must raise its own single error.
        t.prompts.errors.clear();
        w.Btn_SNMP_MIB_Click(b);
        QCOMPARE(t.prompts.errors, QStringList{QStringLiteral("Error! Project not Valid")});
        QVERIFY(t.prompts.saveRequests.empty());
        QVERIFY(!QApplication::activeModalWidget());
    }
    // A refused step must not create the bin folder under PROJECTS either.
    QVERIFY(!fs::exists(dir / "PROJECTS" / "bin"));
}

// The settings name a project whose folder does not exist. The window shows the no-project
// captions and refuses steps, but it keeps the name so that closing writes it back unchanged.
void MainWindowTest::rememberedProjectWhoseFolderIsGoneIsNotOpened() {
    test::TempDir dir;
    test::writeFile(dir / "Travio.xml",
                    "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    QCOMPARE(child<QLabel>(w, "L_Name_Conf")->text(), t.ctx.str(9));
    QCOMPARE(child<QLabel>(w, "L_Name_Conf_L2")->text(), t.ctx.str(10));
    w.Btn_SNMP_MIB_Click(child<QPushButton>(w, "Btn_Prm_Gen"));
    QCOMPARE(t.prompts.errors.size(), 1);
    // The name is written back at close.
    w.close();
    // A fresh AppState with only Workspace_Path set reads back what close wrote to Travio.xml.
    app::AppState back;
    back.Workspace_Path = dir.path();
    app::readSettings(back);
    QCOMPARE(back.Project_Name, std::string("Gone"));
}

// This time the remembered folder exists under PROJECTS, so the caption switches to entry 11 and
// the second line shows the name.
void MainWindowTest::activeProjectShowsItsName() {
    test::TempDir dir;
    fs::create_directories(dir / "PROJECTS" / "Plant 7");
    test::writeFile(dir / "Travio.xml",
                    "<Conf_Settings><lastproj><projectname>Plant 7</projectname></lastproj></Conf_Settings>");
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    QCOMPARE(child<QLabel>(w, "L_Name_Conf")->text(), t.ctx.str(11));
    QCOMPARE(child<QLabel>(w, "L_Name_Conf_L2")->text(), QStringLiteral("Plant 7"));
}

// With internet and update both enabled in the settings, the first check is due after 60000 ms
// (one minute). Every later check is due after 7200000 ms = 2 * 60 * 60 * 1000 (two hours).
void MainWindowTest::timerChecksAfterAMinuteThenEveryTwoHours() {
    test::TempDir dir;
    test::writeFile(dir / "Travio.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                                        "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    QVERIFY(child<QTimer>(w, "Timer_Update")->isActive());
    QCOMPARE(child<QTimer>(w, "Timer_Update")->interval(), 60000);

    // The fake HTTP service returns a version answer, after which the update link must show and
    // point at the download page.
    t.http.answer = QByteArray("VER. 1.201");
    // The slot is called directly, so the test does not wait a real minute.
    w.Timer_UpdateTimer();
    QVERIFY(child<QLabel>(w, "LL_Update")->isVisibleTo(&w));
    QVERIFY(child<QLabel>(w, "LL_Update")->text().contains(QStringLiteral("download.asp#UX51820")));
    QCOMPARE(child<QTimer>(w, "Timer_Update")->interval(), 7200000);
    QVERIFY(child<QTimer>(w, "Timer_Update")->isActive());

    // A later check that finds nothing hides the link again.
    t.http.answer = std::nullopt;
    // With no answer (nullopt), the link hides again while the two-hour interval stays.
    w.Timer_UpdateTimer();
    QVERIFY(!child<QLabel>(w, "LL_Update")->isVisibleTo(&w));
    QCOMPARE(child<QTimer>(w, "Timer_Update")->interval(), 7200000);
}

// applyTimerRule runs the timer only while both Enable_Internet and Enable_Update are true. When
// it starts the timer, it restarts at the one-minute first interval. The steps are: default off,
// internet alone still off, both on at 60000 ms, internet off stops it again.
void MainWindowTest::optionsTimerRule() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    QVERIFY(!child<QTimer>(w, "Timer_Update")->isActive());
    t.state.Enable_Internet = true;
    w.applyTimerRule();
    QVERIFY(!child<QTimer>(w, "Timer_Update")->isActive());
    t.state.Enable_Update = true;
    w.applyTimerRule();
    QVERIFY(child<QTimer>(w, "Timer_Update")->isActive());
    QCOMPARE(child<QTimer>(w, "Timer_Update")->interval(), 60000);
    t.state.Enable_Internet = false;
    w.applyTimerRule();
    QVERIFY(!child<QTimer>(w, "Timer_Update")->isActive());
}

void MainWindowTest::waitsPauseTheUpdateTimer() {
    test::TempDir dir;
    test::writeFile(dir / "Travio.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                                        "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    auto* timer = child<QTimer>(w, "Timer_Update");
    QVERIFY(timer->isActive());
    // The timer's state as each wait begins and ends, after the main window has acted on it.
    QList<bool> active;
    QObject::connect(&t.ctx.events, &ui::AppEvents::pauseTimersRequested, &w,
                     [&](bool) { active << timer->isActive(); });

    // runsForever keeps the fake program from ending, so Start_Program returns only at its 50 ms
    // limit. The timer must be stopped while the wait runs and running again after it, giving
    // {false, true}.
    t.launcher.runsForever = true;
    ui::Start_Program(t.ctx, QStringLiteral("tool"), QString(), false, std::chrono::milliseconds(50));
    QCOMPARE(active, (QList<bool>{false, true}));
    active.clear();
    w.ensureWindows(); // the other windows follow the first paint; this test reaches one at once
    // A version check from the options window pauses and resumes the timer in the same way as a
    // program wait.
    child<ui::TFSoftOptions>(w, "FSoftOptions")->Check_Version();
    QCOMPARE(active, (QList<bool>{false, true}));

    // A timer that was not running stays stopped after the wait.
    timer->stop();
    active.clear();
    ui::Start_Program(t.ctx, QStringLiteral("tool"), QString(), false, std::chrono::milliseconds(50));
    // A timer that was stopped before the wait reads {false, false}: the end of the wait does not
    // start it.
    QCOMPARE(active, (QList<bool>{false, false}));
}

// Closing through Btn_Close, routed through the shared click handler, must create Travio.xml where
// there was none, with no error.
void MainWindowTest::closingWritesTheSettings() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    QVERIFY(!fs::exists(dir / "Travio.xml"));
    w.Btn_SNMP_MIB_Click(child<QToolButton>(w, "Btn_Close"));
    QVERIFY(fs::exists(dir / "Travio.xml"));
    QVERIFY(t.prompts.errors.isEmpty());
}

// A folder named Travio.xml makes the write fail. Close must still return true and hide the
// window, and show exactly one error that names the file.
void MainWindowTest::closingStillClosesWhenTheSettingsCannotBeWritten() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    fs::create_directory(dir / "Travio.xml"); // a folder in the way
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(t.prompts.errors.first().contains(QStringLiteral("Travio.xml")));
}

// Travio.xml holds unfinished XML, and a folder blocks the .bad copy. Close still succeeds with
// one error that starts with entry 1105 and names Travio.xml.bad. The broken file is left byte for
// byte, and nothing is put inside the blocking folder.
void MainWindowTest::closingLeavesAnUnreadableSettingsFileWhoseCopyCannotBeKept() {
    test::TempDir dir;
    const std::string broken = "<Conf_Settings><lastlang>";
    test::writeFile(dir / "Travio.xml", broken);
    fs::create_directory(dir / "Travio.xml.bad"); // a folder in the way of the copy
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    QVERIFY(w.close());
    QCOMPARE(t.prompts.errors.size(), 1);
    const QString message = t.prompts.errors.first();
    // QVERIFY2 prints the actual message if the check fails.
    QVERIFY2(message.startsWith(t.ctx.str(1105)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Travio.xml.bad")), qPrintable(message));
    QCOMPARE(test::readFile(dir / "Travio.xml"), broken);
    QVERIFY(fs::is_empty(dir / "Travio.xml.bad"));
}

// A left click on the L_Korvan label must open exactly one address through the fake browser,
// carrying the software code as its query.
void MainWindowTest::makerLinkOpensTheHomePage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    QTest::mouseClick(child<QLabel>(w, "L_Korvan"), Qt::LeftButton);
    QCOMPARE(t.browser.opened,
             QStringList{QStringLiteral("http://www.korvan.example/HOME/default.asp?frompg=UC51820")});
}

namespace {

// The main window's paints and whether the other windows existed at each.
class PaintWatch : public QObject {
public:
    // The watch filters the window's own events from construction on, so it sees even the first
    // paint.
    explicit PaintWatch(ui::TFTravioFirmWare& w) : m_w(w) { w.installEventFilter(this); }
    // One entry per paint of the window, in order: whether windowsCreated() was already true at
    // that paint.
    QList<bool> windowsAtPaint;

protected:
    // It returns false in every case, so each event, paints included, still reaches the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_w && event->type() == QEvent::Paint)
            windowsAtPaint << m_w.windowsCreated();
        return false;
    }

private:
    ui::TFTravioFirmWare& m_w;
};

// Only direct QDialog children are collected, in children() order, which is the order they were
// added to the window.
QStringList dialogNames(const QWidget& w) {
    QStringList names;
    for (const QObject* o : w.children())
        if (qobject_cast<const QDialog*>(o))
            names << o->objectName();
    return names;
}

} // namespace

// Nothing may be created before the window is shown, even when events are processed. After show,
// otherWindowsCreated must fire within 5 s, the first paint must have seen no windows yet, and the
// ten dialogs must exist in a fixed order.
void MainWindowTest::otherWindowsFollowTheFirstPaintInTheirOrder() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    QSignalSpy created(&w, &ui::TFTravioFirmWare::otherWindowsCreated);
    PaintWatch paints(w);
    QVERIFY(!w.windowsCreated());
    QVERIFY(dialogNames(w).isEmpty());
    // Events before the window is shown create nothing.
    QCoreApplication::processEvents();
    QVERIFY(!w.windowsCreated());

    w.show();
    // QSignalSpy::wait runs the event loop until the signal arrives or 5000 ms pass.
    QVERIFY(created.wait(5000));
    QVERIFY(!paints.windowsAtPaint.isEmpty());
    QCOMPARE(paints.windowsAtPaint.first(), false);
    QCOMPARE(dialogNames(w), (QStringList{QStringLiteral("FNew_Project"), QStringLiteral("FOpenConf"),
                                          QStringLiteral("FAbout"), QStringLiteral("FParGen"),
                                          QStringLiteral("FBootTCP"), QStringLiteral("FProfinetFileName"),
                                          QStringLiteral("FSoftOptions"), QStringLiteral("FSNMP_Trap_Access"),
                                          QStringLiteral("FFindings"), QStringLiteral("FMonitor")}));
    // Once, for the whole run: later paints and calls keep the same windows.
    auto* options = child<ui::TFSoftOptions>(w, "FSoftOptions");
    w.update();
    w.ensureWindows();
    QTest::qWait(20);
    QCOMPARE(created.count(), 1);
    // Comparing pointers shows that the options dialog was kept, not rebuilt, by the later paint
    // and the ensureWindows call.
    QCOMPARE(child<ui::TFSoftOptions>(w, "FSoftOptions"), options);
    QCOMPARE(dialogNames(w).size(), 10);
}

// One style sheet anywhere in the main window puts it under Qt's style sheet engine, whose set-up
// alone costs about as much as the rest of the window: its captions, rules and step buttons get their
// look from fonts, palettes and painting instead.
void MainWindowTest::theFirstWindowBringsNoStyleSheet() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // An application-wide sheet would put every widget under the style sheet engine, so it is
    // checked before each widget's own sheet.
    QVERIFY(qApp->styleSheet().isEmpty());
    QList<QWidget*> widgets = w.findChildren<QWidget*>();
    widgets << &w;
    for (const QWidget* widget : widgets) {
        QVERIFY2(widget->styleSheet().isEmpty(), qPrintable(widget->objectName()));
        // QStyleSheetStyle is the style Qt installs once a sheet applies to a widget, so this
        // check also catches sheets inherited from a parent.
        QVERIFY2(qstrcmp(widget->style()->metaObject()->className(), "QStyleSheetStyle") != 0,
                 qPrintable(widget->objectName()));
    }
    // The look the style sheets gave: grey captions, bold where they were, the step buttons' padding.
    QCOMPARE(child<QLabel>(w, "L_Step_1")->palette().color(QPalette::WindowText), QColor(110, 110, 110));
    QVERIFY(child<QLabel>(w, "L_Begin")->font().bold());
    QVERIFY(child<QLabel>(w, "L_Korvan")->font().underline());
    // The padding is read as a dynamic property named leftPadding on the button.
    QCOMPARE(child<QPushButton>(w, "Btn_New")->property("leftPadding").toInt(), 8);
}

// The click comes before the event loop has created the other windows, so the click handler must
// create them itself before opening About.
void MainWindowTest::aClickBeforeTheOtherWindowsExistWaitsForThem() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFTravioFirmWare w(t.ctx);
    w.show();
    QVERIFY(!w.windowsCreated());
    QString opened;
    // This zero-delay callback runs inside the modal loop that the click opens. It records which
    // dialog is modal and closes it, so that mouseClick can return.
    QTimer::singleShot(0, &w, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    // The click is handled before the event loop has turned once.
    QTest::mouseClick(child<QToolButton>(w, "Btn_Info"), Qt::LeftButton);
    QCOMPARE(opened, QStringLiteral("FAbout"));
    QVERIFY(w.windowsCreated());
    QCOMPARE(dialogNames(w).size(), 10);
}

namespace {

// Real processes, real time; short limits keep the tests quick.
struct RealContext {
    // ctx is declared after t, launcher and clock and is built from references to them, so these
    // members must be constructed before it. Only the launcher and clock are real; the rest stay
    // fakes.
    explicit RealContext(const fs::path& ws)
        : t(ws), ctx(t.state, t.strings, t.prompts, t.browser, launcher, t.http, clock, t.icmp) {}
    test::TestContext t;
    ui::ProcessLauncher launcher;
    ui::SteadyClock clock;
    ui::AppContext ctx;
};

// Children of this process that have ended but were not reaped.
int zombieChildren() {
    // Every /proc entry is tried. Entries that are not processes have no stat file, so getline
    // fails and they are skipped.
    int count = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // pid (comm) state ppid ...; comm may hold blanks, so read after the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        // After the last ')', the next two fields are the state and the parent pid. For example,
        // "123 (my prog) Z 456 ..." gives state "Z" and ppid "456", which counts if 456 is this
        // process.
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (state == "Z" && ppid == self)
            ++count;
    }
    return count;
}

// The script runs under /bin/sh with the given body as its only command line.
fs::path script(const test::TempDir& dir, const std::string& name, const std::string& body) {
    const fs::path p = dir / name;
    test::writeFile(p, "#!/bin/sh\n" + body + "\n");
    // owner_all replaces the whole mode with owner read, write and execute, which is enough to run
    // the script.
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

} // namespace

// The script writes pwd into ran.txt by a relative name. The file appearing in dir, holding dir's
// path, shows that the program ran in its own folder.
void MainWindowTest::startProgramReturnsWhenTheProgramEnds() {
    test::TempDir dir;
    RealContext r(dir.path());
    const fs::path p = script(dir, "quick.sh", "pwd > ran.txt");
    QElapsedTimer timer;
    timer.start();
    ui::Start_Program(r.ctx, QString::fromStdString(p.string()), QString(), false,
                      std::chrono::milliseconds(20000));
    // The call must return when the script ends, well before its 20 s limit.
    QVERIFY(timer.elapsed() < 20000);
    // The program ran in its own folder.
    QCOMPARE(QString::fromStdString(test::readFile(dir / "ran.txt")).trimmed(),
             QString::fromStdString(fs::canonical(dir.path()).string()));
}

// The script sleeps 1 s but the wait stops after 100 ms. Start_Program must return before
// finished.txt exists, the script must still finish later, and its ended process must then be
// reaped.
void MainWindowTest::startProgramStopsWaitingAtTheLimitAndTheProgramGoesOn() {
    test::TempDir dir;
    RealContext r(dir.path());
    const fs::path p = script(dir, "slow.sh", "sleep 1; touch finished.txt");
    ui::Start_Program(r.ctx, QString::fromStdString(p.string()), QString(), true,
                      std::chrono::milliseconds(100));
    QVERIFY(!fs::exists(dir / "finished.txt"));
    // QTRY polls the check until it holds, failing after 10000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir / "finished.txt"), 10000);
    // Once it has ended it is reaped: no zombie child stays behind.
    QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), 0, 10000);
}

// With no limit passed, a path that does not exist must return without showing any prompt.
void MainWindowTest::startProgramIsSilentForAMissingProgram() {
    test::TempDir dir;
    RealContext r(dir.path());
    ui::Start_Program(r.ctx, QString::fromStdString((dir / "missing.exe").string()), QString(), false);
    QVERIFY(r.t.prompts.shown.isEmpty());
}

// The launcher is parented to a QObject that is destroyed while the 1 s script still runs. The
// program must still finish and leave no zombie.
void MainWindowTest::aProgramStillRunningOutlivesTheLaunchersOwner() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    auto owner = std::make_unique<QObject>(); // stands for the application object at exit
    ui::ProcessLauncher launcher(owner.get());
    ui::SteadyClock clock;
    ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, launcher, t.http, clock, t.icmp);
    const fs::path p = script(dir, "slow.sh", "sleep 1; touch finished.txt");
    ui::Start_Program(ctx, QString::fromStdString(p.string()), QString(), false,
                      std::chrono::milliseconds(100));
    // The owner goes away right after the 100 ms wait, about 0.9 s before the script ends.
    owner.reset();
    QVERIFY(!fs::exists(dir / "finished.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir / "finished.txt"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), 0, 10000);
}

// A click injected 50 ms into a 0.5 s wait runs as a timer event, which shows that events are
// processed during the wait. The click itself must not reach the button, either during the wait or
// later.
void MainWindowTest::startProgramKeepsPaintingButTakesNoInput() {
    test::TempDir dir;
    RealContext r(dir.path());
    QPushButton button(QStringLiteral("second click"));
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);
    bool otherEventsRan = false;
    QTimer::singleShot(50, &button, [&] {
        otherEventsRan = true;
        // A click while the wait runs must not act, neither now nor afterwards.
        QTest::mouseClick(&button, Qt::LeftButton);
    });
    const fs::path p = script(dir, "wait.sh", "sleep 0.5");
    ui::Start_Program(r.ctx, QString::fromStdString(p.string()), QString(), false,
                      std::chrono::milliseconds(20000));
    // Events still queued when the wait ends are delivered here, so a click held back until the
    // end would be counted.
    QCoreApplication::processEvents();
    QVERIFY(otherEventsRan);
    QCOMPARE(clicks.count(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
