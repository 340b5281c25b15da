#pragma once

#include <QDialog>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// Placeholder until this window is built.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();
    // The version query; true when the server reports a newer version.
    bool Check_Version() { return false; }

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
