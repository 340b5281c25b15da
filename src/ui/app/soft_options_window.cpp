#include "ui/app/soft_options_window.hpp"

#include <QKeyEvent>
#include <QPixmap>
#include <QShowEvent>

#include "core/app/constants.hpp"
#include "core/app/version_check.hpp"
#include "core/i18n/language_pages.hpp"
#include "ui/app/title_panel.hpp"

namespace uc::ui {

namespace {
constexpr int Client_Width = 509;
constexpr int Client_Height = 373;
constexpr int Button_Panel_Top = 326;
constexpr int Flag_Size = 48;
} // namespace

TFSoftOptions::TFSoftOptions(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FSoftOptions"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    const TitlePanel title = makeTitlePanel(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    P_Title->setGeometry(0, 0, Client_Width, Title_Panel_Height);
    L_SW_Code->setText(QString::fromLatin1(SW_Code));

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, Title_Panel_Height + 6, Client_Width - 16, Button_Panel_Top - Title_Panel_Height - 10);
    buildLanguagePage();
    buildConnectionPage();
    buildHiddenPages();

    const ButtonPanel buttons = makeButtonPanel(this, Button_Panel_Top, Client_Width, Client_Height);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OK_Click);

    setFixedSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFSoftOptions::buildLanguagePage() {
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    PC_Options->addTab(TS_Language, QString());

    L_Sel_Lang = new QLabel(TS_Language);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->setGeometry(14, 10, 460, 20);
    QFont bold = L_Sel_Lang->font();
    bold.setBold(true);
    L_Sel_Lang->setFont(bold);

    // Two columns of three slots: 1 to 3 on the left, 4 to 6 on the right; picture left of the name.
    for (int i = 0; i < Language_Slots; ++i) {
        const int x = i < 3 ? 24 : 256;
        const int y = 38 + (i % 3) * 54;
        I_L[i] = new QLabel(TS_Language);
        I_L[i]->setObjectName(QStringLiteral("I_L%1").arg(i + 1));
        I_L[i]->setGeometry(x, y, Flag_Size, Flag_Size);
        I_L[i]->setScaledContents(true);
        L_L[i] = new QLabel(TS_Language);
        L_L[i]->setObjectName(QStringLiteral("L_L%1").arg(i + 1));
        L_L[i]->setGeometry(x + Flag_Size + 10, y + 14, 160, 20);
        // The names take the keyboard focus too: Enter or Space chooses, like a click.
        L_L[i]->setFocusPolicy(Qt::StrongFocus);
        for (QLabel* l : {I_L[i], L_L[i]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
    }

    Btn_Prev = new QPushButton(TS_Language);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->setGeometry(14, 208, 96, 26);
    L_Page_Lang = new QLabel(TS_Language);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->setGeometry(120, 208, 245, 26);
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    Btn_Next = new QPushButton(TS_Language);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setGeometry(375, 208, 96, 26);
    connect(Btn_Prev, &QPushButton::clicked, this, &TFSoftOptions::Btn_Prev_Click);
    connect(Btn_Next, &QPushButton::clicked, this, &TFSoftOptions::Btn_Next_Click);
}

void TFSoftOptions::buildConnectionPage() {
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    PC_Options->addTab(TS_Con_Options, QString());

    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_En_Con->setGeometry(20, 20, 440, 22);
    CB_Update = new QCheckBox(TS_Con_Options);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    CB_Update->setGeometry(44, 48, 416, 22);
    Btn_Check_Update = new QPushButton(TS_Con_Options);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setGeometry(20, 90, 220, 28);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->setGeometry(20, 130, 450, 40);
    LL_Check_Update->setWordWrap(true);
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Check_Update->hide();

    connect(CB_En_Con, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
    connect(CB_Update, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_Update_Click);
    connect(LL_Check_Update, &QLabel::linkActivated, this, [this](const QString& link) { m_ctx.browser.open(link); });
}

void TFSoftOptions::buildHiddenPages() {
    TS_AdvanceFunctions = new QWidget;
    TS_AdvanceFunctions->setObjectName(QStringLiteral("TS_AdvanceFunctions"));
    Btn_Advance_Functions = new QPushButton(TS_AdvanceFunctions);
    Btn_Advance_Functions->setObjectName(QStringLiteral("Btn_Advance_Functions"));
    Btn_Advance_Functions->setGeometry(20, 20, 240, 28);
    // The advanced-functions window belongs to no converter of this edition; its page stays hidden.

    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
    CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
    CB_Soft_Set_Jump_Table->setGeometry(20, 20, 440, 22);
    CB_Soft_Set_Jump_Table->setText(QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
    CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
    CB_DoubleClick_Auto_Size->setGeometry(20, 48, 440, 22);
    CB_DoubleClick_Auto_Size->setText(QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    connect(CB_Soft_Set_Jump_Table, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
    connect(CB_DoubleClick_Auto_Size, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);

    PC_Options->setTabVisible(PC_Options->addTab(TS_AdvanceFunctions, QString()), false);
    PC_Options->setTabVisible(PC_Options->addTab(TS_Soft_Settings, QStringLiteral("Software Settings")), false);
}

void TFSoftOptions::Set_Lang() {
    setWindowTitle(m_ctx.str(51));
    L_SW_Desc->setText(m_ctx.str(52));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), m_ctx.str(53));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), m_ctx.str(54));
    PC_Options->setTabText(PC_Options->indexOf(TS_AdvanceFunctions), m_ctx.str(855));
    L_Sel_Lang->setText(m_ctx.str(55));
    L_Page_Lang->setText(m_ctx.str(56) + QStringLiteral("1") + m_ctx.str(57) + QStringLiteral("1"));
    Btn_Prev->setText(m_ctx.str(58));
    Btn_Next->setText(m_ctx.str(59));
    CB_En_Con->setText(m_ctx.str(60));
    CB_Update->setText(m_ctx.str(61));
    Btn_Check_Update->setText(m_ctx.str(62));
    Btn_OK->setText(m_ctx.str(63));
    Btn_Cancel->setText(m_ctx.str(64));
    Btn_Advance_Functions->setText(m_ctx.str(856));
    showCheckResult();
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        Language_In_Use = m_ctx.state.Language;
        SL_Languages = Create_Lang_List(m_ctx.state.languageFolders());
        Show_Page = 1;
        Update_Lang_Page(1);
        m_checkResult = CheckResult::None;
        showCheckResult();
        PC_Options->setCurrentWidget(TS_Language);
        CB_En_Con->setChecked(m_ctx.state.Enable_Internet);
        CB_Update->setChecked(m_ctx.state.Enable_Update);
        CB_Soft_Set_Jump_Table->setChecked(m_ctx.state.Enable_Jump_Field_Tables);
        CB_DoubleClick_Auto_Size->setChecked(m_ctx.state.Enable_Double_Click_Auto_Size);
        Update_CheckBox();
        if (QWidget* first = L_L[0]->isVisibleTo(this) ? static_cast<QWidget*>(L_L[0]) : Btn_OK) first->setFocus();
    }
    QDialog::showEvent(event);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
    const LanguagePageView view = uc::Update_Lang_Page(m_ctx.strings, SL_Languages, Num_Page, Language_In_Use,
                                                       m_ctx.state.languageFolders());
    L_Sel_Lang->setText(toQ(view.selectedText));
    L_Page_Lang->setText(toQ(view.pageText));
    Btn_Prev->setVisible(view.previousVisible);
    Btn_Next->setVisible(view.nextVisible);
    for (int i = 0; i < Language_Slots; ++i) {
        const LanguageSlot& slot = view.languageSlots[static_cast<size_t>(i)];
        L_L[i]->setVisible(slot.shown);
        L_L[i]->setText(toQ(slot.name));
        QPixmap flag;
        if (slot.shown && !slot.flag.empty()) flag.load(QString::fromStdString(slot.flag.string()));
        // A picture that cannot be read counts as missing; the name stays and stays clickable.
        I_L[i]->setPixmap(flag);
        I_L[i]->setVisible(slot.shown && !flag.isNull());
    }
}

void TFSoftOptions::Btn_Next_Click() {
    Show_Page = nextLanguagePage(Show_Page, languagePageCount(SL_Languages.size()));
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Btn_Prev_Click() {
    Show_Page = previousLanguagePage(Show_Page);
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::chooseLanguage(int slot) {
    const std::string chosen = chosenLanguage(SL_Languages, Show_Page, slot);
    if (chosen.empty()) return;
    if (!m_ctx.prompts.question(this, toQ(languageQuestion(m_ctx.strings, Language_In_Use, chosen)))) return;
    Language_In_Use = chosen;
    // Load_Language reads the language from the state; the state keeps its language until OK.
    const std::string remembered = m_ctx.state.Language;
    m_ctx.state.Language = chosen;
    m_ctx.state.Language = Load_Language(m_ctx.strings, m_ctx.state.languageFolders(), m_ctx.state.Language);
    m_ctx.state.Language = remembered;
    if (m_ctx.changeLanguage)
        m_ctx.changeLanguage();
    else
        Set_Lang();
    Update_Lang_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    const bool click = event->type() == QEvent::MouseButtonRelease;
    bool key = false;
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        key = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    }
    if (click || key) {
        for (int i = 0; i < Language_Slots; ++i) {
            if (watched == I_L[i] || watched == L_L[i]) {
                chooseLanguage(i + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::Update_CheckBox() {
    const UpdateControls c = uc::Update_CheckBox(CB_En_Con->isChecked(), CB_Update->isChecked());
    CB_Update->setEnabled(c.updateEnabled);
    Btn_Check_Update->setEnabled(c.checkEnabled);
}

bool TFSoftOptions::Check_Version() {
    // The query waits keeping the windows painted: no timer tick may start a second one meanwhile.
    if (m_ctx.pauseTimers) m_ctx.pauseTimers(true);
    const std::optional<QByteArray> body = m_ctx.http.get(toQ(versionQueryUrl()));
    if (m_ctx.pauseTimers) m_ctx.pauseTimers(false);
    return body && isNewerVersion(body->toStdString());
}

void TFSoftOptions::Btn_Check_Update_Click() {
    m_checkResult = Check_Version() ? CheckResult::Newer : CheckResult::NoUpdate;
    showCheckResult();
}

void TFSoftOptions::showCheckResult() {
    switch (m_checkResult) {
    case CheckResult::None:
        LL_Check_Update->hide();
        return;
    case CheckResult::Newer:
        LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(QString::fromLatin1(Maker_Download_Url), m_ctx.str(65).toHtmlEscaped()));
        break;
    case CheckResult::NoUpdate:
        LL_Check_Update->setText(m_ctx.str(66).toHtmlEscaped());
        break;
    }
    LL_Check_Update->show();
}

void TFSoftOptions::Btn_OK_Click() {
    m_ctx.state.Language = Language_In_Use;
    m_ctx.state.Enable_Internet = CB_En_Con->isChecked();
    m_ctx.state.Enable_Update = CB_Update->isChecked();
    m_ctx.state.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    m_ctx.state.Enable_Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

} // namespace uc::ui
