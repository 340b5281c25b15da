#pragma once

#include <QDialog>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// Placeholder until this window is built.
class TFProfinetFileName : public QDialog {
    Q_OBJECT
public:
    explicit TFProfinetFileName(AppContext& ctx, QWidget* parent = nullptr);
    void Set_Lang();
    // The composed file name, left here on OK.
    QString Name_File_XML;

private:
    AppContext& m_ctx;
};

} // namespace uc::ui
