#include "ui/app/title_panel.hpp"

#include <QVBoxLayout>

#include "core/app/constants.hpp"

namespace uc::ui {

TitlePanel makeTitlePanel(QWidget* parent) {
    TitlePanel t{};
    t.P_Title = new QFrame(parent);
    t.P_Title->setObjectName(QStringLiteral("P_Title"));
    t.P_Title->setFixedHeight(Title_Panel_Height);
    t.P_Title->setAutoFillBackground(true);
    t.P_Title->setStyleSheet(
        QStringLiteral("#P_Title { background: white; border-bottom: 1px solid rgb(200,200,200); }"));

    t.L_SW_Code = new QLabel(QString::fromLatin1(SW_Code), t.P_Title);
    t.L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    t.L_SW_Code->setStyleSheet(QStringLiteral("color: grey; font-family: Verdana; font-size: 16pt;"));
    t.L_SW_Desc = new QLabel(t.P_Title);
    t.L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    t.L_SW_Desc->setStyleSheet(QStringLiteral("color: rgb(110,110,110); font-family: Verdana; font-weight: bold;"));

    auto* layout = new QVBoxLayout(t.P_Title);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(0);
    layout->addWidget(t.L_SW_Code);
    layout->addWidget(t.L_SW_Desc);
    return t;
}

ButtonPanel makeButtonPanel(QDialog* dialog, int top, int width, int height) {
    constexpr int buttonWidth = 88;
    constexpr int step = buttonWidth + 8;
    ButtonPanel b{};
    b.P_Button = new QFrame(dialog);
    b.P_Button->setObjectName(QStringLiteral("P_Button"));
    b.P_Button->setGeometry(0, top, width, height - top);
    b.Btn_OK = new QPushButton(b.P_Button);
    b.Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    b.Btn_OK->setGeometry(width - 2 * step, 10, buttonWidth, 28);
    b.Btn_OK->setDefault(true);
    b.Btn_Cancel = new QPushButton(b.P_Button);
    b.Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    b.Btn_Cancel->setGeometry(width - step, 10, buttonWidth, 28);
    QObject::connect(b.Btn_Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

} // namespace uc::ui
