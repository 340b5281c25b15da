#include "ui/app/main_window.hpp"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include "core/app/constants.hpp"
#include "core/app/settings.hpp"
#include "ui/app/about_dialog.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/generators/gsdml_step.hpp"
#include "ui/generators/mib_step.hpp"
#include "ui/generators/profinet_file_name_dialog.hpp"
#include "ui/image/update_device_step.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

namespace uc::ui {

namespace {

constexpr int First_Check_Ms = 60000;
constexpr int Later_Checks_Ms = 7200000;

QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* makeStepButton(QWidget* parent, const char* name, icons::Kind kind, int top, int left) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, 170, 36);
    b->setIcon(icons::icon(kind, 24));
    b->setIconSize(QSize(24, 24));
    b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
    return b;
}

QToolButton* makePictureButton(QWidget* parent, const char* name, icons::Kind kind) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icons::icon(kind, 36));
    b->setIconSize(QSize(36, 36));
    b->setAutoRaise(true);
    b->resize(50, 50);
    return b;
}

} // namespace

TFTravioFirmWare::TFTravioFirmWare(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FTravioFirmWare"));
    const QString greyVerdana = QStringLiteral("color: rgb(110,110,110); font-family: Verdana;");

    L_SW_Code = makeLabel(this, "L_SW_Code");
    L_SW_Code->setGeometry(12, 6, 230, 40);
    L_SW_Code->setStyleSheet(QStringLiteral("color: grey; font-family: Verdana; font-size: 26pt;"));
    L_SW_Desc = makeLabel(this, "L_SW_Desc");
    L_SW_Desc->setGeometry(12, 48, 330, 20);
    L_SW_Desc->setStyleSheet(greyVerdana + QStringLiteral("font-weight: bold;"));

    LL_Update = makeLabel(this, "LL_Update");
    LL_Update->setGeometry(250, 14, 260, 40);
    LL_Update->setWordWrap(true);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setAlignment(Qt::AlignCenter);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, [this](const QString& link) { m_ctx.browser.open(link); });

    Btn_Info = makePictureButton(this, "Btn_Info", icons::Kind::Info);
    Btn_Opz = makePictureButton(this, "Btn_Opz", icons::Kind::Options);
    Btn_Close = makePictureButton(this, "Btn_Close", icons::Kind::Close);
    Btn_Info->move(694 - 3 * 54 - 4, 8);
    Btn_Opz->move(694 - 2 * 54 - 4, 8);
    Btn_Close->move(694 - 54 - 4, 8);

    L_Begin = makeLabel(this, "L_Begin");
    L_Begin->setGeometry(12, 80, 64, 20);
    L_Begin->setStyleSheet(greyVerdana + QStringLiteral("font-weight: bold;"));
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setStyleSheet(QStringLiteral("color: silver;"));
    Shape2->setGeometry(80, 70, 600, 38);
    L_Name_Conf = makeLabel(this, "L_Name_Conf");
    L_Name_Conf->setGeometry(86, 72, 590, 16);
    L_Name_Conf->setStyleSheet(greyVerdana);
    L_Name_Conf_L2 = makeLabel(this, "L_Name_Conf_L2");
    L_Name_Conf_L2->setGeometry(86, 89, 590, 16);
    L_Name_Conf_L2->setStyleSheet(greyVerdana + QStringLiteral("font-weight: bold;"));

    // Step rows are 44 pixels apart; each label stands 16 pixels below the top of its buttons.
    for (int i = 0; i < 6; ++i) {
        L_Step[i] = makeLabel(this, ("L_Step_" + std::to_string(i + 1)).c_str());
        L_Step[i]->setGeometry(12, 128 + 44 * i, 64, 20);
        L_Step[i]->setStyleSheet(greyVerdana);
    }
    Btn_New = makeStepButton(this, "Btn_New", icons::Kind::New, 112, 80);
    Btn_Open = makeStepButton(this, "Btn_Open", icons::Kind::Open, 112, 258);
    Btn_Prm_Gen = makeStepButton(this, "Btn_Prm_Gen", icons::Kind::Communication, 156, 80);
    Btn_SNMP_Trap = makeStepButton(this, "Btn_SNMP_Trap", icons::Kind::SnmpAccess, 200, 80);
    Btn_PROFINET_XML = makeStepButton(this, "Btn_PROFINET_XML", icons::Kind::ProfinetXml, 244, 80);
    Btn_SNMP_MIB = makeStepButton(this, "Btn_SNMP_MIB", icons::Kind::SnmpMib, 288, 80);
    Btn_CreateBin = makeStepButton(this, "Btn_CreateBin", icons::Kind::Update, 332, 80);

    L_Korvan = makeLabel(this, "L_Korvan");
    L_Korvan->setText(QString::fromLatin1(Maker_Host));
    L_Korvan->setGeometry(400, 340, 282, 20);
    L_Korvan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Korvan->setCursor(Qt::PointingHandCursor);
    L_Korvan->setStyleSheet(greyVerdana + QStringLiteral("text-decoration: underline;"));
    L_Korvan->installEventFilter(this);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setStyleSheet(QStringLiteral("color: silver;"));
    Shape1->setGeometry(0, 332 + 51, 694, 1);

    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             Btn_Info, Btn_Opz, Btn_Close, Btn_New, Btn_Open, Btn_Prm_Gen, Btn_SNMP_Trap, Btn_PROFINET_XML,
             Btn_SNMP_MIB, Btn_CreateBin})
        connect(b, &QAbstractButton::clicked, this, [this, b] { Btn_SNMP_MIB_Click(b); });
    // Keyboard order follows the steps.
    setTabOrder(Btn_New, Btn_Open);
    setTabOrder(Btn_Open, Btn_Prm_Gen);
    setTabOrder(Btn_Prm_Gen, Btn_SNMP_Trap);
    setTabOrder(Btn_SNMP_Trap, Btn_PROFINET_XML);
    setTabOrder(Btn_PROFINET_XML, Btn_SNMP_MIB);
    setTabOrder(Btn_SNMP_MIB, Btn_CreateBin);
    setTabOrder(Btn_CreateBin, Btn_Info);
    setTabOrder(Btn_Info, Btn_Opz);
    setTabOrder(Btn_Opz, Btn_Close);

    // Client area: the top of Btn_CreateBin plus 152; fixed border, no minimise or maximise.
    setFixedSize(694, 332 + 152);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(First_Check_Ms);
    connect(Timer_Update, &QTimer::timeout, this, &TFTravioFirmWare::Timer_UpdateTimer);
    if (m_ctx.state.Enable_Internet && m_ctx.state.Enable_Update) Timer_Update->start();

    setWindowTitle(QString::fromLatin1(Main_Window_Title));
    L_SW_Code->setText(QString::fromLatin1(SW_Code));
    L_SW_Desc->setText(QString::fromLatin1(SW_Desc));
    m_ctx.pauseTimers = [this](bool pause) { pauseTimers(pause); };

    Set_Lang();
    Btn_New->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    createWindows();
}

TFTravioFirmWare::~TFTravioFirmWare() { m_ctx.pauseTimers = nullptr; }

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

    // Change_Language order.
    m_languages.join([this] { Set_Lang(); });
    m_languages.join([this] { FProfinetFileName->Set_Lang(); });
    m_languages.join([this] { FBootTCP->Set_Lang(); });
    m_languages.join([this] { FNew_Project->Set_Lang(); });
    m_languages.join([this] { FOpenConf->Set_Lang(); });
    m_languages.join([this] { FParGen->Set_Lang(); });
    m_languages.join([this] { FSoftOptions->Set_Lang(); });
    m_languages.join([this] { FSNMP_Trap_Access->Set_Lang(); });
    m_ctx.changeLanguage = [this] { Change_Language(); };
}

void TFTravioFirmWare::Set_Lang() {
    L_Begin->setText(m_ctx.str(0));
    for (int i = 0; i < 6; ++i) L_Step[i]->setText(m_ctx.str(i + 1));
    Btn_Info->setToolTip(m_ctx.str(12));
    Btn_Opz->setToolTip(m_ctx.str(13));
    Btn_Close->setToolTip(m_ctx.str(14));
    // The link target stays; only its text follows the language.
    const QString link = LL_Update->property("link").toString();
    if (!link.isEmpty())
        LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(link, m_ctx.str(16).toHtmlEscaped()));
    Btn_New->setText(m_ctx.str(17));
    Btn_Open->setText(m_ctx.str(18));
    Btn_Prm_Gen->setText(m_ctx.str(19));
    Btn_CreateBin->setText(m_ctx.str(20));
    Btn_PROFINET_XML->setText(m_ctx.str(21));
    Btn_SNMP_Trap->setText(m_ctx.str(961));
    Btn_SNMP_MIB->setText(m_ctx.str(962));
    showConfigurationLabels();
}

void TFTravioFirmWare::Change_Language() { m_languages.changeLanguage(); }

void TFTravioFirmWare::showConfigurationLabels() {
    if (m_ctx.state.projectActive()) {
        L_Name_Conf->setText(m_ctx.str(11));
        L_Name_Conf_L2->setText(toQ(m_ctx.state.Project_Name));
    } else {
        L_Name_Conf->setText(m_ctx.str(9));
        L_Name_Conf_L2->setText(m_ctx.str(10));
    }
}

void TFTravioFirmWare::Btn_SNMP_MIB_Click(QAbstractButton* sender) {
    AppState& state = m_ctx.state;
    if (sender == Btn_New) {
        if (FNew_Project->exec() == QDialog::Accepted) showConfigurationLabels();
        return;
    }
    if (sender == Btn_Open) {
        if (FOpenConf->exec() == QDialog::Accepted) {
            const std::string name = toStd(FOpenConf->Name_Conf);
            if (!name.empty()) {
                state.Project_Name = name;
                state.Project_Path = state.Projects_Path / name;
            } else {
                state.Project_Name.clear();
                state.Project_Path.clear();
            }
            Set_Files(state);
            showConfigurationLabels();
        }
        return;
    }
    if (sender == Btn_Close) {
        close();
        return;
    }
    if (sender == Btn_Info) {
        FAbout->exec();
        return;
    }
    if (sender == Btn_Opz) {
        if (FSoftOptions->exec() == QDialog::Accepted) {
            if (const Status saved = Save_Setting(state); !saved.ok())
                m_ctx.prompts.error(this, m_ctx.str(1105) + toQ(saved.error()));
            applyTimerRule();
        }
        return;
    }
    if (!state.projectActive()) {
        m_ctx.prompts.error(this, QStringLiteral("Error! Project not Valid"));
        return;
    }
    if (sender == Btn_Prm_Gen) {
        FParGen->exec();
    } else if (sender == Btn_SNMP_Trap) {
        FSNMP_Trap_Access->exec();
    } else if (sender == Btn_SNMP_MIB) {
        runMibStep(m_ctx, this);
    } else if (sender == Btn_PROFINET_XML) {
        PROFINET_XML();
    } else if (sender == Btn_CreateBin) {
        Update_Device();
    }
}

void TFTravioFirmWare::PROFINET_XML() {
    if (FProfinetFileName->exec() == QDialog::Accepted)
        runGsdmlSaveStage(m_ctx, this, FProfinetFileName->Name_File_XML);
}

void TFTravioFirmWare::Update_Device() {
    // The update window opens only over a freshly written image.
    if (compileAndWriteImage(m_ctx, this)) FBootTCP->exec();
}

void TFTravioFirmWare::applyTimerRule() {
    if (m_ctx.state.Enable_Internet && m_ctx.state.Enable_Update) {
        if (!Timer_Update->isActive()) Timer_Update->start();
    } else {
        Timer_Update->stop();
    }
}

void TFTravioFirmWare::Timer_UpdateTimer() {
    Timer_Update->stop();
    if (FSoftOptions->Check_Version()) {
        const QString link = QString::fromLatin1(Maker_Download_Url);
        LL_Update->setProperty("link", link);
        LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(link, m_ctx.str(16).toHtmlEscaped()));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    Timer_Update->setInterval(Later_Checks_Ms);
    Timer_Update->start();
}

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
    if (watched == L_Korvan && event->type() == QEvent::MouseButtonRelease) {
        m_ctx.browser.open(QString::fromLatin1(Maker_Home_Url));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFTravioFirmWare::closeEvent(QCloseEvent* event) {
    // The settings are written at every close; a failure is shown and the program still closes.
    if (const Status saved = Save_Setting(m_ctx.state); !saved.ok())
        m_ctx.prompts.error(this, m_ctx.str(1105) + toQ(saved.error()));
    event->accept();
}

} // namespace uc::ui
