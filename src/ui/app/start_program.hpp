#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "ui/platform/app_context.hpp"

namespace uc::ui {

inline constexpr std::chrono::milliseconds Start_Program_Limit{150000};

// How a run of Start_Program came out.
struct ProgramRun {
    enum class Outcome { NotStarted, Ended, StillRunning };
    Outcome outcome = Outcome::NotStarted;
    // When it ended: its exit code, or nothing when it crashed.
    std::optional<int> exitCode;
    bool succeeded() const { return outcome == Outcome::Ended && exitCode == 0; }
};

// Starts a program and waits until it ends or `limit` has passed, checking every 10 ms. It shows
// no message itself: a program that cannot be started returns at once; one that runs longer keeps
// running; the caller tells the user what the result says. While it waits the windows keep
// painting but take no input, and no timer tick acts. `tipo` true starts the program hidden. It
// starts in `workingFolder`, or in its own folder when that is empty.
ProgramRun Start_Program(AppContext& ctx, const QString& NomeSW, const QString& Parameter, bool tipo,
                         std::chrono::milliseconds limit = Start_Program_Limit,
                         const QString& workingFolder = QString());

} // namespace uc::ui
