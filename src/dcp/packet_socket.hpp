#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dcp/dcp_frame.hpp"

// Raw Ethernet frames of EtherType 0x8892 on one interface (Linux AF_PACKET). Opening one needs
// the CAP_NET_RAW capability.
namespace uc::dcp {

// Sends and receives whole Ethernet frames; the client works on this, the tests on a pair in memory.
class Transport {
public:
    virtual ~Transport() = default;
    virtual Mac mac() const = 0;
    virtual bool send(std::span<const uint8_t> frame) = 0;
    // The next frame that arrives within `wait`, or nothing.
    virtual std::optional<std::vector<uint8_t>> receive(std::chrono::milliseconds wait) = 0;
};

struct Interface {
    std::string name;
    Mac mac{};
};
// The Ethernet interfaces that are up, loopback left out, in the system's order.
std::vector<Interface> listInterfaces();

// What to tell a user who lacks the capability.
std::string capabilityHint();

class PacketSocket final : public Transport {
public:
    // Opens the interface `name`; nothing and the reason in `why` when it is unknown, down, not
    // Ethernet, or the program lacks CAP_NET_RAW.
    static std::unique_ptr<PacketSocket> open(const std::string& name, std::string* why);
    ~PacketSocket() override;
    PacketSocket(const PacketSocket&) = delete;
    PacketSocket& operator=(const PacketSocket&) = delete;

    Mac mac() const override { return m_mac; }
    bool send(std::span<const uint8_t> frame) override;
    std::optional<std::vector<uint8_t>> receive(std::chrono::milliseconds wait) override;
    int fd() const { return m_fd; }

private:
    PacketSocket(int fd, int index, Mac mac) : m_fd(fd), m_index(index), m_mac(mac) {}
    int m_fd;
    int m_index;
    Mac m_mac;
};

} // namespace uc::dcp
