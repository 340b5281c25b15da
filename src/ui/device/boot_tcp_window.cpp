#include "ui/device/boot_tcp_window.hpp"

namespace uc::ui {

TFBootTCP::TFBootTCP(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FBootTCP"));
    Set_Lang();
}

void TFBootTCP::Set_Lang() { setWindowTitle(m_ctx.tr(70)); }

} // namespace uc::ui
