/*
 * Starts an external program through the context's launcher and waits for it with timers paused,
 * turning the wait into a ProgramRun.
 */
#include "ui/app/start_program.hpp"

#include "ui/platform/busy_wait.hpp"

namespace uc::ui {

ProgramRun Start_Program(AppContext& ctx, const QString& NomeSW, const QString& Parameter, bool tipo,
                         std::chrono::milliseconds limit, const QString& workingFolder) {
    auto handle = ctx.launcher.start(NomeSW, Parameter, tipo, workingFolder);
    // A program that did not start gives outcome NotStarted with no exit code, and no pause is
    // requested.
    if (!handle)
        return {};
    emit ctx.events.pauseTimersRequested(true);
    const bool ended = waitKeepingWindowsPainted(
        ctx.clock, [&] { return handle->finished(); }, limit);
    if (ended)
        ctx.clock.sleep(std::chrono::milliseconds(10));
    emit ctx.events.pauseTimersRequested(false);
    if (!ended)
        return {ProgramRun::Outcome::StillRunning, std::nullopt};
    return {ProgramRun::Outcome::Ended, handle->exitCode()};
}

} // namespace uc::ui
