#include "ui/app/new_project_dialog.hpp"

namespace uc::ui {

TFNew_Project::TFNew_Project(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FNew_Project"));
    Set_Lang();
}

void TFNew_Project::Set_Lang() { setWindowTitle(m_ctx.tr(38)); }

} // namespace uc::ui
