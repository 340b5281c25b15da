#pragma once

#include <memory>
#include <string>

#include "boot/update_sequencer.hpp"

namespace uc::boot {

// The update tool's side of the boot protocol over a UDP socket on an ephemeral port.
class UdpTransport final : public Transport {
public:
    ~UdpTransport() override;
    // Nothing when no socket can be made; `error` says why.
    static std::unique_ptr<UdpTransport> open(std::string* error);
    void send(const Endpoint& to, std::span<const uint8_t> datagram) override;
    std::optional<std::vector<uint8_t>> receive(const platform::Ipv4Octets& from,
                                                std::chrono::milliseconds timeout) override;

private:
    explicit UdpTransport(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace uc::boot
