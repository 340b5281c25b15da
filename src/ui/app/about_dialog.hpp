#pragma once

#include <QDialog>
#include <memory>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

namespace Ui {
class TFAbout;
}

// About: the configurator's code, version and manual, with the maker's logo and address. Its
// texts are fixed; the logo and the address open the maker's home page. Under the logo, the
// workspace folder in use: a link that opens it.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(AppContext& ctx, QWidget* parent = nullptr);
    ~TFAbout() override;
    // The texts are fixed: only the caption and the workspace's title are set.
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TFAbout> m_ui;
    AppContext& m_ctx;
};

} // namespace uc::ui
