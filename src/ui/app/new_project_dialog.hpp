#pragma once

#include <QDialog>
#include <memory>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFNew_Project;
}

// New configuration: asks for a name, creates the project folder under PROJECTS and makes it the
// active project. The text box is emptied each time the dialog is shown.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(AppContext& ctx, QWidget* parent = nullptr);
    ~TFNew_Project() override;
    void Set_Lang();
    // Creates the project named in E_New_Proj; an error box and the dialog stays open on a refusal.
    void Btn_OK_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TFNew_Project> m_ui;
    AppContext& m_ctx;
};

} // namespace uc::ui
