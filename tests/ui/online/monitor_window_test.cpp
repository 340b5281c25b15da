// The monitor against the simulated converter on loopback: values appear, a SET round-trips through
// the simulated IO controller's echo, traps are listed, a wrong pass phrase shows its reason, and
// the window keeps processing events while a poll waits on a silent address.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <csignal>
#include <thread>

#include "core/image/image_compiler.hpp"
#include "core/image/image_layout.hpp"
#include "fake_services.hpp"
#include "spawn.hpp"
#include "temp_dir.hpp"
#include "ui/online/monitor_model.hpp"
#include "ui/online/monitor_window.hpp"

using namespace uc;
namespace fs = std::filesystem;

// The cases share one project, one simulator process and one monitor window, run in declaration
// order; each points the window at the simulator again, and a changed project is only seen after
// the window is shown again.
class MonitorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void valuesAppearAndSetRoundTrips();
    void trapsAreListedAndABusyPortIsNamed();
    void wrongPassPhraseShowsItsReason();
    void windowStaysResponsiveWhileAPollWaits();

private:
    void useProject(const std::string& parGen);
    ui::TFMonitor& window();

    test::TempDir m_dir;
    std::unique_ptr<test::TestContext> m_t;
    std::unique_ptr<ui::TFMonitor> m_window;
    // -1 until the simulator has started; cleanup signals it only when the value is positive.
    pid_t m_sim = -1;
};

namespace {

constexpr const char* Address = "127.0.0.87";
constexpr int Snmp_Port = 16181;
constexpr int Trap_Port = 16182;

// Two read rows, level (position 0, 16 bits) and feedback (position 16, 32 bits), and one write
// row, setpoint, at the same position as feedback, so a SET echoed by the simulated IO controller
// shows up in feedback. Both read rows send traps on change.
const std::string Trap_Xml =
    "<?xml version=\"1.0\"?>\n<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" "
    "On_Timer=\"N\" "
    "Time=\"\" Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"level\" IP_Address=\"127.0.0.87\" "
    "Conversion=\"None\" Mnemonic=\"\" />"
    "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" "
    "On_Timer=\"N\" "
    "Time=\"\" Position=\"16\" Bit=\"0\" NumBits=\"32\" Description=\"feedback\" IP_Address=\"127.0.0.87\" "
    "Conversion=\"None\" Mnemonic=\"\" />"
    "</SNMP_Trap_Read><SNMP_Trap_Write>"
    "<row Enable=\"Y\" Community_Name=\"private\" Type=\"Int\" Position=\"16\" Bit=\"0\" NumBits=\"32\" "
    "Description=\"setpoint\" Conversion=\"None\" Mnemonic=\"\" />"
    "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.200-->\n";

std::string parGen(const char* authPassPhrase) {
    return std::string("<?xml version=\"1.0\"?>\n<Par_Gen><SNMP_IP1>10</SNMP_IP1><SNMP_IP2>1</SNMP_IP2>"
                       "<SNMP_IP3>2</SNMP_IP3><SNMP_IP4>30</SNMP_IP4>"
                       "<SNMP_Name_of_Station>plantsnmp</SNMP_Name_of_Station>"
                       "<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>1</"
                       "SNMP_VERSION3>"
                       "<SNMP_VER3_USER>operator</SNMP_VER3_USER>"
                       "<SNMP_VER3_SECURITY_LEVEL>Auth NoPriv</SNMP_VER3_SECURITY_LEVEL>"
                       "<SNMP_VER3_AUTHORITY>") +
           authPassPhrase +
           "</SNMP_VER3_AUTHORITY><SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE></Par_Gen>\n";
}

const char* Right_Pass = "authsecret1";

// qFatal aborts the whole test run, not only the current case.
template <typename W> W* child(QWidget& w, const char* name) {
    W* found = w.findChild<W*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// -1 when no row has that name; callers pass the result on unchecked.
int rowOf(ui::MonitorModel* model, const char* name) {
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->object(r)->object.name == name)
            return r;
    return -1;
}

} // namespace

void MonitorWindowTest::initTestCase() {
    m_t = std::make_unique<test::TestContext>(m_dir.path());
    m_t->activateProject("Plant");
    useProject(parGen(Right_Pass));
    // The converter's flash holds the project's image, as after an update.
    const image::CompileResult compiled = image::compileProject(m_t->state.Project_Path);
    QVERIFY(compiled.ok());
    // A flash of 0x80000 bytes of 0xFF with the image at 0x68000; replacing Image_Size bytes keeps
    // its length as long as the serialized image has that size.
    std::string flash(0x80000, '\xFF');
    flash.replace(0x68000, image::Image_Size, image::serializeImage(*compiled.image));
    test::writeFile(m_dir / "flash.bin", flash);
    m_sim = test::spawn({(test::binDir() / "uc51820-sim").string(), "--address", Address, "--flash",
                         (m_dir / "flash.bin").string(), "--snmp-port", std::to_string(Snmp_Port),
                         "--trap-port", std::to_string(Trap_Port), "--plc-echo"},
                        m_dir / "sim.log");
    QVERIFY(m_sim > 0);
    // Up to 500 waits of 10 ms, five seconds in all, for the simulator to report its agent in its
    // log.
    for (int i = 0; i < 500 && test::readFile(m_dir / "sim.log").find("SNMP agent on") == std::string::npos;
         ++i)
        QTest::qWait(10);
    // The simulator's log is the failure message, so a start failure shows its reason.
    QVERIFY2(test::readFile(m_dir / "sim.log").find("SNMP agent on") != std::string::npos,
             test::readFile(m_dir / "sim.log").c_str());
}

void MonitorWindowTest::cleanupTestCase() {
    // The window goes first, while the simulator still runs; waitExit then reaps the process.
    m_window.reset();
    if (m_sim > 0) {
        ::kill(m_sim, SIGTERM);
        test::waitExit(m_sim);
    }
}

void MonitorWindowTest::useProject(const std::string& parGenXml) {
    // Only files are written; the window reads them again when it is shown next.
    test::writeFile(m_t->state.Project_Path / "ParGen.xml", parGenXml);
    test::writeFile(m_t->state.Project_Path / "SNMP_Trap.xml", Trap_Xml);
}

// Built once and shared by every case; the fixed size keeps the optional screenshot the same from
// run to run.
ui::TFMonitor& MonitorWindowTest::window() {
    if (!m_window) {
        m_window = std::make_unique<ui::TFMonitor>(m_t->ctx);
        m_window->resize(960, 560);
    }
    return *m_window;
}

void MonitorWindowTest::valuesAppearAndSetRoundTrips() {
    ui::TFMonitor& w = window();
    w.show();
    QCOMPARE(child<QLineEdit>(w, "E_Address")->text(), QStringLiteral("10.1.2.30")); // the project's address
    child<QLineEdit>(w, "E_Address")->setText(QString::fromLatin1(Address));
    child<QSpinBox>(w, "SE_Port")->setValue(Snmp_Port);
    QCOMPARE(child<QComboBox>(w, "CB_Version")->currentText(), QStringLiteral("SNMPv2c"));
    ui::MonitorModel* model = w.model();
    // Three rows: the two read rows and the write row.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->data(model->index(0, ui::MonitorModel::Oid), Qt::DisplayRole).toString(),
             QStringLiteral(".1.3.6.1.4.1.32473.1.1.1.4.9.1.0"));

    QSignalSpy polled(&w, &ui::TFMonitor::polled);
    w.startPolling();
    QVERIFY(polled.wait(5000));
    const int level = rowOf(model, "level");
    QCOMPARE(model->value(level), QStringLiteral("0"));
    QVERIFY(
        !model->data(model->index(level, ui::MonitorModel::Updated), Qt::DisplayRole).toString().isEmpty());
    QCOMPARE(model->error(level), QString());

    // A value that does not fit the row is refused before anything is sent.
    const int setpoint = rowOf(model, "setpoint");
    child<QTableView>(w, "TV_Objects")->selectRow(setpoint);
    // 4294967296 is one past the largest unsigned 32-bit value, outside the signed range the
    // status names, so setSelected returns false without sending.
    child<QLineEdit>(w, "E_Value")->setText(QStringLiteral("4294967296"));
    QVERIFY(!w.setSelected());
    QVERIFY(
        child<QLabel>(w, "L_Status")->text().contains(QStringLiteral("between -2147483648 and 2147483647")));

    QSignalSpy set(&w, &ui::TFMonitor::setDone);
    child<QLineEdit>(w, "E_Value")->setText(QStringLiteral("-77"));
    QVERIFY(w.setSelected());
    QVERIFY(set.wait(5000));
    QCOMPARE(model->value(setpoint), QStringLiteral("-77"));
    // The echo puts it into the read array, where the next poll finds it.
    const int feedback = rowOf(model, "feedback");
    // The echo reaches feedback only after a later poll, so up to ten polls are awaited.
    for (int i = 0; i < 10 && model->value(feedback) != QStringLiteral("-77"); ++i)
        QVERIFY(polled.wait(5000));
    QCOMPARE(model->value(feedback), QStringLiteral("-77"));

    // A read row cannot be set.
    child<QTableView>(w, "TV_Objects")->selectRow(level);
    QVERIFY(!w.setSelected());
}

void MonitorWindowTest::trapsAreListedAndABusyPortIsNamed() {
    ui::TFMonitor& w = window();
    w.show();
    child<QLineEdit>(w, "E_Address")->setText(QString::fromLatin1(Address));
    child<QSpinBox>(w, "SE_Port")->setValue(Snmp_Port);
    child<QSpinBox>(w, "SE_Trap_Port")->setValue(Trap_Port);
    QVERIFY(w.startTraps());
    QSignalSpy shown(&w, &ui::TFMonitor::trapShown);
    // A SET that the IO controller echoes changes a read row with On Change: its trap arrives.
    ui::MonitorModel* model = w.model();
    child<QTableView>(w, "TV_Objects")->selectRow(rowOf(model, "setpoint"));
    // 4660 written to setpoint is echoed into feedback, whose change sends the trap listed below.
    child<QLineEdit>(w, "E_Value")->setText(QStringLiteral("4660"));
    QSignalSpy set(&w, &ui::TFMonitor::setDone);
    QVERIFY(w.setSelected());
    QVERIFY(set.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 0, 5000); // it may arrive before the SET's answer
    const QString line = child<QListWidget>(w, "LW_Traps")->item(0)->text();
    QVERIFY2(line.contains(QStringLiteral("127.0.0.1")) || line.contains(QString::fromLatin1(Address)),
             qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("public  trapval2  feedback = 4660")), qPrintable(line));

    // Only when the variable is set: one poll is awaited, its result ignored, so the picture shows
    // values.
    if (const char* shots = std::getenv("UC51820_SHOT_DIR")) {
        QSignalSpy polled(&w, &ui::TFMonitor::polled);
        polled.wait(3000);
        w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/monitor.png"));
    }

    // A second receiver on the same port: the port is named and why it cannot be opened.
    ui::TFMonitor other(m_t->ctx);
    child<QSpinBox>(other, "SE_Trap_Port")->setValue(Trap_Port);
    QVERIFY(!other.startTraps());
    QVERIFY2(child<QLabel>(other, "L_Status")
                 ->text()
                 .startsWith(QStringLiteral("The trap port 16182 cannot be opened")),
             qPrintable(child<QLabel>(other, "L_Status")->text()));
    // Releases the trap port for the cases that follow.
    w.stopTraps();
}

void MonitorWindowTest::wrongPassPhraseShowsItsReason() {
    useProject(parGen("authsecret9")); // the converter still holds authsecret1
    ui::TFMonitor& w = window();
    // Hidden and shown again, the window reads the changed project.
    w.stopPolling();
    w.hide();
    w.show(); // reads the project again
    child<QLineEdit>(w, "E_Address")->setText(QString::fromLatin1(Address));
    child<QSpinBox>(w, "SE_Port")->setValue(Snmp_Port);
    QComboBox* version = child<QComboBox>(w, "CB_Version");
    // findText returns -1 if the entry is absent, which would clear the choice instead of
    // selecting SNMPv3.
    version->setCurrentIndex(version->findText(QStringLiteral("SNMPv3 (operator)")));
    QSignalSpy tested(&w, &ui::TFMonitor::tested);
    // The test tries each configured version and reports every result in the status line.
    w.runTest();
    QVERIFY(tested.wait(10000));
    const QString status = child<QLabel>(w, "L_Status")->text();
    QVERIFY2(status.contains(QStringLiteral("SNMPv2c community public: works")), qPrintable(status));
    QVERIFY2(
        status.contains(QStringLiteral("SNMPv3 user operator (authNoPriv): wrong digest (authentication pass "
                                       "phrase)")),
        qPrintable(status));
    QSignalSpy polled(&w, &ui::TFMonitor::polled);
    w.startPolling();
    QVERIFY(polled.wait(10000));
    QCOMPARE(w.model()->error(0), QStringLiteral("wrong digest (authentication pass phrase)"));
    w.stopPolling();

    // Corrected in the project, the pass phrase works at once: nothing of the wrong one is kept.
    useProject(parGen(Right_Pass));
    w.hide();
    w.show();
    child<QLineEdit>(w, "E_Address")->setText(QString::fromLatin1(Address));
    child<QSpinBox>(w, "SE_Port")->setValue(Snmp_Port);
    version->setCurrentIndex(version->findText(QStringLiteral("SNMPv3 (operator)")));
    w.startPolling();
    // Retried for up to ten seconds until row 0 has a value and no error.
    QTRY_VERIFY_WITH_TIMEOUT(w.model()->error(0).isEmpty() && !w.model()->value(0).isEmpty(), 10000);
    w.stopPolling();
}

void MonitorWindowTest::windowStaysResponsiveWhileAPollWaits() {
    ui::TFMonitor& w = window();
    w.hide();
    w.show();
    child<QLineEdit>(w, "E_Address")->setText(QStringLiteral("127.0.0.88")); // nobody answers there
    child<QSpinBox>(w, "SE_Port")->setValue(Snmp_Port);
    QSignalSpy polled(&w, &ui::TFMonitor::polled);
    w.startPolling();
    // startPolling returns while the request is still waiting, so the poll runs off the GUI
    // thread.
    QVERIFY(w.pollInFlight());
    // Events keep being processed while the worker waits for its time-out.
    bool timerRan = false;
    bool stillWaiting = false;
    // Runs after 100 ms only if the event loop is free; stillWaiting shows the poll had not ended
    // by then.
    QTimer::singleShot(100, &w, [&] {
        timerRan = true;
        stillWaiting = w.pollInFlight();
    });
    QTRY_VERIFY_WITH_TIMEOUT(timerRan, 1000);
    QVERIFY(stillWaiting);
    QVERIFY(polled.wait(10000));
    // The silent address ends the poll with a time-out, reported on row 0.
    QCOMPARE(w.model()->error(0), QStringLiteral("no answer (timeout)"));
    w.stopPolling();
}

QTEST_MAIN(MonitorWindowTest)
#include "monitor_window_test.moc"
