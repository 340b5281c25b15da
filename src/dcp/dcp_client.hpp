#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dcp/dcp_frame.hpp"
#include "dcp/packet_socket.hpp"

// The DCP client: finds devices, reads and sets their name and address, makes one blink.
namespace uc::dcp {

// Identify All asks every device to answer within factor x 10 ms (a random part of it each); the
// client listens for the whole window and this margin more.
inline constexpr uint16_t Default_Delay_Factor = 100; // 1 s
inline constexpr std::chrono::milliseconds Default_Margin{500};
inline constexpr std::chrono::milliseconds Default_Reply_Timeout{1000};

// How long an Identify All listens for a factor.
std::chrono::milliseconds identifyWindow(uint16_t factor, std::chrono::milliseconds margin);

struct Outcome {
    bool ok = false;
    std::string message; // why not, for a person: the block error or the time-out
};

class Client {
public:
    Client(Transport& transport, uint32_t firstXid) : m_transport(transport), m_xid(firstXid) {}

    // Every device that answered, each once, in the order of their answers. `cancelled` is asked
    // between frames; answers that do not parse are left out and counted in `ignored`.
    std::vector<DeviceInfo> identifyAll(uint16_t factor, std::chrono::milliseconds margin,
                                        const std::function<bool()>& cancelled = {}, int* ignored = nullptr);
    std::optional<DeviceInfo> identifyByName(std::string_view name, std::chrono::milliseconds wait);
    // Name, address, identifiers, role and vendor text of one device.
    std::optional<DeviceInfo> get(const Mac& device, std::chrono::milliseconds wait, std::string* why);
    Outcome setName(const Mac& device, std::string_view name, bool permanent, std::chrono::milliseconds wait);
    Outcome setIp(const Mac& device, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway, bool permanent,
                  std::chrono::milliseconds wait);
    Outcome signal(const Mac& device, std::chrono::milliseconds wait);

private:
    // The response to `request` from `device` (same xid), or nothing after `wait`.
    std::optional<Frame> exchange(const Frame& request, std::chrono::milliseconds wait);
    Outcome set(const Frame& request, const char* what, std::chrono::milliseconds wait);

    Transport& m_transport;
    uint32_t m_xid;
};

} // namespace uc::dcp
