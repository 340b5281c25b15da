#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sim/sim_device.hpp"

// Runs the simulated converter's DCP responder on a raw Ethernet interface in a thread of its own.
// Every access to the device happens under `lock`, which the simulator's main loop holds too.
namespace uc::sim {

class DcpService {
public:
    // Nothing and the reason in `why` when the interface cannot be opened (unknown, down, or no
    // CAP_NET_RAW).
    static std::unique_ptr<DcpService> start(const std::string& interface, SimDevice& device,
                                             std::mutex& lock, std::function<void(const std::string&)> log,
                                             std::string* why);
    ~DcpService();
    DcpService(const DcpService&) = delete;
    DcpService& operator=(const DcpService&) = delete;
    std::string mac() const;

private:
    struct State;
    explicit DcpService(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace uc::sim
