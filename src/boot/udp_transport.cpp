/*
 * Carries boot-protocol datagrams over one IPv4 UDP socket, which is closed when the transport is
 * destroyed. Sends are fire-and-forget. A receive waits until a deadline for the next datagram
 * whose source address matches the device, and discards all others.
 */
#include "boot/udp_transport.hpp"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace uc::boot {

UdpTransport::~UdpTransport() {
    ::close(m_fd);
}

std::unique_ptr<UdpTransport> UdpTransport::open(std::string* error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<UdpTransport>(new UdpTransport(fd));
}

void UdpTransport::send(const Endpoint& to, std::span<const uint8_t> datagram) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(to.port);
    // The four octets are copied in order, first octet first, which is the network byte order that
    // sin_addr expects.
    std::memcpy(&a.sin_addr, to.address.data(), 4);
    // A lost datagram is the sequencer's business: it sends again.
    (void)::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&a),
                   sizeof a);
}

std::optional<std::vector<uint8_t>> UdpTransport::receive(const platform::Ipv4Octets& from,
                                                          std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    // 65536 bytes is large enough for any UDP datagram. The buffer is shrunk to the received
    // length before it is returned.
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        // The remaining time is recomputed on each pass, so datagrams that are discarded do not
        // extend the wait beyond the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        sockaddr_in a{};
        socklen_t size = sizeof a;
        const ssize_t n =
            ::recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&a), &size);
        if (n < 0)
            continue; // e.g. a port-unreachable report of an earlier datagram
        // Only the source address is compared, not the port, so replies from either boot port are
        // accepted.
        if (std::memcmp(&a.sin_addr, from.data(), 4) != 0)
            continue;
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }
}

} // namespace uc::boot
