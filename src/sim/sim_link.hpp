#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "boot/boot_client.hpp"
#include "sim/sim_device.hpp"

// The network between the update tool and simulated converters, in memory and on a virtual clock:
// each datagram's fate (lost, damaged, delayed, delivered more than once) is chosen by a function,
// so tests and the fuzz target can play any network without waiting for real time.
namespace uc::sim {

class VirtualClock final : public boot::Clock {
public:
    std::chrono::microseconds now() override { return m_now; }
    void set(std::chrono::microseconds t) { m_now = t; }

private:
    std::chrono::microseconds m_now{0};
};

class SimLink final : public boot::Transport {
public:
    // One delivery of a datagram: after `delay`, with one byte changed when `damage`.
    struct Copy {
        std::chrono::microseconds delay{100};
        bool damage = false;
    };
    // The copies of a datagram to deliver (none: lost). `toDevice` tells a request from a reply.
    using Fate = std::function<std::vector<Copy>(bool toDevice, std::span<const uint8_t> datagram)>;

    explicit SimLink(VirtualClock& clock) : m_clock(clock) {}
    // A device at `address`; several may share one address (a misconfigured network).
    void attach(const platform::Ipv4Octets& address, SimDevice& device) {
        m_devices.push_back({address, &device});
    }
    void setFate(Fate fate) { m_fate = std::move(fate); }
    size_t datagramsSent() const { return m_sent; }

    void send(const boot::Endpoint& to, std::span<const uint8_t> datagram) override;
    std::optional<boot::Datagram> receive(std::chrono::microseconds timeout) override;

private:
    struct Event {
        bool toDevice;
        boot::Endpoint endpoint; // the device's end: where a request goes, where a reply comes from
        std::vector<uint8_t> bytes;
    };
    void schedule(bool toDevice, const boot::Endpoint& endpoint, std::span<const uint8_t> datagram);

    VirtualClock& m_clock;
    std::vector<std::pair<platform::Ipv4Octets, SimDevice*>> m_devices;
    Fate m_fate;
    std::multimap<std::pair<int64_t, uint64_t>, Event> m_events; // by (time, order of scheduling)
    uint64_t m_order = 0;
    size_t m_sent = 0;
};

} // namespace uc::sim
