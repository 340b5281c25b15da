#pragma once

#include <functional>
#include <string>

#include "boot/boot_client.hpp"
#include "boot/update_plan.hpp"

// Carries out an update plan against a device over datagrams: retries, time-outs, verification.
namespace uc::boot {

struct UpdateOutcome {
    bool ok = false;
    std::string message; // what was done, or what failed
};

UpdateOutcome runUpdatePlan(const UpdatePlan& plan, Transport& transport, const SequencerSettings& settings,
                            const std::function<void(const Progress&)>& progress = {},
                            const std::function<void(const std::string&)>& log = {});

} // namespace uc::boot
