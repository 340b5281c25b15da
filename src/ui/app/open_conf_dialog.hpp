#pragma once

#include <QDialog>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// Placeholder until this window is built.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();
    // The chosen project name; the main window reads it after OK.
    QString Name_Conf;

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
