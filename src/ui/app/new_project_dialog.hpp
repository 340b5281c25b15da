#pragma once

#include <QDialog>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// Placeholder until this window is built.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
