#pragma once

#include <QFrame>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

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

// The button panel P_Button along the bottom of a dialog, from `top` to the dialog's `height`, with
// Btn_OK (the default button) and Btn_Cancel at its right end. Cancel rejects the dialog; the
// caller connects OK.
struct ButtonPanel {
    QFrame* P_Button;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

ButtonPanel makeButtonPanel(QDialog* dialog, int top, int width, int height);

} // namespace uc::ui
