#include "ui/app/about_dialog.hpp"

namespace uc::ui {

TFAbout::TFAbout(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FAbout"));
    Set_Lang();
}

void TFAbout::Set_Lang() { setWindowTitle(QStringLiteral("About...")); }

} // namespace uc::ui
