/*
 * Runs a two-page dialog for updating a device over TCP. The address page has four octet boxes, a
 * ping, and a search that fills the boxes. The options page chooses the firmware and project
 * operations, and can also read the device's configuration for comparison. Esegui_Ping is the
 * shared gate: only a successful ping sets it. FormShow, a new ping and a found address all clear
 * it, and Next and reading from the device both refuse to proceed without it. Update writes a job
 * file into the workspace and runs the external update tool. It then reports the tool's outcome or
 * exit code.
 */
#include "ui/device/boot_tcp_window.hpp"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include "core/app/constants.hpp"
#include "core/device/ping_run.hpp"
#include "core/device/update_job.hpp"
#include "core/device/valid_ip.hpp"
#include "core/image/image_compiler.hpp"
#include "ui/app/look.hpp"
#include "ui/device/dcp_find_dialog.hpp"
#include "ui/device/device_compare_window.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/platform/shared_entries.hpp"
#include "ui_boot_tcp_window.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Caption = 70;
constexpr int Entry_Address_Label = 71;
constexpr int Entry_Ping_Label = 72;
constexpr int Entry_Ping = 73;
constexpr int Entry_Next = 75;
constexpr int Entry_Options_Label = 76;
constexpr int Entry_Firmware = 77;
constexpr int Entry_Read_Firmware = 78;
constexpr int Entry_Project = 79;
constexpr int Entry_Read_Project = 80;
constexpr int Entry_Update = 81;
constexpr int Entry_Device_Found = 82;
constexpr int Entry_Device_Not_Found = 83;
constexpr int Entry_Bad_Address = 84;
constexpr int Entry_Ping_First = 85;
constexpr int Entry_Job_Not_Written = 1160;
constexpr int Entry_Waiting_For_Tool = 1161;
constexpr int Entry_Pinging = 1162;
constexpr int Entry_Device_Not_Read = 1327;
constexpr int Entry_Update_Succeeded = 1352;
constexpr int Entry_Update_Failed = 1353;
constexpr int Entry_Update_Failed_End = 1354;
constexpr int Entry_Update_Crashed = 1355;
constexpr int Entry_Tool_Not_Started = 1356;
constexpr int Entry_Tool_Still_Running = 1357;
constexpr int Entry_Left_In_Boot_Loader = 1349;
constexpr int Entry_Find = 1500;

} // namespace

// The fixed-size flag and the close-only title buttons keep the dialog at the size its layout was
// drawn for.
TFBootTCP::TFBootTCP(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFBootTCP>()), m_ctx(ctx) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    m_ui->setupUi(this);
    look::setTextColour(m_ui->L_Wait, QColor(0, 0, 160));
    for (QLineEdit* box : {m_ui->E_IP1, m_ui->E_IP2, m_ui->E_IP3, m_ui->E_IP4})
        box->installEventFilter(this);
    // A read-back option means nothing without its operation: it is greyed then (its tick is kept).
    connect(m_ui->CB_Firmware, &QCheckBox::toggled, m_ui->CB_Read_Firm, &QWidget::setEnabled);
    connect(m_ui->CB_Conf, &QCheckBox::toggled, m_ui->CB_Read_Conf, &QWidget::setEnabled);
    connect(m_ui->Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::Btn_Ping_Click);
    connect(m_ui->Btn_Next, &QPushButton::clicked, this, &TFBootTCP::Btn_Next_Click);
    connect(m_ui->Btn_Update, &QPushButton::clicked, this, &TFBootTCP::Btn_Update_Click);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &TFBootTCP::reject);
    connect(m_ui->Btn_Read_Device, &QPushButton::clicked, this, &TFBootTCP::readFromDevice);
    // The Find button is created here and not by the generated setupUi. Because of that, its
    // geometry and its place in the Tab order, between E_IP4 and Btn_Ping, are set by hand.
    m_find = new QPushButton(this);
    m_find->setObjectName(QStringLiteral("Btn_Find"));
    m_find->setGeometry(278, 86, 64, 28);
    setTabOrder(m_ui->E_IP4, m_find);
    setTabOrder(m_find, m_ui->Btn_Ping);
    connect(m_find, &QPushButton::clicked, this, &TFBootTCP::findDevices);
    m_ui->L_IP_Address->setBuddy(m_ui->E_IP1);
    showAddressPage(true);
    Set_Lang();
}

TFBootTCP::~TFBootTCP() = default;

void TFBootTCP::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Caption));
    // The address caption is the table text with app::Model_Code appended. FormShow rebuilds it in
    // the same way.
    m_ui->L_IP_Address->setText(m_ctx.str(Entry_Address_Label) + QString::fromLatin1(app::Model_Code));
    m_ui->L_Ping->setText(m_ctx.str(Entry_Ping_Label));
    m_ui->Btn_Ping->setText(m_ctx.str(Entry_Ping));
    m_ui->Btn_Cancel->setText(m_ctx.str(Entry_Update_Cancel));
    m_ui->Btn_Next->setText(m_ctx.str(Entry_Next));
    m_ui->L_Options->setText(m_ctx.str(Entry_Options_Label));
    m_ui->CB_Firmware->setText(m_ctx.str(Entry_Firmware));
    m_ui->CB_Read_Firm->setText(m_ctx.str(Entry_Read_Firmware));
    m_ui->CB_Conf->setText(m_ctx.str(Entry_Project));
    m_ui->CB_Read_Conf->setText(m_ctx.str(Entry_Read_Project));
    m_ui->Btn_Update->setText(m_ctx.str(Entry_Update));
    m_ui->L_Wait->setText(m_ctx.str(Entry_Waiting_For_Tool));
    m_ui->Btn_Read_Device->setText(m_ctx.str(Entry_Read_Device));
    m_find->setText(m_ctx.str(Entry_Find));
    assignMnemonics(this);
}

// isHidden is used instead of isVisible because it depends only on the label's own flag. This
// gives the right answer even while the dialog itself is not shown.
bool TFBootTCP::optionsPageShown() const {
    return !m_ui->L_Options->isHidden();
}

// Joins the raw box texts with dots, without checking them. For example, boxes holding "10", "0",
// "" and "7" give "10.0..7". runPing and parseIpv4Host are the ones that reject such text.
QString TFBootTCP::address() const {
    return m_ui->E_IP1->text() + QLatin1Char('.') + m_ui->E_IP2->text() + QLatin1Char('.') +
           m_ui->E_IP3->text() + QLatin1Char('.') + m_ui->E_IP4->text();
}

void TFBootTCP::showAddressPage(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->L_IP_Address, m_ui->E_IP1, m_ui->E_IP2,
                                                      m_ui->E_IP3, m_ui->E_IP4, m_ui->L_Dot1, m_ui->L_Dot2,
                                                      m_ui->L_Dot3, m_ui->L_Ping, m_ui->Btn_Ping, m_ui->LPing,
                                                      m_ui->Btn_Cancel, m_ui->Btn_Next, m_find})
        w->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->L_Options, m_ui->CB_Firmware, m_ui->CB_Read_Firm,
                                                      m_ui->CB_Conf, m_ui->CB_Read_Conf, m_ui->Btn_Update})
        w->setVisible(!on);
    // Reading from the converter sits beside Execute and needs the converter to have answered.
    m_ui->Btn_Read_Device->setVisible(!on);
    // Reading from the device is offered only after a ping has found the device.
    m_ui->Btn_Read_Device->setEnabled(Esegui_Ping);
    m_ui->L_Wait->hide();
}

void TFBootTCP::showEvent(QShowEvent* event) {
    // Only a show requested by the program resets the dialog. A spontaneous show from the window
    // system, such as restoring after a minimise, leaves the page and the ping state as they were.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFBootTCP::FormShow() {
    showAddressPage(true);
    m_ui->LPing->clear();
    Esegui_Ping = false;
    m_ui->L_IP_Address->setText(m_ctx.str(Entry_Address_Label) + QString::fromLatin1(app::Model_Code));
    const std::string& last = m_ctx.state.Last_IP_Address;
    std::string o1, o2, o3, o4;
    // Only a stored address that passes Valid_IP is spread over the boxes. Otherwise the boxes
    // keep whatever text they held before.
    if (!last.empty() && device::Valid_IP(last, o1, o2, o3, o4)) {
        m_ui->E_IP1->setText(toQ(o1));
        m_ui->E_IP2->setText(toQ(o2));
        m_ui->E_IP3->setText(toQ(o3));
        m_ui->E_IP4->setText(toQ(o4));
    }
    assignMnemonics(this);
    m_ui->E_IP1->setFocus();
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
        // E_IP4 has no next box, so a "." typed there goes on to the base handler.
        QLineEdit* next = watched == m_ui->E_IP1   ? m_ui->E_IP2
                          : watched == m_ui->E_IP2 ? m_ui->E_IP3
                          : watched == m_ui->E_IP3 ? m_ui->E_IP4
                                                   : nullptr;
        if (next) {
            // The "." is not typed; the next box takes the focus if it can.
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                next->selectAll();
            }
            // The "." is consumed even when the next box is disabled or hidden, so it never
            // reaches the octet text.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFBootTCP::setPingResult(int entry, const QColor& colour) {
    // An entry of 0 clears the result text instead of looking up a string.
    m_ui->LPing->setText(entry ? m_ctx.str(entry) : QString());
    look::setTextColour(m_ui->LPing, colour);
}

void TFBootTCP::Btn_Ping_Click() {
    // The seams below pump events while the ping waits, so a second click on Ping could otherwise
    // start a nested run.
    if (m_pinging)
        return;
    m_pinging = true;
    m_stopPing = false;
    Esegui_Ping = false;
    m_ui->Btn_Ping->setEnabled(false);
    m_ui->Btn_Next->setEnabled(false);
    setPingResult(Entry_Pinging, QColor(110, 110, 110));
    // Processing events during the sleeps and echo waits keeps the window live. It also lets
    // Cancel run reject, which sets m_stopPing.
    const auto pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    device::PingRunSeams seams;
    seams.now = [this] { return m_ctx.clock.now(); };
    seams.sleep = [this, pump](std::chrono::milliseconds d) {
        m_ctx.clock.sleep(d);
        pump();
    };
    seams.echo = [this, pump](const platform::Ipv4Octets& to) { return m_ctx.icmp.echo(to, pump); };
    seams.stopRequested = [this] { return m_stopPing; };
    const device::PingResult result = device::runPing(toStd(address()), seams);
    // Any result other than Found or NotFound is reported as a bad address.
    Esegui_Ping = result == device::PingResult::Found;
    if (result == device::PingResult::Found)
        setPingResult(Entry_Device_Found, QColor(0, 128, 0));
    else if (result == device::PingResult::NotFound)
        setPingResult(Entry_Device_Not_Found, QColor(255, 0, 0));
    else
        setPingResult(Entry_Bad_Address, QColor(255, 0, 0));
    m_ui->Btn_Ping->setEnabled(true);
    m_ui->Btn_Next->setEnabled(true);
    m_pinging = false;
    // Found: Enter goes on to the options page; else the address is the next thing to mend.
    if (isVisible())
        (Esegui_Ping ? static_cast<QWidget*>(m_ui->Btn_Next) : m_ui->E_IP1)->setFocus(Qt::OtherFocusReason);
}

void TFBootTCP::Btn_Next_Click() {
    if (!Esegui_Ping) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Ping_First));
        return;
    }
    showAddressPage(false);
    // The address is remembered for the next opening only once a successful ping has been followed
    // by Next.
    m_ctx.state.Last_IP_Address = toStd(address());
    // Enter starts the update with the options as they stand.
    m_ui->Btn_Update->setFocus(Qt::OtherFocusReason);
}

void TFBootTCP::Btn_Update_Click() {
    device::UpdateJobInput in;
    in.address = toStd(address());
    in.Master_Path = m_ctx.state.Master_Path;
    in.Project_Path = m_ctx.state.Project_Path;
    // The order of the four ticks is: firmware, read firmware, project, read project.
    in.choice = {m_ui->CB_Firmware->isChecked(), m_ui->CB_Read_Firm->isChecked(), m_ui->CB_Conf->isChecked(),
                 m_ui->CB_Read_Conf->isChecked()};
    // The job file has to be written before the tool starts. If it cannot be written, the run
    // stops with the error and the tool is never launched.
    if (const platform::Status written = device::Compile_XML_Parameter(in, m_ctx.state.Workspace_Path);
        !written.ok()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Job_Not_Written) + toQ(written.error()));
        return;
    }
    m_ui->Btn_Update->setEnabled(false);
    m_ui->L_Wait->show();
    // repaint draws the waiting label at once, so it can be seen while Start_Program waits for the
    // tool, within m_toolWaitLimit.
    m_ui->L_Wait->repaint();
    // The tool finds its job in its working folder when it is not the workspace's own.
    const QString tool = toQ(m_ctx.state.updateTool().string());
    const ProgramRun run = Start_Program(m_ctx, tool, QString(), false, m_toolWaitLimit,
                                         toQ(m_ctx.state.Workspace_Path.string()));
    m_ui->L_Wait->hide();
    m_ui->Btn_Update->setEnabled(true);
    reportUpdate(run, tool);
}

void TFBootTCP::reportUpdate(const ProgramRun& run, const QString& tool) {
    // The tool's exit status is the update's result: 0 when every operation succeeded.
    switch (run.outcome) {
    // A tool that did not start, or is still running when the wait ends, gets a message of its
    // own. Neither case is judged by an exit code.
    case ProgramRun::Outcome::NotStarted:
        m_ctx.prompts.error(this, m_ctx.str(Entry_Tool_Not_Started) + QDir::toNativeSeparators(tool));
        return;
    case ProgramRun::Outcome::StillRunning:
        m_ctx.prompts.information(this, m_ctx.str(Entry_Tool_Still_Running));
        return;
    case ProgramRun::Outcome::Ended:
        break;
    }
    if (run.succeeded())
        m_ctx.prompts.information(this, m_ctx.str(Entry_Update_Succeeded));
    else if (run.exitCode)
        m_ctx.prompts.error(this, m_ctx.str(Entry_Update_Failed) + QString::number(*run.exitCode) +
                                      m_ctx.str(Entry_Update_Failed_End));
    else
        m_ctx.prompts.error(this, m_ctx.str(Entry_Update_Crashed));
}

void TFBootTCP::readFromDevice() {
    const std::optional<platform::Ipv4Octets> to = platform::parseIpv4Host(toStd(address()));
    // Both conditions are needed: a found device, and an address that parses to four octets for
    // the read.
    if (!Esegui_Ping || !to) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Ping_First));
        return;
    }
    // Both buttons stay disabled during the read so that no second read or update can start.
    m_ui->Btn_Read_Device->setEnabled(false);
    m_ui->Btn_Update->setEnabled(false);
    const DeviceRead read = readDeviceConfiguration(this, m_ctx, *to, m_readSettings);
    m_ui->Btn_Read_Device->setEnabled(true);
    m_ui->Btn_Update->setEnabled(true);
    if (!read.ok) {
        QString text =
            read.cancelled ? toQ(read.message) : m_ctx.str(Entry_Device_Not_Read) + toQ(read.message);
        if (read.leftInBootLoader)
            text += QStringLiteral("\n\n") + m_ctx.str(Entry_Left_In_Boot_Loader);
        // A cancel that left the device running normally is only information. Failures, and a
        // cancel that left the device in its boot loader, are shown as errors.
        if (read.cancelled && !read.leftInBootLoader)
            m_ctx.prompts.information(this, text);
        else
            m_ctx.prompts.error(this, text);
        return;
    }
    // The read data is still good in this case, so after the warning the comparison goes ahead.
    if (read.leftInBootLoader) // read, but the application did not start again
        m_ctx.prompts.error(this, toQ(read.message) + QStringLiteral("\n\n") +
                                      m_ctx.str(Entry_Left_In_Boot_Loader));
    DeviceComparisonInput input;
    input.deviceAddress = platform::formatIpv4(*to);
    input.deviceBytes = read.bytes;
    // The project as it is on disk now, compiled in memory: nothing is written.
    const image::CompileResult compiled = m_ctx.state.projectActive()
                                              ? image::compileProject(m_ctx.state.Project_Path)
                                              : image::CompileResult{std::nullopt, "no project is open", {}};
    if (compiled.ok())
        input.projectBytes = image::serializeImage(*compiled.image);
    else
        input.projectError = compiled.error;
    // The comparison window is owned by this dialog and deletes itself when it is closed. open()
    // returns at once, so this dialog stays usable.
    auto* window = new DeviceCompareWindow(m_ctx, std::move(input), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void TFBootTCP::reject() {
    // Setting the stop flag ends a ping that is running through the pumped event loop before the
    // dialog closes.
    m_stopPing = true;
    QDialog::reject();
}

void TFBootTCP::findDevices() {
    DcpFindDialog find(m_ctx, this);
    if (find.exec() != QDialog::Accepted || !find.chosenAddress())
        return;
    const dcp::Ipv4 ip = *find.chosenAddress();
    QLineEdit* const boxes[] = {m_ui->E_IP1, m_ui->E_IP2, m_ui->E_IP3, m_ui->E_IP4};
    // Each octet of the chosen address is written as its decimal number into its box.
    for (size_t i = 0; i < 4; ++i)
        boxes[i]->setText(QString::number(ip[i]));
    // A new address must answer a ping of its own before Next.
    Esegui_Ping = false;
    m_ui->LPing->clear();
}

} // namespace uc::ui
