#pragma once

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// The SNMP MIB step: asks for a file (SaveMIB) and writes the MIB module.
void runMibStep(AppContext& ctx, QWidget* parent);

} // namespace uc::ui
