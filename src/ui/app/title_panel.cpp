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

} // namespace uc::ui
