#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/device/ping_run.hpp"
#include "core/device/valid_ip.hpp"

// ICMP echo over IPv4: an unprivileged datagram ICMP socket where the system allows it
// (net.ipv4.ping_group_range), a raw socket otherwise.
namespace uc::device {

inline constexpr size_t Icmp_Echo_Size = 1024; // the whole echo message, header included

class IcmpEchoSocket {
public:
    ~IcmpEchoSocket();
    IcmpEchoSocket(const IcmpEchoSocket&) = delete;
    IcmpEchoSocket& operator=(const IcmpEchoSocket&) = delete;

    // Nothing when the system allows neither socket kind; `error` then says why.
    static std::unique_ptr<IcmpEchoSocket> open(std::string* error = nullptr);

    // Sends one echo request and waits up to `timeout` for its reply. `pump` runs between waits of
    // 10 ms (the windows keep painting). Data: a matching reply arrived.
    EchoReply echo(const platform::Ipv4Octets& to, std::chrono::milliseconds timeout,
                   const std::function<void()>& pump = {});

    bool isRaw() const { return m_raw; }

private:
    IcmpEchoSocket(int fd, bool raw) : m_fd(fd), m_raw(raw) {}
    int m_fd;
    bool m_raw;
    uint16_t m_sequence = 0;
    uint16_t m_identifier = 0;
};

} // namespace uc::device
