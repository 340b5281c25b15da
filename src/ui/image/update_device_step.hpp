#pragma once

#include "ui/platform/app_context.hpp"

namespace uc::ui {

// The first half of Update Device: compiles the active project and writes bin/bank.bin.
// Shows errors and warnings itself. True when the image was written and the Ethernet update
// window may open.
bool compileAndWriteImage(AppContext& ctx, QWidget* parent);

} // namespace uc::ui
