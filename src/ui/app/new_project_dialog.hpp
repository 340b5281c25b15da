#pragma once

#include <QDialog>

#include "ui/platform/app_context.hpp"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace uc::ui {

// New configuration: asks for a name, creates the project folder under PROJECTS and makes it the
// active project. The text box is emptied each time the dialog is shown.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();
    // Creates the project named in E_New_Proj; an error box and the dialog stays open on a refusal.
    void Btn_OK_Click();

    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QFrame* P_Button;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
