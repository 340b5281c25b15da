#include "ui/device/boot_tcp_window.hpp"

#include <QApplication>
#include <QKeyEvent>

#include "core/app/constants.hpp"
#include "core/device/ping_run.hpp"
#include "core/device/update_job.hpp"
#include "core/device/valid_ip.hpp"
#include "ui/device/icmp_echo.hpp"

namespace uc::ui {

namespace {

template <class W> W* named(QWidget* parent, const char* name, QRect geometry) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

const QString Grey_Verdana = QStringLiteral("color: rgb(110,110,110); font-family: Verdana;");

} // namespace

TFBootTCP::TFBootTCP(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FBootTCP"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(350, 233);

    L_SW_Code = named<QLabel>(this, "L_SW_Code", {10, 4, 330, 34});
    L_SW_Code->setStyleSheet(QStringLiteral("color: grey; font-family: Verdana; font-size: 20pt;"));
    L_SW_Code->setText(QString::fromLatin1(SW_Code));
    L_SW_Desc = named<QLabel>(this, "L_SW_Desc", {10, 38, 330, 18});
    L_SW_Desc->setStyleSheet(Grey_Verdana + QStringLiteral("font-weight: bold;"));

    // Address page.
    L_IP_Address = named<QLabel>(this, "L_IP_Address", {10, 66, 330, 18});
    QLineEdit** boxes[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    const char* boxNames[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* e = named<QLineEdit>(this, boxNames[i], {40 + 62 * i, 88, 46, 24});
        e->setText(QStringLiteral("0"));
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        *boxes[i] = e;
        if (i < 3) {
            L_Dot[i] = named<QLabel>(this, ("L_Dot" + std::to_string(i + 1)).c_str(), {88 + 62 * i, 88, 12, 24});
            L_Dot[i]->setText(QStringLiteral("."));
            L_Dot[i]->setAlignment(Qt::AlignCenter);
        }
    }
    L_Ping = named<QLabel>(this, "L_Ping", {10, 124, 330, 18});
    Btn_Ping = named<QPushButton>(this, "Btn_Ping", {10, 146, 84, 28});
    LPing = named<QLabel>(this, "LPing", {102, 146, 238, 28});
    LPing->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // Options page.
    L_Options = named<QLabel>(this, "L_Options", {10, 66, 330, 18});
    L_Options->setStyleSheet(QStringLiteral("font-weight: bold;"));
    CB_Firmware = named<QCheckBox>(this, "CB_Firmware", {18, 88, 320, 20});
    CB_Read_Firm = named<QCheckBox>(this, "CB_Read_Firm", {40, 108, 300, 20});
    CB_Conf = named<QCheckBox>(this, "CB_Conf", {18, 132, 320, 20});
    CB_Read_Conf = named<QCheckBox>(this, "CB_Read_Conf", {40, 152, 300, 20});
    for (QCheckBox* cb : {CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf}) cb->setChecked(true);
    // A read-back option means nothing without its operation: it is greyed then (its tick is kept).
    connect(CB_Firmware, &QCheckBox::toggled, CB_Read_Firm, &QWidget::setEnabled);
    connect(CB_Conf, &QCheckBox::toggled, CB_Read_Conf, &QWidget::setEnabled);
    L_Wait = named<QLabel>(this, "L_Wait", {10, 176, 330, 18});
    L_Wait->setStyleSheet(QStringLiteral("color: rgb(0,0,160);"));

    // Button bar.
    Btn_Update = named<QPushButton>(this, "Btn_Update", {10, 198, 190, 28});
    Btn_Cancel = named<QPushButton>(this, "Btn_Cancel", {178, 198, 78, 28});
    Btn_Next = named<QPushButton>(this, "Btn_Next", {262, 198, 78, 28});
    Btn_Next->setDefault(true);
    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::Btn_Ping_Click);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::Btn_Next_Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::Btn_Update_Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBootTCP::reject);

    setTabOrder(E_IP1, E_IP2);
    setTabOrder(E_IP2, E_IP3);
    setTabOrder(E_IP3, E_IP4);
    setTabOrder(E_IP4, Btn_Ping);
    setTabOrder(Btn_Ping, Btn_Next);
    setTabOrder(Btn_Next, Btn_Cancel);
    setTabOrder(Btn_Cancel, CB_Firmware);
    setTabOrder(CB_Firmware, CB_Read_Firm);
    setTabOrder(CB_Read_Firm, CB_Conf);
    setTabOrder(CB_Conf, CB_Read_Conf);
    setTabOrder(CB_Read_Conf, Btn_Update);

    showAddressPage(true);
    Set_Lang();
}

TFBootTCP::~TFBootTCP() = default;

void TFBootTCP::Set_Lang() {
    setWindowTitle(m_ctx.str(70));
    L_SW_Desc->setText(m_ctx.str(70));
    L_IP_Address->setText(m_ctx.str(71) + QString::fromLatin1(Model_Code));
    L_Ping->setText(m_ctx.str(72));
    Btn_Ping->setText(m_ctx.str(73));
    Btn_Cancel->setText(m_ctx.str(74));
    Btn_Next->setText(m_ctx.str(75));
    L_Options->setText(m_ctx.str(76));
    CB_Firmware->setText(m_ctx.str(77));
    CB_Read_Firm->setText(m_ctx.str(78));
    CB_Conf->setText(m_ctx.str(79));
    CB_Read_Conf->setText(m_ctx.str(80));
    Btn_Update->setText(m_ctx.str(81));
    L_Wait->setText(m_ctx.str(1161));
}

QString TFBootTCP::address() const {
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text() + QLatin1Char('.') +
           E_IP4->text();
}

void TFBootTCP::showAddressPage(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{L_IP_Address, E_IP1, E_IP2, E_IP3, E_IP4, L_Dot[0], L_Dot[1],
                                                      L_Dot[2], L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf,
                                                      Btn_Update})
        w->setVisible(!on);
    L_Wait->hide();
}

void TFBootTCP::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TFBootTCP::FormShow() {
    showAddressPage(true);
    LPing->clear();
    Esegui_Ping = false;
    L_IP_Address->setText(m_ctx.str(71) + QString::fromLatin1(Model_Code));
    const std::string& last = m_ctx.state.Last_IP_Address;
    std::string o1, o2, o3, o4;
    if (!last.empty() && Valid_IP(last, o1, o2, o3, o4)) {
        E_IP1->setText(toQ(o1));
        E_IP2->setText(toQ(o2));
        E_IP3->setText(toQ(o3));
        E_IP4->setText(toQ(o4));
    }
    E_IP1->setFocus();
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
        QLineEdit* next = watched == E_IP1 ? E_IP2 : watched == E_IP2 ? E_IP3 : watched == E_IP3 ? E_IP4 : nullptr;
        if (next) {
            // The "." is not typed; the next box takes the focus if it can.
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                next->selectAll();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFBootTCP::setPingResult(int entry, const QColor& colour) {
    LPing->setText(entry ? m_ctx.str(entry) : QString());
    QPalette p = LPing->palette();
    p.setColor(QPalette::WindowText, colour);
    LPing->setPalette(p);
    LPing->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(colour.name()));
}

void TFBootTCP::Btn_Ping_Click() {
    if (m_pinging) return;
    m_pinging = true;
    m_stopPing = false;
    Esegui_Ping = false;
    Btn_Ping->setEnabled(false);
    Btn_Next->setEnabled(false);
    setPingResult(1162, QColor(110, 110, 110));
    IcmpEcho* echo = m_testEcho ? m_testEcho : m_ctx.icmp;
    if (!echo) {
        if (!m_ownEcho) m_ownEcho = std::make_unique<SocketIcmpEcho>();
        echo = m_ownEcho.get();
    }
    const auto pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    PingRunSeams seams;
    seams.now = [this] { return m_ctx.clock.now(); };
    seams.sleep = [this, pump](std::chrono::milliseconds d) {
        m_ctx.clock.sleep(d);
        pump();
    };
    seams.echo = [echo, pump](const Ipv4Octets& to) { return echo->echo(to, pump); };
    seams.stopRequested = [this] { return m_stopPing; };
    const PingResult result = runPing(toStd(address()), seams);
    Esegui_Ping = result == PingResult::Found;
    if (result == PingResult::Found)
        setPingResult(82, QColor(0, 128, 0));
    else if (result == PingResult::NotFound)
        setPingResult(83, QColor(255, 0, 0));
    else
        setPingResult(84, QColor(255, 0, 0));
    Btn_Ping->setEnabled(true);
    Btn_Next->setEnabled(true);
    m_pinging = false;
}

void TFBootTCP::Btn_Next_Click() {
    if (!Esegui_Ping) {
        m_ctx.prompts.error(this, m_ctx.str(85));
        return;
    }
    showAddressPage(false);
    m_ctx.state.Last_IP_Address = toStd(address());
    CB_Firmware->setFocus();
}

void TFBootTCP::Btn_Update_Click() {
    UpdateJobInput in;
    in.address = toStd(address());
    in.Master_Path = m_ctx.state.Master_Path;
    in.Project_Path = m_ctx.state.Project_Path;
    in.choice = {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(), CB_Read_Conf->isChecked()};
    if (const Status written = Compile_XML_Parameter(in, m_ctx.state.Workspace_Path); !written.ok()) {
        m_ctx.prompts.error(this, m_ctx.str(1160) + toQ(written.error()));
        return;
    }
    Btn_Update->setEnabled(false);
    L_Wait->show();
    L_Wait->repaint();
    // The tool finds its job in its working folder when it is not the workspace's own.
    const QString tool = toQ(m_ctx.state.updateTool().string());
    Start_Program(m_ctx, tool, QString(), false, m_toolWaitLimit, toQ(m_ctx.state.Workspace_Path.string()));
    L_Wait->hide();
    Btn_Update->setEnabled(true);
}

void TFBootTCP::reject() {
    m_stopPing = true;
    QDialog::reject();
}

} // namespace uc::ui
