#include "ui/comm/pargen_window.hpp"

namespace uc::ui {

TFParGen::TFParGen(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FParGen"));
    Set_Lang();
}

void TFParGen::Set_Lang() { setWindowTitle(m_ctx.tr(86)); }

} // namespace uc::ui
