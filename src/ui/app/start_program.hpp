#pragma once

#include <QString>
#include <chrono>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

inline constexpr std::chrono::milliseconds Start_Program_Limit{150000};

// Starts a program and waits until it ends or `limit` has passed, checking every 10 ms. Silent:
// a program that cannot be started returns at once; one that runs longer keeps running. While it
// waits the windows keep painting but take no input, and no timer tick acts. `tipo` true starts
// the program hidden. It starts in `workingFolder`, or in its own folder when that is empty.
void Start_Program(AppContext& ctx, const QString& NomeSW, const QString& Parameter, bool tipo,
                   std::chrono::milliseconds limit = Start_Program_Limit,
                   const QString& workingFolder = QString());

} // namespace uc::ui
