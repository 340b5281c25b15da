#include "ui/snmp/snmp_trap_access_window.hpp"

namespace uc::ui {

TFSNMP_Trap_Access::TFSNMP_Trap_Access(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FSNMP_Trap_Access"));
    Set_Lang();
}

void TFSNMP_Trap_Access::Set_Lang() { setWindowTitle(m_ctx.tr(1000)); }

} // namespace uc::ui
