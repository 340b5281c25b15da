#pragma once

#include <functional>
#include <memory>

#include "core/device/icmp_echo.hpp"
#include "ui/platform/services.hpp"

namespace uc::ui {

// The system's ICMP socket (datagram where allowed, raw otherwise). When neither is allowed every
// attempt reports an error.
class SocketIcmpEcho final : public IcmpEcho {
public:
    device::EchoReply echo(const platform::Ipv4Octets& to, const std::function<void()>& pump) override;

private:
    std::unique_ptr<device::IcmpEchoSocket> m_socket;
};

} // namespace uc::ui
