/*
 * Sends one ICMPv4 echo request and waits for its matching reply, over a socket that open creates
 * once and echo reuses for each attempt. open prefers an unprivileged datagram ICMP socket and
 * falls back to a raw one, and records which kind in m_raw. echo builds the request with the
 * socket's identifier and a rising sequence number. It then polls in slices of at most 10 ms,
 * calling pump between slices, and drops any received packet that does not match by sender, type,
 * identifier (raw socket only) and sequence. The destructor closes the descriptor.
 */
#include "core/device/icmp_echo.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace uc::device {

namespace {

// Ones' complement sum of big-endian 16-bit words, with an odd trailing byte padded by a zero on
// the right. Carries are folded back until the sum fits 16 bits: 0x1FFFE becomes 0xFFFE + 1 =
// 0xFFFF, whose complement is 0.
uint16_t internetChecksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

} // namespace

IcmpEchoSocket::~IcmpEchoSocket() {
    ::close(m_fd);
}

std::unique_ptr<IcmpEchoSocket> IcmpEchoSocket::open(std::string* error) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    bool raw = false;
    if (fd < 0) {
        // The raw attempt overwrites errno, so the datagram failure is saved first and both
        // reasons go into the message.
        const int dgramErrno = errno;
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
        if (fd < 0) {
            if (error)
                *error = std::string("ICMP echo is not allowed: datagram socket: ") +
                         std::strerror(dgramErrno) + "; raw socket: " + std::strerror(errno);
            return nullptr;
        }
    }
    std::unique_ptr<IcmpEchoSocket> s(new IcmpEchoSocket(fd, raw));
    // The process id XOR the object's address, truncated to 16 bits, so two sockets of one process
    // usually get different identifiers.
    s->m_identifier = static_cast<uint16_t>(::getpid() ^ reinterpret_cast<uintptr_t>(s.get()));
    return s;
}

EchoReply IcmpEchoSocket::echo(const platform::Ipv4Octets& to, std::chrono::milliseconds timeout,
                               const std::function<void()>& pump) {
    // The uint16_t counter wraps from 65535 to 0.
    const uint16_t sequence = m_sequence++;
    std::vector<uint8_t> packet(Icmp_Echo_Size, 0);
    packet[0] = 8; // echo request
    packet[4] = static_cast<uint8_t>(m_identifier >> 8);
    packet[5] = static_cast<uint8_t>(m_identifier);
    packet[6] = static_cast<uint8_t>(sequence >> 8);
    packet[7] = static_cast<uint8_t>(sequence);
    // The payload is the low byte of each index: 8..255, then 0..255 again.
    for (size_t i = 8; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>(i);
    // The vector was zero-filled, so the checksum bytes 2 and 3 are still 0 here. It must be
    // computed after every other byte is set.
    const uint16_t sum = internetChecksum(packet.data(), packet.size());
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum);

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    std::memcpy(&addr.sin_addr, to.data(), 4);
    // EACCES or EPERM gives Error, which ends runPing with Error. Any other send failure counts as
    // an unanswered attempt.
    if (::sendto(m_fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&addr),
                 sizeof addr) < 0)
        return errno == EACCES || errno == EPERM ? EchoReply::Error : EchoReply::NoData;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        // duration_cast truncates, so less than 1 ms left gives 0 and the attempt ends as NoData.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return EchoReply::NoData;
        pollfd p{m_fd, POLLIN, 0};
        // Waits at most 10 ms. pump runs only after a wait with nothing to read or a failed poll,
        // not after a packet that was discarded.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
        if (ready <= 0) {
            if (pump)
                pump();
            continue;
        }
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n =
            ::recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n <= 0)
            continue;
        if (std::memcmp(&from.sin_addr, to.data(), 4) != 0)
            continue;
        size_t offset = 0;
        if (m_raw)
            offset = static_cast<size_t>(buffer[0] & 0x0F) * 4; // a raw socket hands over the IP header
        if (static_cast<size_t>(n) < offset + 8)
            continue;
        const uint8_t* icmp = buffer.data() + offset;
        if (icmp[0] != 0)
            continue; // not an echo reply (a raw socket also sees our own request on loopback)
        // The kernel matches the identifier of a datagram socket itself.
        if (m_raw && (icmp[4] << 8 | icmp[5]) != m_identifier)
            continue;
        if ((icmp[6] << 8 | icmp[7]) != sequence)
            continue;
        // A reply of only the 8-byte header, with no payload, counts as NoData.
        return static_cast<size_t>(n) > offset + 8 ? EchoReply::Data : EchoReply::NoData;
    }
}

} // namespace uc::device
