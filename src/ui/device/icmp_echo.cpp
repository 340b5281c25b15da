/*
 * Sends one echo through a socket opened on the first call and kept; a failed open is retried on
 * the next call.
 */
#include "ui/device/icmp_echo.hpp"

namespace uc::ui {

device::EchoReply SocketIcmpEcho::echo(const platform::Ipv4Octets& to, const std::function<void()>& pump) {
    if (!m_socket)
        m_socket = device::IcmpEchoSocket::open();
    if (!m_socket)
        return device::EchoReply::Error;
    return m_socket->echo(to, device::Ping_Attempt_Wait, pump);
}

} // namespace uc::ui
