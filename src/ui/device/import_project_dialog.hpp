#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class ImportProjectDialog;
}

// Create project from device: asks for a name with the rules of New and creates the project from
// a configuration image under PROJECTS. The active project stays as it is.
class ImportProjectDialog : public QDialog {
    Q_OBJECT
public:
    ImportProjectDialog(AppContext& ctx, std::string imageBytes, QWidget* parent = nullptr);
    ~ImportProjectDialog() override;
    void Set_Lang();
    // Creates the project named in E_Name; an error box and the dialog stays open on a refusal, an
    // information box naming what the image does not carry on success.
    void Btn_OK_Click();

private:
    std::unique_ptr<Ui::ImportProjectDialog> m_ui;
    AppContext& m_ctx;
    std::string m_image;
};

} // namespace uc::ui
