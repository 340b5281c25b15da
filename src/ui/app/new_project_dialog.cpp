#include "ui/app/new_project_dialog.hpp"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/projects.hpp"
#include "ui/app/title_panel.hpp"

namespace uc::ui {

namespace {
constexpr int Client_Width = 331;
constexpr int Client_Height = 162;
} // namespace

TFNew_Project::TFNew_Project(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FNew_Project"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    const TitlePanel title = makeTitlePanel(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    P_Title->setGeometry(0, 0, Client_Width, Title_Panel_Height);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 60, Client_Width - 24, 18);

    E_New_Proj = new QLineEdit(this); // no length limit
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(12, 80, Client_Width - 24, 24);
    E_New_Proj->installEventFilter(this);
    Label1->setBuddy(E_New_Proj);

    const ButtonPanel buttons = makeButtonPanel(this, 114, Client_Width, Client_Height);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OK_Click);

    setTabOrder(E_New_Proj, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    setFixedSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(m_ctx.str(38));
    L_SW_Desc->setText(m_ctx.str(39));
    Label1->setText(m_ctx.str(40));
    Btn_OK->setText(m_ctx.str(41));
    Btn_Cancel->setText(m_ctx.str(42));
}

void TFNew_Project::showEvent(QShowEvent* event) {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    QDialog::showEvent(event);
}

bool TFNew_Project::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the name box is the OK button, messages included.
    if (watched == E_New_Proj && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_OK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFNew_Project::Btn_OK_Click() {
    // The name is taken exactly as typed.
    const EntryStatus created = Create_Project(m_ctx.state, toStd(E_New_Proj->text()));
    if (!created.ok()) {
        m_ctx.prompts.error(this, m_ctx.str(created.error()));
        E_New_Proj->setFocus();
        return;
    }
    accept();
}

} // namespace uc::ui
