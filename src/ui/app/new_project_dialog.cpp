/*
 * A fixed-size dialog that asks for a project name and passes it to app::Create_Project, which
 * works on the shared application state. Set_Lang fills every caption from the string table when
 * the dialog is built. Each time the dialog is shown, the name box is emptied and focused. Enter
 * in that box and the OK button both lead to Btn_OK_Click, which keeps the dialog open with an
 * error box on a refusal and accepts otherwise.
 */
#include "ui/app/new_project_dialog.hpp"

#include <QKeyEvent>

#include "core/app/projects.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/platform/shared_entries.hpp"
#include "ui_new_project_dialog.h"

namespace uc::ui {

namespace {

// String-table entries of this window.
constexpr int Entry_Caption = 38;
constexpr int Entry_Subtitle = 39;
constexpr int Entry_Name_Label = 40;

} // namespace

TFNew_Project::TFNew_Project(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFNew_Project>()), m_ctx(ctx) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui->setupUi(this);
    // The dialog filters this box's keys so that Enter can act as the OK button.
    m_ui->E_New_Proj->installEventFilter(this); // no length limit
    connect(m_ui->Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OK_Click);
    connect(m_ui->Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFNew_Project::~TFNew_Project() = default;

void TFNew_Project::Set_Lang() {
    setWindowTitle(m_ctx.str(Entry_Caption));
    m_ui->P_Title->setDescription(m_ctx.str(Entry_Subtitle));
    m_ui->Label1->setText(m_ctx.str(Entry_Name_Label));
    m_ui->Btn_OK->setText(m_ctx.str(Entry_New_Project_OK));
    m_ui->Btn_Cancel->setText(m_ctx.str(Entry_New_Project_Cancel));
    assignMnemonics(this);
}

void TFNew_Project::showEvent(QShowEvent* event) {
    m_ui->E_New_Proj->clear();
    m_ui->E_New_Proj->setFocus();
    QDialog::showEvent(event);
}

bool TFNew_Project::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the name box is the OK button, messages included.
    if (watched == m_ui->E_New_Proj && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_OK_Click();
            // Returning true consumes the key, so the dialog's own Enter handling does not also
            // act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFNew_Project::Btn_OK_Click() {
    // The name is taken exactly as typed.
    const platform::EntryStatus created = app::Create_Project(m_ctx.state, toStd(m_ui->E_New_Proj->text()));
    if (!created.ok()) {
        // The refusal carries a string-table entry number, so the message appears in the language
        // in use. Focus goes back to the box so the name can be corrected.
        m_ctx.prompts.error(this, m_ctx.str(created.error()));
        m_ui->E_New_Proj->setFocus();
        return;
    }
    accept();
}

} // namespace uc::ui
