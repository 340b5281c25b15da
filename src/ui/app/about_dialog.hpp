#pragma once

#include <QDialog>

#include "ui/platform/app_context.hpp"

class QLabel;
class QPushButton;

namespace uc::ui {

// About: the configurator's code, version and manual, with the maker's logo and address. Its
// texts are fixed; the logo and the address open the maker's home page. Under the logo, the
// workspace folder in use: a link that opens it.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(AppContext& ctx, QWidget* parent = nullptr);
    // The texts are fixed: only the caption and the workspace's title are set.
    void Set_Lang();

    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label3;
    QLabel* Label10;
    QLabel* Label8;
    QLabel* Label12;
    QLabel* Label4;
    QPushButton* LbButton1;
    QLabel* L_Workspace;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
