#include "ui/generators/profinet_file_name_dialog.hpp"

namespace uc::ui {

TFProfinetFileName::TFProfinetFileName(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FProfinetFileName"));
    Set_Lang();
}

void TFProfinetFileName::Set_Lang() { setWindowTitle(m_ctx.tr(188)); }

} // namespace uc::ui
