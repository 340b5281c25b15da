#include "ui/app/open_conf_dialog.hpp"

namespace uc::ui {

TFOpenConf::TFOpenConf(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FOpenConf"));
    Set_Lang();
}

void TFOpenConf::Set_Lang() { setWindowTitle(m_ctx.tr(46)); }

} // namespace uc::ui
