/*
 * Runs the main window: six step captions, picture buttons for each action, the open project's
 * name, and a link that appears when a newer version is found. The other windows are built once,
 * on the turn of the event loop after the first paint, or earlier on the first button click that
 * needs them. All buttons go through Btn_SNMP_MIB_Click. A timer checks for updates a minute after
 * start and every two hours after that, only while internet use and update checks are both
 * enabled. Language changes reach every window through Change_Language, and the settings are saved
 * on each close.
 */
#include "ui/app/main_window.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "core/app/constants.hpp"
#include "core/app/projects.hpp"
#include "core/app/settings.hpp"
#include "ui/app/about_dialog.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/look.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/app/step_button.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/generators/gsdml_step.hpp"
#include "ui/generators/mib_step.hpp"
#include "ui/generators/profinet_file_name_dialog.hpp"
#include "ui/image/update_device_step.hpp"
#include "ui/online/monitor_window.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/preflight/findings_window.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui_main_window.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Begin = 0;
// Entries 1 to 6 label the six steps.
constexpr int Entry_Step_1 = 1; // the steps' labels follow in order
constexpr int Entry_No_Project = 9;
constexpr int Entry_No_Project_Hint = 10;
constexpr int Entry_Project_Open = 11;
constexpr int Entry_Info_Hint = 12;
constexpr int Entry_Options_Hint = 13;
constexpr int Entry_Close_Hint = 14;
constexpr int Entry_New_Version = 16;
constexpr int Entry_New = 17;
constexpr int Entry_Open = 18;
constexpr int Entry_Set_Communication = 19;
constexpr int Entry_Update_Device = 20;
constexpr int Entry_Profinet_Xml = 21;
constexpr int Entry_Snmp_Access = 961;
constexpr int Entry_Snmp_Mib = 962;

// 60000 ms is one minute before the first update check.
constexpr int First_Check_Ms = 60000;
// 7200000 ms is two hours between later checks.
constexpr int Later_Checks_Ms = 7200000;

} // namespace

TFTravioFirmWare::TFTravioFirmWare(AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TFTravioFirmWare>()), m_ctx(ctx) {
    // m_steps holds the six step labels in order, so Set_Lang can label them from Entry_Step_1 on.
    m_ui->setupUi(this);
    m_steps = {m_ui->L_Step_1, m_ui->L_Step_2, m_ui->L_Step_3,
               m_ui->L_Step_4, m_ui->L_Step_5, m_ui->L_Step_6};
    for (QLabel* step : m_steps)
        look::setCaption(step, {});
    look::setCaption(m_ui->L_Begin, {.bold = true});
    look::setCaption(m_ui->L_Name_Conf, {});
    look::setCaption(m_ui->L_Name_Conf_L2, {.bold = true});
    look::setCaption(m_ui->L_Korvan, {.underline = true});
    look::setTextColour(m_ui->Shape1, look::Rule_Colour);
    look::setTextColour(m_ui->Shape2, look::Rule_Colour);
    m_ui->P_Title->setDescription(QString::fromLatin1(app::SW_Desc));
    // Hidden until Timer_UpdateTimer finds a newer version.
    m_ui->LL_Update->hide();
    connect(m_ui->LL_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { m_ctx.browser.open(link); });
    m_ui->L_Korvan->setText(QString::fromLatin1(app::Maker_Host));
    // Its mouse releases go to eventFilter, which opens the maker's home page.
    m_ui->L_Korvan->installEventFilter(this);

    const std::pair<QAbstractButton*, icons::Kind> pictures[] = {
        {m_ui->Btn_Info, icons::Kind::Info},
        {m_ui->Btn_Opz, icons::Kind::Options},
        {m_ui->Btn_Close, icons::Kind::Close},
        {m_ui->Btn_New, icons::Kind::New},
        {m_ui->Btn_Open, icons::Kind::Open},
        {m_ui->Btn_Prm_Gen, icons::Kind::Communication},
        {m_ui->Btn_SNMP_Trap, icons::Kind::SnmpAccess},
        {m_ui->Btn_PROFINET_XML, icons::Kind::ProfinetXml},
        {m_ui->Btn_SNMP_MIB, icons::Kind::SnmpMib},
        {m_ui->Btn_CreateBin, icons::Kind::Update},
    };
    // Check and Monitor get no picture but go through the same handler, each passing its own
    // button so the handler can tell them apart.
    connect(m_ui->Btn_Check, &QAbstractButton::clicked, this,
            [this] { Btn_SNMP_MIB_Click(m_ui->Btn_Check); });
    connect(m_ui->Btn_Monitor, &QAbstractButton::clicked, this,
            [this] { Btn_SNMP_MIB_Click(m_ui->Btn_Monitor); });
    for (const auto& [button, kind] : pictures) {
        button->setIcon(icons::icon(kind));
        // The captured pointer is the handler's only way to know which button was clicked.
        connect(button, &QAbstractButton::clicked, this, [this, b = button] { Btn_SNMP_MIB_Click(b); });
    }

    // Fixed border, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // Parented to the window, so Qt deletes it with the window. It starts at the first-check
    // interval, and Timer_UpdateTimer switches it to the later one.
    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(First_Check_Ms);
    connect(Timer_Update, &QTimer::timeout, this, &TFTravioFirmWare::Timer_UpdateTimer);
    // Same rule as applyTimerRule: the timer runs only when both settings are on.
    if (m_ctx.state.Enable_Internet && m_ctx.state.Enable_Update)
        Timer_Update->start();

    setWindowTitle(QString::fromLatin1(app::Main_Window_Title));
    connect(&m_ctx.events, &AppEvents::pauseTimersRequested, this, &TFTravioFirmWare::pauseTimers);

    Set_Lang();
    m_ui->Btn_New->setFocus();

    // Centred on the primary screen's available area; with no screen, the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFTravioFirmWare::~TFTravioFirmWare() = default;

void TFTravioFirmWare::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The first paint is on its way to the screen: the other windows follow on the next turn of the
    // event loop.
    if (!m_windowsScheduled) {
        // The flag makes this schedule only once; later paints only repaint.
        m_windowsScheduled = true;
        QTimer::singleShot(0, this, &TFTravioFirmWare::ensureWindows);
    }
}

// Both the deferred call and the button clicks come here. FNew_Project is assigned first in
// createWindows, so a second call returns whether creation has finished or not, and
// otherwiseWindowsCreated is emitted once.
void TFTravioFirmWare::ensureWindows() {
    if (FNew_Project) // created, or being created
        return;
    createWindows();
    emit otherWindowsCreated();
}

void TFTravioFirmWare::createWindows() {
    // Creation order of the windows; each takes its texts as it is created.
    FNew_Project = new TFNew_Project(m_ctx, this);
    FOpenConf = new TFOpenConf(m_ctx, this);
    FAbout = new TFAbout(m_ctx, this);
    FParGen = new TFParGen(m_ctx, this);
    FBootTCP = new TFBootTCP(m_ctx, this);
    FProfinetFileName = new TFProfinetFileName(m_ctx, this);
    FSoftOptions = new TFSoftOptions(m_ctx, this);
    FSNMP_Trap_Access = new TFSNMP_Trap_Access(m_ctx, this);
    // FFindings takes FParGen and FSNMP_Trap_Access, so both must exist before it.
    FFindings = new TFFindings(m_ctx, FParGen, FSNMP_Trap_Access, this);
    FMonitor = new TFMonitor(m_ctx, this);

    // Connected only after every window exists, because Change_Language calls Set_Lang on them
    // without checks.
    connect(&m_ctx.events, &AppEvents::languageChanged, this, &TFTravioFirmWare::Change_Language);
}

// Called from the constructor and from Change_Language.
void TFTravioFirmWare::Set_Lang() {
    m_ui->L_Begin->setText(m_ctx.str(Entry_Begin));
    for (int i = 0; i < 6; ++i)
        m_steps[i]->setText(m_ctx.str(Entry_Step_1 + i));
    m_ui->Btn_Info->setToolTip(m_ctx.str(Entry_Info_Hint));
    m_ui->Btn_Opz->setToolTip(m_ctx.str(Entry_Options_Hint));
    m_ui->Btn_Close->setToolTip(m_ctx.str(Entry_Close_Hint));
    // The link target stays; only its text follows the language.
    const QString link = m_ui->LL_Update->property("link").toString();
    if (!link.isEmpty())
        m_ui->LL_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(link, m_ctx.str(Entry_New_Version).toHtmlEscaped()));
    m_ui->Btn_New->setText(m_ctx.str(Entry_New));
    m_ui->Btn_Open->setText(m_ctx.str(Entry_Open));
    m_ui->Btn_Prm_Gen->setText(m_ctx.str(Entry_Set_Communication));
    m_ui->Btn_CreateBin->setText(m_ctx.str(Entry_Update_Device));
    m_ui->Btn_PROFINET_XML->setText(m_ctx.str(Entry_Profinet_Xml));
    m_ui->Btn_SNMP_Trap->setText(m_ctx.str(Entry_Snmp_Access));
    m_ui->Btn_SNMP_MIB->setText(m_ctx.str(Entry_Snmp_Mib));
    m_ui->Btn_Check->setText(m_ctx.str(preflight::Entry_Check_Project));
    m_ui->Btn_Monitor->setText(m_ctx.str(Entry_Monitor));
    showConfigurationLabels();
    assignMnemonics(this);
    // Comes last, because the button widths depend on the texts just set.
    fitStepButtons();
}

// Worked example: if no caption needs more than 170, the step buttons are 170 wide and the second
// column starts at 80 + 170 + 8 = 258. Check and Monitor are then 136 wide, and the maker label
// starts at 258 + 136 + 6 = 400 and is 682 − 400 = 282 wide. A longer caption in any language
// widens every step button alike.
void TFTravioFirmWare::fitStepButtons() {
    constexpr int Step_Button_Width = 170, Steps_Left = 80, Button_Gap = 8, Check_Width = 136,
                  Right_Edge = 682;
    // A caption needs the room of its button's own size hint (picture, left padding, text) and as
    // much room at the right as the padding at the left.
    const auto needs = [](const QPushButton* b) { return b->sizeHint().width() + StepButton::Padding; };
    int width = Step_Button_Width;
    for (const QPushButton* b : {m_ui->Btn_New, m_ui->Btn_Open, m_ui->Btn_Prm_Gen, m_ui->Btn_SNMP_Trap,
                                 m_ui->Btn_PROFINET_XML, m_ui->Btn_SNMP_MIB, m_ui->Btn_CreateBin})
        width = std::max(width, needs(b));
    // Btn_Open is left out here because its x position moves with the width, so setGeometry below
    // places and sizes it.
    for (QPushButton* b : {m_ui->Btn_New, m_ui->Btn_Prm_Gen, m_ui->Btn_SNMP_Trap, m_ui->Btn_PROFINET_XML,
                           m_ui->Btn_SNMP_MIB, m_ui->Btn_CreateBin})
        b->resize(width, b->height());
    const int second = Steps_Left + width + Button_Gap;
    m_ui->Btn_Open->setGeometry(second, m_ui->Btn_Open->y(), width, m_ui->Btn_Open->height());
    // The Monitor and Check buttons share the second column and one width.
    const int checkWidth = std::max({Check_Width, needs(m_ui->Btn_Check), needs(m_ui->Btn_Monitor)});
    m_ui->Btn_Check->setGeometry(second, m_ui->Btn_Check->y(), checkWidth, m_ui->Btn_Check->height());
    m_ui->Btn_Monitor->setGeometry(second, m_ui->Btn_Monitor->y(), checkWidth, m_ui->Btn_Monitor->height());
    const int korvan = second + checkWidth + 6;
    // Clamped to zero when the buttons reach past the right edge, so the width is never negative.
    m_ui->L_Korvan->setGeometry(korvan, m_ui->L_Korvan->y(), std::max(Right_Edge - korvan, 0),
                                m_ui->L_Korvan->height());
}

void TFTravioFirmWare::Change_Language() {
    // Every window takes its texts anew, in this order.
    Set_Lang();
    FProfinetFileName->Set_Lang();
    FBootTCP->Set_Lang();
    FNew_Project->Set_Lang();
    FOpenConf->Set_Lang();
    FParGen->Set_Lang();
    FSoftOptions->Set_Lang();
    FSNMP_Trap_Access->Set_Lang();
}

// When a project is active, shows its name under the open caption; otherwise shows the no-project
// caption and its hint.
void TFTravioFirmWare::showConfigurationLabels() {
    if (m_ctx.state.projectActive()) {
        m_ui->L_Name_Conf->setText(m_ctx.str(Entry_Project_Open));
        m_ui->L_Name_Conf_L2->setText(toQ(m_ctx.state.Project_Name));
    } else {
        m_ui->L_Name_Conf->setText(m_ctx.str(Entry_No_Project));
        m_ui->L_Name_Conf_L2->setText(m_ctx.str(Entry_No_Project_Hint));
    }
}

void TFTravioFirmWare::Btn_SNMP_MIB_Click(QAbstractButton* sender) {
    // Close needs no other window, so only it skips creating them; the other branches may use any
    // window pointer.
    if (sender != m_ui->Btn_Close)
        ensureWindows();
    app::AppState& state = m_ctx.state;
    if (sender == m_ui->Btn_New) {
        if (FNew_Project->exec() == QDialog::Accepted)
            showConfigurationLabels();
        return;
    }
    // A failed open is reported, and the labels are refreshed either way.
    if (sender == m_ui->Btn_Open) {
        if (FOpenConf->exec() == QDialog::Accepted) {
            if (const platform::Status opened = app::openProject(state, toStd(FOpenConf->Name_Conf));
                !opened.ok())
                m_ctx.prompts.error(this, toQ(opened.error()));
            showConfigurationLabels();
        }
        return;
    }
    if (sender == m_ui->Btn_Close) {
        close();
        return;
    }
    if (sender == m_ui->Btn_Info) {
        FAbout->exec();
        return;
    }
    if (sender == m_ui->Btn_Opz) {
        // Accepted options are saved at once, then the update timer is started or stopped to match
        // them.
        if (FSoftOptions->exec() == QDialog::Accepted) {
            if (const platform::Status saved = app::Save_Setting(state); !saved.ok())
                m_ctx.prompts.error(this, m_ctx.str(app::Entry_Settings_Not_Saved) + toQ(saved.error()));
            applyTimerRule();
        }
        return;
    }
    // Every action below needs an open project; New, Open, Close, Info and Options above do not.
    if (!state.projectActive()) {
        m_ctx.prompts.error(this, QStringLiteral("Error! Project not Valid"));
        return;
    }
    if (sender == m_ui->Btn_Prm_Gen) {
        FParGen->exec();
    } else if (sender == m_ui->Btn_SNMP_Trap) {
        FSNMP_Trap_Access->exec();
    } else if (sender == m_ui->Btn_SNMP_MIB) {
        runMibStep(m_ctx, this);
    } else if (sender == m_ui->Btn_PROFINET_XML) {
        PROFINET_XML();
    } else if (sender == m_ui->Btn_CreateBin) {
        Update_Device();
    } else if (sender == m_ui->Btn_Check) {
        FFindings->exec();
    } else if (sender == m_ui->Btn_Monitor) {
        FMonitor->exec();
    }
}

void TFTravioFirmWare::PROFINET_XML() {
    // The generator runs only when a file name is accepted, and it takes the name from that
    // dialog.
    if (FProfinetFileName->exec() == QDialog::Accepted)
        runGsdmlSaveStage(m_ctx, this, FProfinetFileName->Name_File_XML);
}

void TFTravioFirmWare::Update_Device() {
    // The update window opens only over a freshly written image.
    if (compileAndWriteImage(m_ctx, this))
        FBootTCP->exec();
}

// A running timer is not restarted, so its pending interval is kept.
void TFTravioFirmWare::applyTimerRule() {
    if (m_ctx.state.Enable_Internet && m_ctx.state.Enable_Update) {
        if (!Timer_Update->isActive())
            Timer_Update->start();
    } else {
        Timer_Update->stop();
    }
}

void TFTravioFirmWare::Timer_UpdateTimer() {
    // Stopped here and restarted at the end with the two-hour interval. ensureWindows is needed
    // because the check belongs to FSoftOptions, which may not exist yet.
    Timer_Update->stop();
    ensureWindows();
    if (FSoftOptions->Check_Version()) {
        const QString link = QString::fromLatin1(app::Maker_Download_Url);
        // The link is stored on the label so Set_Lang can rebuild the text in a new language.
        m_ui->LL_Update->setProperty("link", link);
        m_ui->LL_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(link, m_ctx.str(Entry_New_Version).toHtmlEscaped()));
        m_ui->LL_Update->show();
    } else {
        // A false result hides a link shown by an earlier check.
        m_ui->LL_Update->hide();
    }
    Timer_Update->setInterval(Later_Checks_Ms);
    Timer_Update->start();
}

// Remembers whether the timer was running at the pause and restarts it on resume only in that
// case, so a timer stopped by the settings stays stopped.
void TFTravioFirmWare::pauseTimers(bool pause) {
    if (pause) {
        m_timerPausedWhileActive = Timer_Update->isActive();
        Timer_Update->stop();
    } else if (m_timerPausedWhileActive) {
        Timer_Update->start();
        m_timerPausedWhileActive = false;
    }
}

bool TFTravioFirmWare::eventFilter(QObject* watched, QEvent* event) {
    // The release of any mouse button counts here, and the event is consumed.
    if (watched == m_ui->L_Korvan && event->type() == QEvent::MouseButtonRelease) {
        m_ctx.browser.open(QString::fromLatin1(app::Maker_Home_Url));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFTravioFirmWare::closeEvent(QCloseEvent* event) {
    // The settings are written at every close; a failure is shown and the program still closes.
    if (const platform::Status saved = app::Save_Setting(m_ctx.state); !saved.ok())
        m_ctx.prompts.error(this, m_ctx.str(app::Entry_Settings_Not_Saved) + toQ(saved.error()));
    event->accept();
}

} // namespace uc::ui
