/*
 * Lists the stations that answer a DCP Identify All on one Ethernet interface and acts on the
 * chosen row. The constructor fills the interface box and the labels and wires the buttons.
 * search() opens a packet socket on the chosen interface, runs the identify behind a modal
 * progress dialog, stores the answers in m_devices and rebuilds the table through fill(). Table
 * rows and m_devices share one index, so current() maps the selected row back to its DeviceInfo,
 * which blink(), setFromProject() and useAddress() all start from. search, blink and
 * setFromProject each open their own socket and client, so none depends on a socket left by
 * another.
 */
#include "ui/device/dcp_find_dialog.hpp"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <chrono>
#include <unistd.h>

#include "core/app/constants.hpp"
#include "dcp/dcp_client.hpp"
#include "dcp/packet_socket.hpp"
#include "dcp/project_station.hpp"
#include "ui/platform/busy_wait.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui_dcp_find_dialog.h"

namespace uc::ui {

namespace {

constexpr int Entry_Find_Caption = 1501;
constexpr int Entry_Interface = 1502;
constexpr int Entry_Search = 1503;
constexpr int Entry_Column_Name = 1504;
constexpr int Entry_Column_Address = 1505;
constexpr int Entry_Column_Mac = 1506;
constexpr int Entry_Column_Ids = 1507;
constexpr int Entry_Column_Note = 1508;
constexpr int Entry_This_Converter = 1509;
constexpr int Entry_Matches_Project = 1510;
constexpr int Entry_Blink = 1511;
constexpr int Entry_Set_From_Project = 1512;
constexpr int Entry_Use_Address = 1513;
constexpr int Entry_Close = 1514;
constexpr int Entry_Searching = 1515;
constexpr int Entry_No_Interface = 1516;
constexpr int Entry_No_Permission = 1517;
constexpr int Entry_Interface_Unusable = 1518;
constexpr int Entry_None_Answered = 1519;
constexpr int Entry_Set_Question = 1520;
constexpr int Entry_Name_Not_Sent = 1521;
constexpr int Entry_Set_Done = 1522;
constexpr int Entry_Not_Confirmed = 1523;
constexpr int Entry_Blinks = 1524;
constexpr int Entry_Project_Unreadable = 1525;
constexpr int Entry_Devices_Found = 1526;

// Together with the maker's vendor ID, this marks a row as this converter in notes().
constexpr uint16_t Converter_Device_Id = 0x00E8;
// The same factor goes to identifyWindow, which gives the progress range, and to identifyAll, so
// the bar's maximum matches the length of the search.
constexpr uint16_t Search_Delay_Factor = 100; // answers spread over 1 s

// Mixes the steady clock with the process ID, so the starting transaction ID varies between calls
// and between processes.
uint32_t firstXid() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid());
}

// Pads to four lower-case hex digits, for example 42 becomes "0x002a".
QString hex4(uint16_t v) {
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

// Text from the wire, shown as it came where it is printable.
QString shown(const std::string& bytes) {
    QString out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Any byte outside 0x20..0x7E becomes U+FFFD, including each byte of a multi-byte
        // sequence, so a 5-byte name always shows as 5 characters.
        out += (u >= 0x20 && u < 0x7F) ? QChar::fromLatin1(c) : QChar(0xFFFD);
    }
    return out;
}

} // namespace

// The interface box is filled only here from listInterfaces(), so an interface that appears later
// is not offered until the dialog is created again.
DcpFindDialog::DcpFindDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DcpFindDialog>()), m_ctx(ctx) {
    m_ui->setupUi(this);
    m_interfaces = m_ui->CB_Interface;
    m_search = m_ui->Btn_Search;
    m_table = m_ui->TW_Devices;
    m_status = m_ui->L_Status;
    m_blink = m_ui->Btn_Blink;
    m_setFromProject = m_ui->Btn_Set_From_Project;
    m_use = m_ui->Btn_Use_Address;
    QPushButton* close = m_ui->Btn_Close;

    setWindowTitle(m_ctx.str(Entry_Find_Caption));
    m_ui->L_Interface->setText(m_ctx.str(Entry_Interface));
    for (const dcp::Interface& i : dcp::listInterfaces())
        m_interfaces->addItem(toQ(i.name));
    m_search->setText(m_ctx.str(Entry_Search));
    m_table->setHorizontalHeaderLabels({m_ctx.str(Entry_Column_Name), m_ctx.str(Entry_Column_Address),
                                        m_ctx.str(Entry_Column_Mac), m_ctx.str(Entry_Column_Ids),
                                        m_ctx.str(Entry_Column_Note)});
    m_blink->setText(m_ctx.str(Entry_Blink));
    m_setFromProject->setText(m_ctx.str(Entry_Set_From_Project));
    m_use->setText(m_ctx.str(Entry_Use_Address));
    close->setText(m_ctx.str(Entry_Close));

    // The result of search() is dropped because a failure has already put its reason in the status
    // line.
    connect(m_search, &QPushButton::clicked, this, [this] { (void)search(); });
    connect(m_blink, &QPushButton::clicked, this, &DcpFindDialog::blink);
    connect(m_setFromProject, &QPushButton::clicked, this, &DcpFindDialog::setFromProject);
    connect(m_use, &QPushButton::clicked, this, &DcpFindDialog::useAddress);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The row and column of the double-click are ignored; useAddress works from the current row.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &DcpFindDialog::useAddress);
    // The three row actions are enabled exactly while current() finds a selected row that has a
    // DeviceInfo behind it.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = current().has_value();
        for (QPushButton* b : {m_blink, m_setFromProject, m_use})
            b->setEnabled(chosen);
    });
    for (QPushButton* b : {m_blink, m_setFromProject, m_use})
        b->setEnabled(false);
    // With no interface to search on, Search stays disabled, the status line says why and the
    // table stays empty.
    if (m_interfaces->count() == 0) {
        m_search->setEnabled(false);
        m_status->setText(m_ctx.str(Entry_No_Interface));
    }
    assignMnemonics(this);
}

DcpFindDialog::~DcpFindDialog() = default;

// Matches the exact text; when the name is not listed it returns false and keeps the current
// choice.
bool DcpFindDialog::selectInterface(const QString& name) {
    const int at = m_interfaces->findText(name);
    if (at >= 0)
        m_interfaces->setCurrentIndex(at);
    return at >= 0;
}

QString DcpFindDialog::status() const {
    return m_status->text();
}

// Opens the chosen interface; the reason in the status line when it cannot be used.
static std::unique_ptr<dcp::PacketSocket> openChosen(AppContext& ctx, const QString& name, QLabel* status) {
    std::string why;
    auto socket = dcp::PacketSocket::open(toStd(name), &why);
    if (!socket)
        status->setText(why == dcp::capabilityHint() ? ctx.str(Entry_No_Permission)
                                                     : ctx.str(Entry_Interface_Unusable) + toQ(why));
    return socket;
}

// The dialog's range is the identify window in milliseconds, and the callback sets the elapsed
// milliseconds, so a 1200 ms window gives a maximum of 1200 that the bar reaches as the window
// runs out. processEvents keeps the dialog painting and lets Close be pressed, and returning
// wasCanceled lets identifyAll stop early.
bool DcpFindDialog::search() {
    auto socket = openChosen(m_ctx, m_interfaces->currentText(), m_status);
    if (!socket)
        return false;
    dcp::Client client(*socket, firstXid());
    const auto window = dcp::identifyWindow(Search_Delay_Factor, dcp::Default_Margin);
    QProgressDialog progress(m_ctx.str(Entry_Searching), m_ctx.str(Entry_Close), 0,
                             static_cast<int>(window.count()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const auto start = std::chrono::steady_clock::now();
    m_devices = client.identifyAll(Search_Delay_Factor, dcp::Default_Margin, [&] {
        progress.setValue(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count()));
        QApplication::processEvents();
        return progress.wasCanceled();
    });
    // Hides the progress dialog before the table is rebuilt. The function returns true even when
    // no device answered.
    progress.reset();
    fill();
    m_status->setText(m_devices.empty() ? m_ctx.str(Entry_None_Answered)
                                        : m_ctx.str(Entry_Devices_Found) + QString::number(m_devices.size()));
    return true;
}

// A missing vendor or device ID never matches, because an empty optional compares unequal to a
// value. The project's station file is read again for every row while a project path is set.
QString DcpFindDialog::notes(const dcp::DeviceInfo& d) const {
    QStringList out;
    if (d.vendorId == app::Maker_Vendor_ID && d.deviceId == Converter_Device_Id)
        out << m_ctx.str(Entry_This_Converter);
    if (!m_ctx.state.Project_Path.empty()) {
        if (const dcp::StationRead read = dcp::readProjectStation(m_ctx.state.Project_Path);
            read.station && read.station->name == d.name && read.station->ip == d.ip)
            out << m_ctx.str(Entry_Matches_Project);
    }
    return out.join(QStringLiteral(", "));
}

void DcpFindDialog::fill() {
    // Clears and rebuilds every row from m_devices, so row i always shows m_devices[i].
    m_table->setRowCount(0);
    for (const dcp::DeviceInfo& d : m_devices) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        // A missing ID shows as "-", for example vendor 0x002A with no device ID gives "0x002a/-".
        const QString ids = (d.vendorId ? hex4(*d.vendorId) : QStringLiteral("-")) + QLatin1Char('/') +
                            (d.deviceId ? hex4(*d.deviceId) : QStringLiteral("-"));
        const QString cells[] = {shown(d.name), toQ(dcp::formatIp(d.ip)), toQ(dcp::formatMac(d.mac)), ids,
                                 notes(d)};
        // The five cells follow the order of the header labels set in the constructor.
        for (int c = 0; c < 5; ++c)
            m_table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
    // Selecting the first row enables the row actions through the selection handler.
    if (!m_devices.empty())
        m_table->selectRow(0);
}

// Needs both a current row inside m_devices and a non-empty selection, because the current row can
// remain after the selection is cleared.
std::optional<dcp::DeviceInfo> DcpFindDialog::current() const {
    const int row = m_table->currentRow();
    if (row < 0 || row >= static_cast<int>(m_devices.size()) || m_table->selectedItems().isEmpty())
        return std::nullopt;
    return m_devices[static_cast<size_t>(row)];
}

// Stores the address for chosenAddress() and closes the dialog as accepted; without a chosen row
// nothing happens.
void DcpFindDialog::useAddress() {
    if (const auto d = current()) {
        m_chosen = d->ip;
        accept();
    }
}

// Sends a DCP signal to the chosen MAC on a fresh socket. The busy cursor lasts only for the
// exchange, and the status line shows either success or the client's message.
void DcpFindDialog::blink() {
    const auto d = current();
    if (!d)
        return;
    auto socket = openChosen(m_ctx, m_interfaces->currentText(), m_status);
    if (!socket)
        return;
    const dcp::Outcome o = [&] {
        BusyCursor busy;
        dcp::Client client(*socket, firstXid());
        return client.signal(d->mac, dcp::Default_Reply_Timeout);
    }();
    m_status->setText(o.ok ? m_ctx.str(Entry_Blinks) : m_ctx.str(Entry_Not_Confirmed) + toQ(o.message));
}

// Each step runs only if the one before it succeeded: read the project's station, check its name,
// ask the user to confirm, open a socket, set the name, set the address and read the device back.
void DcpFindDialog::setFromProject() {
    const auto d = current();
    if (!d)
        return;
    const dcp::StationRead read = dcp::readProjectStation(m_ctx.state.Project_Path);
    if (!read.station) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Project_Unreadable) + toQ(read.error));
        return;
    }
    const dcp::ProjectStation& s = *read.station;
    // A non-empty refusal text means the name is not sent at all.
    if (const std::string refusal = dcp::stationNameRefusal(s.name); !refusal.empty()) {
        m_ctx.prompts.error(this, m_ctx.str(Entry_Name_Not_Sent) + shown(refusal));
        return;
    }
    // The question shows the MAC, the device's current name, and then the project's name, address
    // and mask.
    const QString what = QStringLiteral("%1 (%2): \"%3\", %4/%5")
                             .arg(toQ(dcp::formatMac(d->mac)), shown(d->name), toQ(s.name),
                                  toQ(dcp::formatIp(s.ip)), toQ(dcp::formatIp(s.mask)));
    if (!m_ctx.prompts.question(this, m_ctx.str(Entry_Set_Question) + QLatin1Char('\n') + what))
        return;
    auto socket = openChosen(m_ctx, m_interfaces->currentText(), m_status);
    if (!socket)
        return;
    dcp::Outcome o;
    std::string why;
    std::optional<dcp::DeviceInfo> back;
    {
        BusyCursor busy;
        dcp::Client client(*socket, firstXid());
        // The address is sent only after the name is confirmed, and the read-back happens only
        // after both, so a refused name leaves the address untouched.
        o = client.setName(d->mac, s.name, true, dcp::Default_Reply_Timeout);
        if (o.ok)
            o = client.setIp(d->mac, s.ip, s.mask, s.gateway, true, dcp::Default_Reply_Timeout);
        if (o.ok)
            back = client.get(d->mac, dcp::Default_Reply_Timeout, &why);
    }
    if (!o.ok) {
        m_status->setText(m_ctx.str(Entry_Not_Confirmed) + toQ(o.message));
        return;
    }
    // Both sets were confirmed but the read-back failed, so the row keeps its old data and the
    // get's reason is shown.
    if (!back) {
        m_status->setText(m_ctx.str(Entry_Not_Confirmed) + toQ(why));
        return;
    }
    // The read-back replaces the entry at the same row. fill() reselects row 0, so the original
    // row is selected again afterwards.
    const int row = m_table->currentRow();
    m_devices[static_cast<size_t>(row)] = *back;
    fill();
    m_table->selectRow(row);
    m_status->setText(m_ctx.str(Entry_Set_Done) + QStringLiteral("\"%1\", %2/%3")
                                                      .arg(shown(back->name), toQ(dcp::formatIp(back->ip)),
                                                           toQ(dcp::formatIp(back->mask))));
}

} // namespace uc::ui
