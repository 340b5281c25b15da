#include "ui/generators/profinet_file_name_dialog.hpp"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/constants.hpp"
#include "core/generators/gsdml_file_name.hpp"

namespace uc::ui {

namespace {

constexpr int Client_Width = 540;
constexpr int Client_Height = 205;

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& style = {}) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

} // namespace

TFProfinetFileName::TFProfinetFileName(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx), m_startDay{ctx.startDate.year(), ctx.startDate.month(), ctx.startDate.day()} {
    setObjectName(QStringLiteral("FProfinetFileName"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* P_Title = new QFrame(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    P_Title->setGeometry(0, 0, Client_Width, 52);
    P_Title->setStyleSheet(
        QStringLiteral("#P_Title { background: white; border-bottom: 1px solid silver; }"));
    L_SW_Code = makeLabel(P_Title, "L_SW_Code", QRect(12, 2, 300, 30),
                          QStringLiteral("color: grey; font-size: 20pt; font-weight: bold;"));
    L_SW_Code->setText(QString::fromLatin1(SW_Code));
    L_SW_Desc = makeLabel(P_Title, "L_SW_Desc", QRect(14, 31, Client_Width - 28, 18));

    L_Select_Name = makeLabel(this, "L_Select_Name", QRect(12, 62, Client_Width - 24, 20),
                              QStringLiteral("font-weight: bold;"));

    const int labelTop = 92, fieldTop = 112;
    L_FixPart_1 = makeLabel(this, "L_FixPart_1", QRect(12, labelTop, 200, 18));
    L_XML_Fix1 = makeLabel(this, "L_XML_Fix1", QRect(12, fieldTop, 200, 24));
    L_XML_Fix1->setText(QString::fromLatin1(Gsdml_Name_Prefix));
    L_XML_Fix1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    L_UsedPart = makeLabel(this, "L_UsedPart", QRect(218, labelTop, 180, 18));
    E_XML_User = new QLineEdit(this);
    E_XML_User->setObjectName(QStringLiteral("E_XML_User"));
    E_XML_User->setGeometry(218, fieldTop, 180, 24);
    L_UsedPart->setBuddy(E_XML_User);

    L_FixPart_2 = makeLabel(this, "L_FixPart_2", QRect(404, labelTop, 124, 18));
    L_XML_Fix2 = makeLabel(this, "L_XML_Fix2", QRect(404, fieldTop, 124, 24));
    L_XML_Fix2->setText(QString::fromStdString(gsdmlNameSuffix(m_startDay)));

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(Client_Width - 196, Client_Height - 40, 88, 28);
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(Client_Width - 100, Client_Height - 40, 88, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(E_XML_User, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    setFixedSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFProfinetFileName::Set_Lang() {
    setWindowTitle(m_ctx.str(188));
    L_SW_Desc->setText(m_ctx.str(189));
    L_Select_Name->setText(m_ctx.str(190));
    L_FixPart_1->setText(m_ctx.str(191));
    L_UsedPart->setText(m_ctx.str(192));
    L_FixPart_2->setText(m_ctx.str(193));
    Btn_OK->setText(m_ctx.str(194));
    Btn_Cancel->setText(m_ctx.str(195));
}

void TFProfinetFileName::showEvent(QShowEvent* event) {
    E_XML_User->setFocus();
    QDialog::showEvent(event);
}

void TFProfinetFileName::Btn_OKClick() {
    const std::string userPart = toStd(E_XML_User->text());
    // The name becomes a file in the chosen folder: nothing in it may lead elsewhere.
    if (!isSafeGsdmlUserPart(userPart)) {
        m_ctx.prompts.error(this, m_ctx.str(1155));
        E_XML_User->setFocus();
        return;
    }
    Name_File_XML = QString::fromStdString(composeGsdmlFileName(userPart, m_startDay));
    accept();
}

} // namespace uc::ui
