/*
 * The Software Options dialog keeps its choices in its own members until OK. Each show the program
 * makes reloads the language list, the saved language and the check boxes from the shared state.
 * Language slots are filled page by page from what Update_Lang_Page computes. Choosing a language
 * loads its strings at once and re-labels the windows, but the state keeps the old language until
 * Btn_OK_Click writes every choice back. Cancel writes nothing. The update check blocks with
 * timers paused, and its result is kept so a language change can redraw it.
 */
#include "ui/app/soft_options_window.hpp"

#include <QKeyEvent>
#include <QPixmap>
#include <QShowEvent>

#include "core/app/constants.hpp"
#include "core/app/version_check.hpp"
#include "core/i18n/language_pages.hpp"
#include "ui/app/icons.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui_soft_options_window.h"

namespace uc::ui {

namespace {

// String-table entries of this window (the language page's own are beside its rules).
constexpr int Entry_Caption = 51;
constexpr int Entry_Subtitle = 52;
constexpr int Entry_Language_Tab = 53;
constexpr int Entry_Connection_Tab = 54;
constexpr int Entry_Previous = 58;
constexpr int Entry_Next = 59;
constexpr int Entry_Enable_Internet = 60;
constexpr int Entry_Check_At_Start = 61;
constexpr int Entry_Check_Update = 62;
constexpr int Entry_OK = 63;
constexpr int Entry_Cancel = 64;
constexpr int Entry_New_Version = 65;
constexpr int Entry_No_Update = 66;
constexpr int Entry_Advanced_Tab = 855;
constexpr int Entry_Open_Advanced = 856;

} // namespace

TFSoftOptions::TFSoftOptions(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFSoftOptions>()), m_ctx(ctx) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui->setupUi(this);
    QTabWidget* pages = m_ui->PC_Options;
    // These two tabs are hidden, yet their check boxes are still loaded at show and written at OK,
    // so those values pass through unchanged.
    pages->setTabVisible(pages->indexOf(m_ui->TS_AdvanceFunctions), false);
    pages->setTabVisible(pages->indexOf(m_ui->TS_Soft_Settings), false);

    // Two columns of three slots: 1 to 3 on the left, 4 to 6 on the right; picture left of the name.
    m_flags = {m_ui->I_L1, m_ui->I_L2, m_ui->I_L3, m_ui->I_L4, m_ui->I_L5, m_ui->I_L6};
    // m_flags[i] and m_names[i] form slot i, and eventFilter turns that index into slot number i +
    // 1.
    m_names = {m_ui->L_L1, m_ui->L_L2, m_ui->L_L3, m_ui->L_L4, m_ui->L_L5, m_ui->L_L6};
    // A click on a picture or a name chooses; so do Enter and Space on a name, which takes the focus.
    for (int i = 0; i < i18n::Language_Slots; ++i)
        for (QLabel* l : {m_flags[i], m_names[i]})
            l->installEventFilter(this);
    connect(m_ui->Btn_Prev, &QPushButton::clicked, this, &TFSoftOptions::Btn_Prev_Click);
    connect(m_ui->Btn_Next, &QPushButton::clicked, this, &TFSoftOptions::Btn_Next_Click);

    // The result line stays hidden until a check has been run; showCheckResult decides its text
    // and visibility.
    m_ui->LL_Check_Update->hide();
    // After each click on an internet box, the enabled state of the dependent controls is worked
    // out again.
    connect(m_ui->CB_En_Con, &QCheckBox::clicked, this, &TFSoftOptions::updateCheckBoxes);
    connect(m_ui->CB_Update, &QCheckBox::clicked, this, &TFSoftOptions::updateCheckBoxes);
    connect(m_ui->Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_Update_Click);
    connect(m_ui->LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { m_ctx.browser.open(link); });
    connect(m_ui->CB_Soft_Set_Jump_Table, &QCheckBox::clicked, this, &TFSoftOptions::updateCheckBoxes);
    connect(m_ui->CB_DoubleClick_Auto_Size, &QCheckBox::clicked, this, &TFSoftOptions::updateCheckBoxes);

    connect(m_ui->Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OK_Click);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Subtitle));
    m_ui->PC_Options->setTabText(m_ui->PC_Options->indexOf(m_ui->TS_Language), m_ctx.str(Entry_Language_Tab));
    m_ui->PC_Options->setTabText(m_ui->PC_Options->indexOf(m_ui->TS_Con_Options),
                                 m_ctx.str(Entry_Connection_Tab));
    m_ui->PC_Options->setTabText(m_ui->PC_Options->indexOf(m_ui->TS_AdvanceFunctions),
                                 m_ctx.str(Entry_Advanced_Tab));
    m_ui->L_Sel_Lang->setText(m_ctx.str(i18n::Entry_Language_Selected));
    // This page line is only a placeholder until showLanguagePage writes the real page numbers.
    m_ui->L_Page_Lang->setText(m_ctx.str(i18n::Entry_Language_Page) + QStringLiteral("1") +
                               m_ctx.str(i18n::Entry_Language_Page_Of) + QStringLiteral("1"));
    m_ui->Btn_Prev->setText(m_ctx.str(Entry_Previous));
    m_ui->Btn_Next->setText(m_ctx.str(Entry_Next));
    m_ui->CB_En_Con->setText(m_ctx.str(Entry_Enable_Internet));
    m_ui->CB_Update->setText(m_ctx.str(Entry_Check_At_Start));
    m_ui->Btn_Check_Update->setText(m_ctx.str(Entry_Check_Update));
    m_ui->Btn_OK->setText(m_ctx.str(Entry_OK));
    m_ui->Btn_Cancel->setText(m_ctx.str(Entry_Cancel));
    m_ui->Btn_Advance_Functions->setText(m_ctx.str(Entry_Open_Advanced));
    // The last check result is shown again in the new language rather than reset.
    showCheckResult();
    assignMnemonics(this);
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as restoring from minimized. Only
    // a show made by the program resets the page, so restoring keeps unsaved choices.
    if (!event->spontaneous()) {
        // Language_In_Use starts as the saved language; choices change only this member until OK.
        Language_In_Use = m_ctx.state.Language;
        SL_Languages = i18n::Create_Lang_List(m_ctx.state.languageFolders());
        Show_Page = 1;
        showLanguagePage(1);
        m_checkResult = CheckResult::None;
        showCheckResult();
        m_ui->PC_Options->setCurrentWidget(m_ui->TS_Language);
        m_ui->CB_En_Con->setChecked(m_ctx.state.Enable_Internet);
        m_ui->CB_Update->setChecked(m_ctx.state.Enable_Update);
        m_ui->CB_Soft_Set_Jump_Table->setChecked(m_ctx.state.Enable_Jump_Field_Tables);
        m_ui->CB_DoubleClick_Auto_Size->setChecked(m_ctx.state.Enable_Double_Click_Auto_Size);
        updateCheckBoxes();
        // Focus goes to the first language name when it is shown, otherwise to OK.
        if (QWidget* first = m_names[0]->isVisibleTo(this) ? static_cast<QWidget*>(m_names[0]) : m_ui->Btn_OK)
            first->setFocus();
    }
    QDialog::showEvent(event);
}

void TFSoftOptions::showLanguagePage(int Num_Page) {
    // Update_Lang_Page computes all texts, slot contents and button visibility for the page; this
    // method only copies them into the widgets.
    const i18n::LanguagePageView view = uc::i18n::Update_Lang_Page(
        m_ctx.strings, SL_Languages, Num_Page, Language_In_Use, m_ctx.state.languageFolders());
    m_ui->L_Sel_Lang->setText(toQ(view.selectedText));
    m_ui->L_Page_Lang->setText(toQ(view.pageText));
    m_ui->Btn_Prev->setVisible(view.previousVisible);
    m_ui->Btn_Next->setVisible(view.nextVisible);
    for (int i = 0; i < i18n::Language_Slots; ++i) {
        const i18n::LanguageSlot& slot = view.languageSlots[static_cast<size_t>(i)];
        m_names[i]->setVisible(slot.shown);
        m_names[i]->setText(toQ(slot.name));
        QPixmap flag;
        // A hidden slot or one without a flag file gets a null pixmap, which hides the picture
        // below.
        if (slot.shown && !slot.flag.empty())
            flag = icons::pictureFile(QString::fromStdString(slot.flag.string()), m_flags[i]->size(),
                                      devicePixelRatio());
        // A picture that cannot be read counts as missing; the name stays and stays clickable.
        m_flags[i]->setPixmap(flag);
        m_flags[i]->setVisible(slot.shown && !flag.isNull());
    }
}

void TFSoftOptions::Btn_Next_Click() {
    // The page count comes from the number of language files, so Next works within the list.
    Show_Page = i18n::nextLanguagePage(Show_Page, i18n::languagePageCount(SL_Languages.size()));
    showLanguagePage(Show_Page);
}

void TFSoftOptions::Btn_Prev_Click() {
    Show_Page = i18n::previousLanguagePage(Show_Page);
    showLanguagePage(Show_Page);
}

void TFSoftOptions::chooseLanguage(int slot) {
    // An empty name means the slot holds no language on this page; the click does nothing.
    const std::string chosen = i18n::chosenLanguage(SL_Languages, Show_Page, slot);
    if (chosen.empty())
        return;
    // If the user declines, nothing changes.
    if (!m_ctx.prompts.question(this, toQ(i18n::languageQuestion(m_ctx.strings, Language_In_Use, chosen))))
        return;
    Language_In_Use = chosen;
    // Load_Language reads the language from the state; the state keeps its language until OK.
    const std::string remembered = m_ctx.state.Language;
    m_ctx.state.Language = chosen;
    m_ctx.state.Language =
        i18n::Load_Language(m_ctx.strings, m_ctx.state.languageFolders(), m_ctx.state.Language);
    // Restoring the state keeps Cancel harmless, because only Btn_OK_Click stores Language_In_Use.
    m_ctx.state.Language = remembered;
    // The main window gives every window its texts; alone, this window takes its own.
    if (m_ctx.events.languageHasListener())
        emit m_ctx.events.languageChanged();
    else
        Set_Lang();
    // The language page is drawn again so its texts and the selected language follow the new
    // strings.
    showLanguagePage(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    // The release of the mouse button counts as the click, not the press.
    const bool click = event->type() == QEvent::MouseButtonRelease;
    bool key = false;
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        key = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    }
    if (click || key) {
        for (int i = 0; i < i18n::Language_Slots; ++i) {
            if (watched == m_flags[i] || watched == m_names[i]) {
                // Slots are numbered from 1. Returning true consumes the event so the label does
                // nothing else with it.
                chooseLanguage(i + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::updateCheckBoxes() {
    // Update_CheckBox decides from the two internet boxes which update controls may be used.
    const app::UpdateControls c =
        uc::app::Update_CheckBox(m_ui->CB_En_Con->isChecked(), m_ui->CB_Update->isChecked());
    m_ui->CB_Update->setEnabled(c.updateEnabled);
    m_ui->Btn_Check_Update->setEnabled(c.checkEnabled);
}

bool TFSoftOptions::Check_Version() {
    // The query waits keeping the windows painted: no timer tick may start a second one meanwhile.
    emit m_ctx.events.pauseTimersRequested(true);
    const std::optional<QByteArray> body = m_ctx.http.get(toQ(app::versionQueryUrl()));
    emit m_ctx.events.pauseTimersRequested(false);
    return body && app::isNewerVersion(body->toStdString());
}

void TFSoftOptions::Btn_Check_Update_Click() {
    // The result is stored so that Set_Lang can show it again after a language change.
    m_checkResult = Check_Version() ? CheckResult::Newer : CheckResult::NoUpdate;
    showCheckResult();
}

void TFSoftOptions::showCheckResult() {
    switch (m_checkResult) {
    case CheckResult::None:
        m_ui->LL_Check_Update->hide();
        return;
    case CheckResult::Newer:
        // The label shows rich text, so the caption is HTML-escaped. A click on the link opens the
        // download page in the browser through linkActivated.
        m_ui->LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                           .arg(QString::fromLatin1(app::Maker_Download_Url),
                                                m_ctx.str(Entry_New_Version).toHtmlEscaped()));
        break;
    case CheckResult::NoUpdate:
        // This text is escaped as well, because the label treats it as rich text.
        m_ui->LL_Check_Update->setText(m_ctx.str(Entry_No_Update).toHtmlEscaped());
        break;
    }
    m_ui->LL_Check_Update->show();
}

void TFSoftOptions::Btn_OK_Click() {
    // This is the only place the dialog writes to the state; reject leaves every value as it was.
    m_ctx.state.Language = Language_In_Use;
    m_ctx.state.Enable_Internet = m_ui->CB_En_Con->isChecked();
    m_ctx.state.Enable_Update = m_ui->CB_Update->isChecked();
    m_ctx.state.Enable_Jump_Field_Tables = m_ui->CB_Soft_Set_Jump_Table->isChecked();
    m_ctx.state.Enable_Double_Click_Auto_Size = m_ui->CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

} // namespace uc::ui
