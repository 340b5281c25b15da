#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "core/device/valid_ip.hpp"

// The decision of the ping run of the Ethernet update window, with time and the echo injected.
namespace uc::device {

// What one echo attempt reports: a reply that carried data, an attempt that ended without data
// (time-out or an empty reply), or a failure of the echo facility itself.
enum class EchoReply { Data, NoData, Error };

enum class PingResult { Found, NotFound, Error };

struct PingRunSeams {
    std::function<std::chrono::milliseconds()> now;             // millisecond tick
    std::function<void(std::chrono::milliseconds)> sleep;       // sleeps and handles pending events
    std::function<EchoReply(const platform::Ipv4Octets&)> echo; // one echo request; waits for its reply
    std::function<bool()> stopRequested;                        // optional: the window was closed
};

inline constexpr std::chrono::milliseconds Ping_Attempt_Wait{400};
inline constexpr std::chrono::milliseconds Ping_Run_Limit{10000};
inline constexpr std::chrono::milliseconds Ping_Sleep{10};
inline constexpr int Ping_Answers_Wanted = 2;

// Runs attempts until two have been answered or more than 10,000 ms have passed since the start.
// The outcome is that of the last attempt: Found when it was answered. A host text that is not four
// decimal octets, or an echo failure, gives Error. A stop request ends the run as NotFound.
PingResult runPing(std::string_view host, const PingRunSeams& seams);

} // namespace uc::device
