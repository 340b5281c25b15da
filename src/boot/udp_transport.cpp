#include "boot/udp_transport.hpp"

#include <algorithm>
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
    std::memcpy(&a.sin_addr, to.address.data(), 4);
    // A lost datagram is the sequencer's business: it sends again.
    (void)::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&a),
                   sizeof a);
}

std::optional<Datagram> UdpTransport::receive(std::chrono::microseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count());
        pollfd p{m_fd, POLLIN, 0};
        const timespec wait{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
        // A zero wait still takes what has arrived already.
        if (::ppoll(&p, 1, &wait, nullptr) <= 0) {
            if (Clock::now() >= deadline)
                return std::nullopt;
            continue;
        }
        sockaddr_in a{};
        socklen_t size = sizeof a;
        const ssize_t n =
            ::recvfrom(m_fd, m_buffer.data(), m_buffer.size(), 0, reinterpret_cast<sockaddr*>(&a), &size);
        if (n < 0) {
            if (Clock::now() >= deadline)
                return std::nullopt;
            continue; // e.g. a port-unreachable report of an earlier datagram
        }
        Datagram d;
        std::memcpy(d.from.address.data(), &a.sin_addr, 4);
        d.from.port = ntohs(a.sin_port);
        d.bytes.assign(m_buffer.begin(), m_buffer.begin() + n);
        return d;
    }
}

} // namespace uc::boot
