/*
 * Reads the configuration image from a converter simulator through the device window and checks
 * the comparison window that opens from that read. Each test creates a temporary workspace and a
 * TestContext, then activates the full project, with or without edits. Where a simulator is
 * needed, it starts one on its own loopback address. It then calls pingAndGoOn to reach the
 * options page before the read starts. The fake prompts record errors, infos, questions and save
 * requests, and supply queued save paths and yes/no answers, so the tests read the outcome back
 * instead of showing real dialogs.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "core/image/image_compiler.hpp"
#include "fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/device/device_compare_window.hpp"
#include "ui/device/difference_model.hpp"
#include "ui/device/import_project_dialog.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using uc::test::child;

namespace {

// The flash file is Flash_Size bytes, and the image is placed at offset Config_Bank inside it;
// every other byte stays 0xFF.
constexpr uint32_t Config_Bank = 0x68000;
constexpr uint32_t Flash_Size = 0x80000;

// The converter simulator on its own loopback address, its flash holding `image` in the
// configuration bank.
class Simulator {
public:
    // Writes the flash file, starts the simulator with that file and any extra options, and then
    // blocks. The loop ends only when the output contains "listening" or the process is no longer
    // running. If the program fails to start, the state is NotRunning at once and listening()
    // stays false, so the test's QVERIFY2 prints the log.
    Simulator(const fs::path& dir, const QString& address, const std::string& image,
              const QStringList& options = {}) {
        std::string flash(Flash_Size, '\xFF');
        // std::string::replace clamps the count to the bytes after Config_Bank, so an image longer
        // than the rest of the flash would lengthen the file rather than throw.
        flash.replace(Config_Bank, image.size(), image);
        uc::test::writeFile(dir / "flash.bin", flash);
        // Merging the channels puts error output into m_log too, so the "listening" check sees
        // either stream and failure messages show both.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QString::fromStdString((uc::test::binDir() / "uc51820-sim").string()),
                        QStringList{QStringLiteral("--address"), address, QStringLiteral("--flash"),
                                    QString::fromStdString((dir / "flash.bin").string())} +
                            options);
        while (m_process.state() != QProcess::NotRunning && !m_log.contains("listening")) {
            // Waits at most 100 ms per round, so a process that exits is noticed on the next state
            // check.
            m_process.waitForReadyRead(100);
            m_log += m_process.readAll();
        }
    }
    // Terminate first, then kill if it hasn't exited within 3 s, so the simulator never outlives
    // the test. Declared before the window in each test, it is destroyed after it.
    ~Simulator() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    bool listening() const { return m_log.contains("listening"); }
    // Adds output that arrived since construction, for QVERIFY2 failure messages.
    QByteArray log() { return m_log + m_process.readAll(); }

private:
    QProcess m_process;
    QByteArray m_log;
};

// The reference image: it is loaded into the simulator's flash, and it is the expected result of
// both Save image as and recompiling the imported project.
std::string fullImage() {
    return uc::test::readFile(uc::test::testDataDir() / "image_full" / "bank.bin");
}

// The full project as the active project; when asked, changed since: its SNMP system name, a read
// row's position and a write row switched off.
void activateFullProject(uc::test::TestContext& t, bool changed) {
    // Copies both project documents from the same test data as the image, so an unedited project
    // matches the device exactly.
    t.activateProject("Plant");
    for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
        fs::copy_file(uc::test::testDataDir() / "image_full" / doc, t.state.Project_Path / doc);
    if (!changed)
        return;
    // Replaces the first occurrence only. If the text is missing, find returns npos and replace
    // throws std::out_of_range, so a changed fixture fails loudly instead of silently producing no
    // difference.
    const auto edit = [&t](const char* doc, const std::string& from, const std::string& to) {
        std::string text = uc::test::readFile(t.state.Project_Path / doc);
        text.replace(text.find(from), from.size(), to);
        uc::test::writeFile(t.state.Project_Path / doc, text);
    };
    // The three edits give the four expected rows. The name changes, read row 3 moves from 1023 to
    // 42, and switching a write row off both shrinks the write table from 2 rows to 1 and leaves
    // write row 2 as none.
    edit("ParGen.xml", "<SNMP_Name_of_Station>pumpsnmp<", "<SNMP_Name_of_Station>hall 3<");
    edit("SNMP_Trap.xml", "Position=\"1023\"", "Position=\"42\"");
    edit("SNMP_Trap.xml", "<row Enable=\"Y\" Community_Name=\"private\" Type=\"String\"",
         "<row Enable=\"N\" Community_Name=\"private\" Type=\"String\"");
}

// The window on its options page after a ping the converter answered.
void pingAndGoOn(uc::test::TestContext& t, uc::ui::TFBootTCP& w, const QStringList& octets) {
    // Fills E_IP1 to E_IP4 from the four octets and answers pings through the fake ICMP service,
    // so the ping succeeds even where no simulator runs. The read button is checked hidden before
    // and visible and enabled after the options page appears.
    w.show();
    for (int i = 0; i < 4; ++i)
        child<QLineEdit>(w, ("E_IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
    t.icmp.fallback = uc::device::EchoReply::Data;
    QVERIFY(!child<QPushButton>(w, "Btn_Read_Device")->isVisible());
    w.Btn_Ping_Click();
    w.Btn_Next_Click();
    QVERIFY(w.optionsPageShown());
    QVERIFY(child<QPushButton>(w, "Btn_Read_Device")->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Read_Device")->isEnabled());
}

// The three display texts of one row: the field name, the device value and the project value, in
// the order of the expected triples.
QStringList modelRow(const QAbstractItemModel* m, int row) {
    return {m->index(row, 0).data().toString(), m->index(row, 1).data().toString(),
            m->index(row, 2).data().toString()};
}

} // namespace

class DeviceCompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Read from the simulator, compared with a project changed since: the one field, highlighted;
    // the image saved as read; a project made from it compiles to it.
    void readingAChangedProjectShowsTheDifference() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        activateFullProject(t, true);
        // Each test uses its own 127.0.15.x address, so simulators from different tests never
        // share an address.
        Simulator sim(ws.path(), QStringLiteral("127.0.15.1"), fullImage());
        QVERIFY2(sim.listening(), sim.log().constData());
        uc::ui::TFBootTCP w(t.ctx);
        pingAndGoOn(t, w,
                    {QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("1")});
        // The read completes within the click: the compare window is looked up right after it
        // returns, and any error prompt fails the test with its text.
        QTest::mouseClick(child<QPushButton>(w, "Btn_Read_Device"), Qt::LeftButton);
        QVERIFY2(t.prompts.errors.isEmpty(), qPrintable(t.prompts.errors.join(QLatin1Char('\n'))));
        auto* compare = w.findChild<uc::ui::DeviceCompareWindow*>();
        QVERIFY(compare);
        QVERIFY(compare->isVisible());
        // The summary is string-table entry 1330 followed by the count of differing fields, here
        // 4.
        QCOMPARE(child<QLabel>(*compare, "L_Summary")->text(), t.ctx.str(1330) + QStringLiteral("4"));
        const auto* view = child<QTableView>(*compare, "TV_Differences");
        QVERIFY(view->isVisible());
        QCOMPARE(view->model()->rowCount(), 4);
        // Column 1 holds the device value and column 2 the project value: 'pumpsnmp' is still in
        // the image read, while the project was edited to 'hall 3'.
        const QStringList expected[] = {
            {QStringLiteral("SNMP system name"), QStringLiteral("'pumpsnmp'"), QStringLiteral("'hall 3'")},
            {QStringLiteral("write table"), QStringLiteral("2 rows"), QStringLiteral("1 row")},
            {QStringLiteral("read row 3 position"), QStringLiteral("1023"), QStringLiteral("42")},
            {QStringLiteral("write row 2"),
             QStringLiteral("'label', community 'private', position 300 bit 0, 128 bits String"),
             QStringLiteral("none")},
        };
        for (int row = 0; row < 4; ++row)
            QCOMPARE(modelRow(view->model(), row), expected[row]);
        // The device-value cell of a differing row has the model's highlight colour as its
        // background.
        QCOMPARE(view->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
                 uc::ui::DifferenceModel::highlight());
        QVERIFY(child<QLabel>(*compare, "L_Checksum")->text().startsWith(t.ctx.str(1337) + t.ctx.str(1339)));
        // A screenshot is saved only when UC51820_SHOT_DIR is set; otherwise this step is skipped.
        if (const char* dir = std::getenv("UC51820_SHOT_DIR"))
            compare->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/device_compare_window.png"));

        // Save image as: the bytes read; an existing file is replaced only after a Yes.
        const fs::path saved = ws / "saved.bin";
        // A file already at the chosen path makes saving ask first. The first answer is No and the
        // old bytes stay; the second is Yes and the image read replaces them.
        uc::test::writeFile(saved, "old");
        t.prompts.savePaths = {QString::fromStdString(saved.string())};
        t.prompts.answers = {false};
        compare->saveImageAs();
        QCOMPARE(t.prompts.questions, QStringList{t.ctx.str(1343)});
        QCOMPARE(uc::test::readFile(saved), std::string("old"));
        t.prompts.savePaths = {QString::fromStdString(saved.string())};
        t.prompts.answers = {true};
        compare->saveImageAs();
        QVERIFY(uc::test::readFile(saved) == fullImage());
        QCOMPARE(t.prompts.saveRequests.back().proposedName, QStringLiteral("device-127-0-15-1.bin"));

        // Create project from device: a name New refuses keeps the dialog open; a good one makes
        // the project, which compiles to the image read.
        QStringList seen;
        // createProject blocks in the import dialog's own event loop, so this zero-delay timer
        // runs inside that loop and drives the dialog. "Plant" already exists, which yields error
        // entry 44 and leaves the dialog open; "From device" is then accepted.
        QTimer::singleShot(0, compare, [&] {
            auto* dialog = compare->findChild<uc::ui::ImportProjectDialog*>();
            QVERIFY(dialog);
            child<QLineEdit>(*dialog, "E_Name")->setText(QStringLiteral("Plant"));
            dialog->Btn_OK_Click(); // exists
            // Captures the errors at that moment, so the later check proves the refused name
            // produced exactly that one error.
            seen << t.prompts.errors;
            QVERIFY(dialog->isVisible());
            child<QLineEdit>(*dialog, "E_Name")->setText(QStringLiteral("From device"));
            QTest::mouseClick(child<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
        });
        compare->createProject();
        QCOMPARE(seen, QStringList{t.ctx.str(44)});
        QCOMPARE(t.prompts.infos.size(), 1);
        QVERIFY(t.prompts.infos[0].startsWith(t.ctx.str(1346) + QStringLiteral("From device")));
        QVERIFY(t.prompts.infos[0].contains(QStringLiteral("PROFINET_NB_IN")));
        // Compiling the new project and serializing it must give the image read byte for byte,
        // which proves the import lost nothing.
        const auto rebuilt = uc::image::compileProject(t.state.Projects_Path / "From device");
        QVERIFY(rebuilt.ok());
        QVERIFY(uc::image::serializeImage(*rebuilt.image) == fullImage());
        QCOMPARE(t.state.Project_Name, std::string("Plant")); // the active project stays
        compare->close();
    }

    // With the unedited project, the summary is entry 1329, the difference table stays hidden and
    // the comparison reports equal.
    void readingTheSameProjectSaysNoDifferences() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        activateFullProject(t, false);
        Simulator sim(ws.path(), QStringLiteral("127.0.15.2"), fullImage());
        QVERIFY2(sim.listening(), sim.log().constData());
        uc::ui::TFBootTCP w(t.ctx);
        pingAndGoOn(t, w,
                    {QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("2")});
        w.readFromDevice();
        auto* compare = w.findChild<uc::ui::DeviceCompareWindow*>();
        QVERIFY(compare);
        QCOMPARE(child<QLabel>(*compare, "L_Summary")->text(), t.ctx.str(1329));
        QVERIFY(!child<QTableView>(*compare, "TV_Differences")->isVisible());
        QVERIFY(compare->comparison().equal());
        if (const char* dir = std::getenv("UC51820_SHOT_DIR")) {
            compare->grab().save(QString::fromLocal8Bit(dir) +
                                 QStringLiteral("/device_compare_window_equal.png"));
            w.grab().save(QString::fromLocal8Bit(dir) +
                          QStringLiteral("/boot_tcp_window_read_from_device.png"));
        }
        // Keyboard: Close is the default button and takes the focus.
        QCOMPARE(compare->focusWidget(), child<QPushButton>(*compare, "Btn_Close"));
        // Return activates the default Close button. QTRY_VERIFY polls because the window leaves
        // the child list only after the event loop has run.
        QTest::keyClick(compare, Qt::Key_Return);
        QTRY_VERIFY(!w.findChild<uc::ui::DeviceCompareWindow*>());
    }

    // A converter that does not answer: an error naming it, no comparison.
    void aSilentConverterIsAnError() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        activateFullProject(t, false);
        uc::ui::TFBootTCP w(t.ctx);
        w.setReadSettings({2008, 20ms, 2});
        pingAndGoOn(t, w,
                    {QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("3")});
        w.readFromDevice();
        QCOMPARE(t.prompts.errors.size(), 1);
        // The error starts with entry 1327 and names the address; no compare window is made, and
        // the read button is enabled again for another try.
        QVERIFY2(t.prompts.errors[0].startsWith(t.ctx.str(1327)), qPrintable(t.prompts.errors[0]));
        QVERIFY(t.prompts.errors[0].contains(QStringLiteral("127.0.15.3")));
        QVERIFY(!w.findChild<uc::ui::DeviceCompareWindow*>());
        QVERIFY(child<QPushButton>(w, "Btn_Read_Device")->isEnabled());
    }

    // Cancel while the converter is silent: the read stops, its application is restarted once it
    // answers again, and nothing is compared.
    void cancelStopsTheRead() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        activateFullProject(t, false);
        // The simulator answers three reads and then stays silent for 600 ms, so the read is still
        // waiting when Escape arrives.
        Simulator sim(ws.path(), QStringLiteral("127.0.15.4"), fullImage(),
                      {QStringLiteral("--silent-after-reads"), QStringLiteral("3"),
                       QStringLiteral("--silent-ms"), QStringLiteral("600")});
        QVERIFY2(sim.listening(), sim.log().constData());
        uc::ui::TFBootTCP w(t.ctx);
        w.setReadSettings({2008, 100ms, 12});
        pingAndGoOn(t, w,
                    {QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("4")});
        bool sawProgress = false;
        // readFromDevice processes events while it runs, so this 20 ms timer fires during the
        // read. It presses Escape once the DeviceReadProgress dialog is visible, then stops so it
        // presses only once. sawProgress proves the dialog was really shown.
        QTimer cancel;
        cancel.setInterval(20);
        connect(&cancel, &QTimer::timeout, &w, [&] {
            if (auto* progress = w.findChild<QProgressDialog*>(QStringLiteral("DeviceReadProgress"));
                progress && progress->isVisible()) {
                sawProgress = true;
                QTest::keyClick(progress, Qt::Key_Escape);
                cancel.stop();
            }
        });
        cancel.start();
        w.readFromDevice();
        QVERIFY(sawProgress);
        QVERIFY(!w.findChild<uc::ui::DeviceCompareWindow*>());
        // A cancel is not an error: no error prompts, and exactly one info, which must mention
        // that the application was restarted.
        QCOMPARE(t.prompts.errors, QStringList{});
        QCOMPARE(t.prompts.infos.size(), 1);
        QVERIFY2(t.prompts.infos[0].contains(QStringLiteral("restarted")), qPrintable(t.prompts.infos[0]));
    }
};

QTEST_MAIN(DeviceCompareWindowTest)
#include "device_compare_window_test.moc"
