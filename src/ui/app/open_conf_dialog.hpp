#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "ui/platform/app_context.hpp"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace uc::ui {

// Open configuration: lists the project folders and leaves the chosen one in Name_Conf. It
// changes no application state itself.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();

    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString& name) const;

    // Names of the project folders found when the dialog was last shown.
    std::vector<std::string> SL;
    // The chosen project name; the main window reads it after OK.
    QString Name_Conf;

    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
