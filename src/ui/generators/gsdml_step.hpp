#pragma once

#include <QString>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// The save stage of the PROFINET XML step: asks for the folder and writes the GSDML file under
// the composed name.
void runGsdmlSaveStage(AppContext& ctx, QWidget* parent, const QString& composedName);

} // namespace uc::ui
