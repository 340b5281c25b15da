#pragma once

#include <memory>
#include <string>

#include "boot/boot_client.hpp"

namespace uc::boot {

// The update tool's side of the boot protocol over a UDP socket on an ephemeral port.
class UdpTransport final : public Transport {
public:
    ~UdpTransport() override;
    // Nothing when no socket can be made; `error` says why.
    static std::unique_ptr<UdpTransport> open(std::string* error);
    void send(const Endpoint& to, std::span<const uint8_t> datagram) override;
    std::optional<Datagram> receive(std::chrono::microseconds timeout) override;

private:
    explicit UdpTransport(int fd) : m_fd(fd) {}
    int m_fd;
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(65536);
};

} // namespace uc::boot
