#include "ui/device/icmp_echo.hpp"

namespace uc::ui {

EchoReply SocketIcmpEcho::echo(const Ipv4Octets& to, const std::function<void()>& pump) {
    if (!m_socket)
        m_socket = IcmpEchoSocket::open();
    if (!m_socket)
        return EchoReply::Error;
    return m_socket->echo(to, Ping_Attempt_Wait, pump);
}

} // namespace uc::ui
