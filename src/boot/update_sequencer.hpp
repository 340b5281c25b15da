#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boot/boot_protocol.hpp"
#include "boot/update_plan.hpp"

// Carries out an update plan against a device over datagrams: retries, time-outs, read-back.
namespace uc::boot {

struct Endpoint {
    platform::Ipv4Octets address{};
    uint16_t port = 0;
};

// Datagrams to and from the device.
class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(const Endpoint& to, std::span<const uint8_t> datagram) = 0;
    // The next datagram from the device's address, or nothing when `timeout` passed first.
    virtual std::optional<std::vector<uint8_t>> receive(const platform::Ipv4Octets& from,
                                                        std::chrono::milliseconds timeout) = 0;
};

struct Progress {
    size_t operation = 0; // 1-based
    size_t operations = 0;
    std::string step; // "erasing", "writing", "reading back", ...
    size_t done = 0;  // bytes of the step done
    size_t total = 0;
    double overall = 0; // 0..1 over the whole plan
};

struct SequencerSettings {
    std::chrono::milliseconds replyTimeout{200};
    int attempts = 8;
    uint16_t firstSequence = 1;
};

struct UpdateOutcome {
    bool ok = false;
    std::string message; // what was done, or what failed
};

UpdateOutcome runUpdatePlan(const UpdatePlan& plan, Transport& transport, const SequencerSettings& settings,
                            const std::function<void(const Progress&)>& progress = {},
                            const std::function<void(const std::string&)>& log = {});

} // namespace uc::boot
