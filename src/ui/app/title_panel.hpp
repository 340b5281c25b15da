#pragma once

#include <QFrame>
#include <QLabel>

namespace uc::ui {

// The title panel P_Title of a dialog: the software code in large grey type (L_SW_Code) over the
// window's subtitle (L_SW_Desc), on a white band with a rule under it.
struct TitlePanel {
    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
};

inline constexpr int Title_Panel_Height = 52;

TitlePanel makeTitlePanel(QWidget* parent);

} // namespace uc::ui
