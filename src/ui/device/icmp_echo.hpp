#pragma once

#include <functional>
#include <memory>

#include "core/device/icmp_echo.hpp"

namespace uc::ui {

// One ICMP echo attempt per call; the ping run of the Ethernet update window uses it.
class IcmpEcho {
public:
    virtual ~IcmpEcho() = default;
    // Sends one echo request to `to` and waits up to 400 ms for its reply; `pump` runs between the
    // short waits so the windows keep painting.
    virtual EchoReply echo(const Ipv4Octets& to, const std::function<void()>& pump) = 0;
};

// The system's ICMP socket (datagram where allowed, raw otherwise). When neither is allowed every
// attempt reports an error.
class SocketIcmpEcho final : public IcmpEcho {
public:
    EchoReply echo(const Ipv4Octets& to, const std::function<void()>& pump) override;

private:
    std::unique_ptr<IcmpEchoSocket> m_socket;
};

} // namespace uc::ui
