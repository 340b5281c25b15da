#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFOpenConf;
}

// Open configuration: lists the project folders and leaves the chosen one in Name_Conf. It
// changes no application state itself.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(AppContext& ctx, QWidget* parent = nullptr);
    ~TFOpenConf() override;
    void Set_Lang();

    void loadProjectList();
    int findProject(const QString& name) const;

    // Names of the project folders found when the dialog was last shown.
    std::vector<std::string> SL;
    // The chosen project name; the main window reads it after OK.
    QString Name_Conf;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFOpenConf> m_ui;
    AppContext& m_ctx;
};

} // namespace uc::ui
