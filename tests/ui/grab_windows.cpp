// Offscreen pictures of every window in its main states, for comparing the windows' pixels before
// and after a change to how they are built.
//
//   grab_windows OUTDIR            writes one PNG a state into OUTDIR, with stable names
//   grab_windows --scale N OUTDIR  the same at a screen scale of N (2: a high-density screen)
//   grab_windows --compare A B     compares the PNGs of two such folders pixel by pixel
//
// The style, font, screen and date are fixed, so two runs over the same code give the same pixels.
// The windows run over a temporary workspace with the scripted seams of the window tests.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/image/image_layout.hpp"
#include "fake_services.hpp"
#include "progress_window.hpp"
#include "temp_dir.hpp"
#include "ui/app/about_dialog.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/device/device_compare_window.hpp"
#include "ui/device/import_project_dialog.hpp"
#include "ui/generators/profinet_file_name_dialog.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {

// Written as the project's SNMP trap file before the access editor opens, so both of its pages
// have rows: three read rows and two write rows, mixing enabled and disabled rows, Int and String
// types, and rows with and without the timing attributes.
const char* Access_Document =
    "<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' On_Change='Y' On_Command='Y' On_Timer='Y' Time='500' "
    "Position='10' Bit='2' NumBits='12' Description='temp' IP_Address='192.168.1.125' Conversion='Float * "
    "10' "
    "Mnemonic='first'/>"
    "<row Enable='N' Community_Name='Tangelo' Type='String' Position='20' Bit='0' NumBits='4' Description='' "
    "IP_Address='' Mnemonic='second'/>"
    "<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='Y' On_Timer='N' Time='0' "
    "Position='30' Bit='0' NumBits='16' Description='level' IP_Address='10.0.0.2' Conversion='None' "
    "Mnemonic='third'/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='1' Bit='0' NumBits='16' Description='setp' "
    "Conversion='None' Mnemonic='w'/>"
    "<row Enable='Y' Community_Name='private' Type='String' Position='4' Bit='0' NumBits='8' "
    "Description='tag' "
    "Conversion='None' Mnemonic='w2'/>"
    "</SNMP_Trap_Write></SNMP_Trap>";

// Collects the pictures into one folder. Each save settles the window, grabs it and writes a PNG
// named after the state; a failed write is reported on stderr and remembered so grabAll can end
// with 1, while the remaining grabs still run.
class Grabber {
public:
    explicit Grabber(const QString& folder) : m_folder(folder) {}

    void save(QWidget* w, const char* name) {
        settle(w);
        // For folder "out" and name "about" the file is "out/about.png"; names must be unique, or
        // a later grab overwrites an earlier one.
        const QString path = m_folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
        // Every PNG is written in one pixel format, whatever format the grab itself returns.
        if (!w->grab().toImage().convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            m_failed = true;
        }
        // Counted even when the write failed, so count() reports attempts, not files written.
        ++m_count;
    }
    int count() const { return m_count; }
    bool failed() const { return m_failed; }

    // Shows a window as the user sees it: on the screen, active, every pending event handled.
    static void settle(QWidget* w) {
        // A window saved a second time is already visible; only its first save shows it.
        if (!w->isVisible())
            w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        // Several rounds let events posted while earlier ones were handled (layout, repaint,
        // activation) run too, before the grab.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

private:
    QString m_folder;
    int m_count = 0;
    bool m_failed = false;
};

// Finds a named child of the given type; a missing one ends the whole run with exit status 2
// instead of returning null to a caller that dereferences it.
template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        std::fprintf(stderr, "no %s in %s\n", name, qPrintable(w->objectName()));
        std::exit(2);
    }
    return c;
}

// Copies only the .lng, .bmp and .svg files from the source tree's lang folder into the
// workspace's language path, replacing any already there; other entries are skipped.
void copyLanguages(const fs::path& to) {
    for (const auto& e : fs::directory_iterator(fs::path(UC51820_SOURCE_DIR) / "lang")) {
        const auto ext = e.path().extension();
        if (ext == ".lng" || ext == ".bmp" || ext == ".svg")
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
    }
}

// One workspace with two projects and the shipped languages; "Plant 7" is active when asked for.
// Its folder has a fixed path (About shows it), made afresh for each workspace.
struct Workspace {
    // Only one Workspace may exist at a time: a second one would remove this folder under the
    // first.
    fs::path dir = fs::temp_directory_path() / "uc51820-grab-windows";
    std::unique_ptr<test::TestContext> t;
    explicit Workspace(bool withProject) {
        // Clears leftovers of an earlier run, such as one ended by std::exit in child, which runs
        // no destructors of local objects.
        fs::remove_all(dir);
        fs::create_directories(dir / "PROJECTS" / "Line 2");
        t = std::make_unique<test::TestContext>(dir);
        copyLanguages(t->state.Language_Path);
        // A fixed date, so nothing that shows the start date depends on the day of the run.
        t->ctx.startDate = QDate(2024, 3, 15);
        if (withProject)
            t->activateProject("Plant 7");
    }
    ~Workspace() {
        // The context is released while its folder still exists; the error_code overload keeps a
        // failed removal from throwing out of a destructor.
        t.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ui::AppContext& ctx() { return t->ctx; }
};

// Each workspace is destroyed at the end of its block, so the two never exist together.
void grabMainWindow(Grabber& g) {
    {
        Workspace ws(false);
        ui::TFTravioFirmWare w(ws.ctx());
        g.save(&w, "main_no_project");
    }
    {
        Workspace ws(true);
        ui::TFTravioFirmWare w(ws.ctx());
        g.save(&w, "main_project");
        // A newer version found: the download link shows at the top.
        ws.t->http.answer = QByteArray("VER. 9.999");
        w.Timer_UpdateTimer();
        g.save(&w, "main_update_link");
    }
}

// All three dialogs share one workspace with the active project; each lives in its own block and
// is destroyed before the next is built.
void grabProjectDialogs(Grabber& g) {
    Workspace ws(true);
    {
        ui::TFNew_Project d(ws.ctx());
        g.save(&d, "new_project");
        child<QLineEdit>(&d, "E_New_Proj")->setText(QStringLiteral("Plant 8"));
        g.save(&d, "new_project_typed");
    }
    {
        ui::TFOpenConf d(ws.ctx());
        g.save(&d, "open_conf");
    }
    {
        ui::TFAbout d(ws.ctx());
        g.save(&d, "about");
    }
}

// Without a project; the window opens on its language page, then the connection page is selected
// by its object name.
void grabOptions(Grabber& g) {
    Workspace ws(false);
    ui::TFSoftOptions w(ws.ctx());
    g.save(&w, "options_language");
    auto* pages = child<QTabWidget>(&w, "PC_Options");
    pages->setCurrentWidget(child<QWidget>(&w, "TS_Con_Options"));
    g.save(&w, "options_connection");
    // click() flips each box from its state in the fresh workspace and, unlike setChecked, also
    // emits clicked, so handlers connected to it run.
    child<QCheckBox>(&w, "CB_En_Con")->click();
    child<QCheckBox>(&w, "CB_Update")->click();
    ws.t->http.answer = QByteArray("VER. 9.999");
    child<QPushButton>(&w, "Btn_Check_Update")->click();
    g.save(&w, "options_connection_newer");
    // An older version as the answer, so the same check now finds no update.
    ws.t->http.answer = QByteArray("VER. 0.001");
    child<QPushButton>(&w, "Btn_Check_Update")->click();
    g.save(&w, "options_connection_no_update");
}

void grabFileNameDialog(Grabber& g) {
    Workspace ws(true);
    ui::TFProfinetFileName d(ws.ctx());
    g.save(&d, "profinet_file_name");
    child<QLineEdit>(&d, "E_XML_User")->setText(QStringLiteral("Hall_3"));
    g.save(&d, "profinet_file_name_typed");
}

// The address is prefilled from Last_IP_Address, and the scripted ICMP fallback makes Ping
// succeed; Next then moves to the options page.
void grabUpdateWindow(Grabber& g) {
    Workspace ws(true);
    ws.t->state.Last_IP_Address = "192.168.1.10";
    ws.t->icmp.fallback = device::EchoReply::Data; // every address answers
    ui::TFBootTCP w(ws.ctx());
    g.save(&w, "boot_tcp_address");
    child<QPushButton>(&w, "Btn_Ping")->click();
    g.save(&w, "boot_tcp_address_found");
    child<QPushButton>(&w, "Btn_Next")->click();
    g.save(&w, "boot_tcp_options");
    child<QCheckBox>(&w, "CB_Firmware")->setChecked(false);
    g.save(&w, "boot_tcp_options_no_firmware");

    // Read from device: the comparison with differences and without, and the new project's name.
    ui::DeviceComparisonInput in;
    in.deviceAddress = "192.168.1.10";
    // The device image is the reference bank.bin; the project image is derived from it with two
    // changes, so the comparison has differences to show.
    in.deviceBytes = test::readFile(test::testDataDir() / "image_full" / "bank.bin");
    image::ConfigImage project = image::deserializeImage(in.deviceBytes);
    project.parameters.snmpSystemName = {'h', 'a', 'l', 'l', ' ', '3'};
    // Needs at least three read records in the reference image.
    project.readRecords[2].position = 42;
    in.projectBytes = image::serializeImage(project);
    {
        ui::DeviceCompareWindow c(ws.ctx(), in);
        g.save(&c, "device_compare_differences");
    }
    // Identical bytes on both sides give the comparison without differences.
    in.projectBytes = in.deviceBytes;
    {
        ui::DeviceCompareWindow c(ws.ctx(), in);
        g.save(&c, "device_compare_equal");
    }
    ui::ImportProjectDialog d(ws.ctx(), in.deviceBytes);
    g.save(&d, "import_project");
}

// The security-level names assume the combo's first three indices are noAuthNoPriv, authNoPriv and
// authPriv in that order.
void grabCommunication(Grabber& g) {
    Workspace ws(true);
    ui::TFParGen w(ws.ctx());
    g.save(&w, "pargen_expanded");
    auto* version = child<QComboBox>(&w, "CB_SNMP_Version");
    auto* level = child<QComboBox>(&w, "CB_SNMP_Secure_Lev");
    const char* levels[] = {"pargen_v3_noauth_nopriv", "pargen_v3_auth_nopriv", "pargen_v3_auth_priv"};
    for (int i = 0; i < 3; ++i) {
        level->setCurrentIndex(i);
        g.save(&w, levels[i]);
    }
    version->setCurrentIndex(0);
    g.save(&w, "pargen_v1");
    // The version goes back to index 2, so the four section pictures are taken with that version
    // and the last security level chosen above.
    version->setCurrentIndex(2);
    // Collapse PROFINET, collapse SNMP, expand PROFINET, expand SNMP: four section states, each
    // grabbed once.
    child<QToolButton>(&w, "Btn_PROFINET_Collapse")->click();
    g.save(&w, "pargen_profinet_collapsed");
    child<QToolButton>(&w, "Btn_SNMP_Collapse")->click();
    g.save(&w, "pargen_both_collapsed");
    child<QToolButton>(&w, "Btn_PROFINET_Expande")->click();
    g.save(&w, "pargen_snmp_collapsed");
    child<QToolButton>(&w, "Btn_SNMP_Expande")->click();
    g.save(&w, "pargen_expanded_again");
}

void grabAccessEditor(Grabber& g) {
    Workspace ws(true);
    // Written before the window is built, so its constructor reads these rows.
    test::writeFile(ws.t->state.SNMP_Trap_File, Access_Document);
    ui::TFSNMP_Trap_Access w(ws.ctx());
    g.save(&w, "snmp_access_read");
    child<QTabWidget>(&w, "PageControl1")->setCurrentIndex(1);
    g.save(&w, "snmp_access_write");
}

// Two windows: one through start, progress and success, one left in a failed state after its last
// operation.
void grabUpdateTool(Grabber& g) {
    {
        ProgressWindow w(QStringLiteral("Update"));
        g.save(&w, "update_tool_start");
        boot::Progress p;
        p.operation = 1;
        p.operations = 2;
        p.step = "writing";
        p.overall = 0.4;
        // Operation 1 of 2 at 40 percent overall, with the log lines added after the progress.
        w.showProgress(p);
        for (const char* line :
             {"Device answers at 127.0.0.1", "Operation 1: firmware, 65536 bytes", "Erasing 0x8000-0x17fff"})
            w.appendLog(QString::fromLatin1(line));
        g.save(&w, "update_tool_running");
        // A true outcome with its text; the second window shows the false one.
        w.showOutcome({true, "Firmware and configuration written and read back."});
        g.save(&w, "update_tool_done");
    }
    {
        ProgressWindow w(QStringLiteral("Update"));
        boot::Progress p;
        p.operation = 2;
        p.operations = 2;
        p.step = "reading back";
        p.overall = 0.9;
        w.showProgress(p);
        w.appendLog(QStringLiteral("Read-back differs at 0x68010"));
        w.showOutcome({false, "The configuration read back differs from the one written (at 0x68010)."});
        g.save(&w, "update_tool_failed");
    }
}

// The message boxes as the configurator shows them (its style gives them our pictures).
void grabMessageBoxes(Grabber& g) {
    QMessageBox information(QMessageBox::Information, QStringLiteral("Information"),
                            QStringLiteral("The GSDML file was written."), QMessageBox::Ok);
    g.save(&information, "message_information");
    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm"),
                         QStringLiteral("The file exists. Overwrite it?"),
                         QMessageBox::Yes | QMessageBox::No);
    g.save(&question, "message_question");
    QMessageBox error(QMessageBox::Critical, QStringLiteral("Error"),
                      QStringLiteral("Error! Project not Valid"), QMessageBox::Ok);
    g.save(&error, "message_error");
}

// Missing widgets end the run with 2 inside child; write failures do not stop the grabs, they only
// make the result 1.
int grabAll(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    Grabber g(folder);
    grabMainWindow(g);
    grabProjectDialogs(g);
    grabOptions(g);
    grabFileNameDialog(g);
    grabUpdateWindow(g);
    grabCommunication(g);
    grabAccessEditor(g);
    grabUpdateTool(g);
    grabMessageBoxes(g);
    std::printf("%d grabs written to %s\n", g.count(), qPrintable(folder));
    return g.failed() ? 1 : 0;
}

// Compares every PNG of folder `a` with the one of the same name in `b`.
int compare(const QString& a, const QString& b) {
    // The names of both folders are merged, so a file present only in b is reported too; sorting
    // keeps the output order stable.
    QStringList names = QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& n : QDir(b).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        if (!names.contains(n))
            names << n;
    names.sort();
    int identical = 0, differing = 0;
    for (const QString& n : names) {
        // An unreadable file also loads as a null image and is reported as missing in that folder.
        const QImage x(a + QLatin1Char('/') + n), y(b + QLatin1Char('/') + n);
        if (x.isNull() || y.isNull()) {
            std::printf("%-40s missing in %s\n", qPrintable(n), qPrintable(x.isNull() ? a : b));
            ++differing;
            continue;
        }
        // Sizes must match before pixels are compared: a grab made with --scale 2 against one made
        // at scale 1 differs here, for example 800x600 against 1600x1200.
        if (x.size() != y.size()) {
            std::printf("%-40s size %dx%d / %dx%d\n", qPrintable(n), x.width(), x.height(), y.width(),
                        y.height());
            ++differing;
            continue;
        }
        // Both images in one format, so pixel() compares the same representation of each colour.
        const QImage xa = x.convertToFormat(QImage::Format_ARGB32),
                     ya = y.convertToFormat(QImage::Format_ARGB32);
        long pixels = 0;
        QRect box;
        for (int row = 0; row < xa.height(); ++row)
            for (int col = 0; col < xa.width(); ++col)
                if (xa.pixel(col, row) != ya.pixel(col, row)) {
                    ++pixels;
                    // Each differing pixel widens the box; differences at (3,5) and (10,2) give x
                    // 3-10, y 2-5, as QRect's right and bottom are inclusive.
                    box |= QRect(col, row, 1, 1);
                }
        if (pixels == 0) {
            ++identical;
            std::printf("%-40s identical\n", qPrintable(n));
        } else {
            ++differing;
            std::printf("%-40s %ld pixels differ within x %d-%d, y %d-%d\n", qPrintable(n), pixels,
                        box.left(), box.right(), box.top(), box.bottom());
        }
    }
    std::printf("%d identical, %d differing\n", identical, differing);
    // Status 0 only when every name was identical in both folders.
    return differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Everything that could make two runs paint differently is fixed before Qt starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // --scale is recognised only as "--scale N OUTDIR"; argv is then rewritten so Qt and the
    // checks below see just "grab_windows OUTDIR", with N kept in scale. "grab_windows --scale 2
    // out" becomes argv {grab_windows, out}.
    QByteArray scale = "1";
    if (argc == 4 && std::strcmp(argv[1], "--scale") == 0) {
        scale = argv[2];
        argv[1] = argv[3];
        argc = 2;
    }
    // Qt reads these variables when QApplication is built, so they must be set before it.
    qputenv("QT_SCALE_FACTOR", scale);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_STYLE_OVERRIDE");
    // The desktop's own palette and fonts are ignored, so the machine running the grabs does not
    // change them.
    QApplication::setDesktopSettingsAware(false);
    QApplication app(argc, argv);
    QApplication::setStyle(ui::icons::pictureStyle(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // A flash time of zero stops the text cursor blinking, so a grab never catches it at a random
    // phase.
    QApplication::setCursorFlashTime(0);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("--compare"))
        return compare(args[2], args[3]);
    // An OUTDIR starting with '-' goes to the usage text instead of becoming a folder.
    if (args.size() == 2 && !args[1].startsWith(QLatin1Char('-')))
        return grabAll(args[1]);
    std::fprintf(stderr,
                 "usage: grab_windows [--scale N] OUTDIR\n       grab_windows --compare DIR_A DIR_B\n");
    // Status 2 for wrong arguments, as for a missing widget.
    return 2;
}
