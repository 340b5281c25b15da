#pragma once

#include <functional>
#include <string>

#include "boot/update_sequencer.hpp"

// The update tool's window: title, current step, a progress bar and the log; it closes by itself
// after success and stays open after a failure until the user closes it.
struct RunCallbacks {
    std::function<void(const uc::boot::Progress&)> progress;
    std::function<void(const std::string&)> log;
};

// Runs `work` on a worker thread while the window shows its progress. Returns work's outcome.
uc::boot::UpdateOutcome runWithProgressWindow(int& argc, char** argv, const std::string& title,
                                              const std::function<uc::boot::UpdateOutcome(const RunCallbacks&)>& work);
