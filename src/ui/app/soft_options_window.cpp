#include "ui/app/soft_options_window.hpp"

namespace uc::ui {

TFSoftOptions::TFSoftOptions(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FSoftOptions"));
    Set_Lang();
}

void TFSoftOptions::Set_Lang() { setWindowTitle(m_ctx.tr(51)); }

} // namespace uc::ui
