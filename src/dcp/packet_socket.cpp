/*
 * Opens one Linux AF_PACKET socket bound to a single Ethernet interface and EtherType, and moves
 * whole frames through it. An interface is first vetted by interfaceState, which reads its flags,
 * hardware address and index through a throwaway datagram socket. Both listInterfaces and
 * PacketSocket::open rely on it. After open, send addresses each frame by its own destination MAC.
 * receive waits in poll up to a deadline and drops frames the socket sees going out.
 */
#include "dcp/packet_socket.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace uc::dcp {

namespace {

// Flags and hardware address of an interface, through any datagram socket.
struct InterfaceState {
    bool known = false;
    bool up = false;
    bool loopback = false;
    bool ethernet = false;
    int index = 0;
    Mac mac{};
};

InterfaceState interfaceState(const std::string& name) {
    InterfaceState s;
    // Names of IFNAMSIZ bytes or more are refused: r is zeroed, so copying at most IFNAMSIZ-1
    // bytes keeps ifr_name terminated. An unknown name leaves every field at its default.
    if (name.empty() || name.size() >= IFNAMSIZ)
        return s;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return s;
    ifreq r{};
    std::memcpy(r.ifr_name, name.data(), name.size());
    if (::ioctl(fd, SIOCGIFFLAGS, &r) == 0) {
        s.known = true;
        s.up = (r.ifr_flags & IFF_UP) != 0;
        s.loopback = (r.ifr_flags & IFF_LOOPBACK) != 0;
    }
    // The hardware address and index are asked only of a known interface. The same ifreq is
    // reused, since ifr_name sits outside the union that each call overwrites.
    if (s.known && ::ioctl(fd, SIOCGIFHWADDR, &r) == 0) {
        s.ethernet = r.ifr_hwaddr.sa_family == ARPHRD_ETHER;
        std::memcpy(s.mac.data(), r.ifr_hwaddr.sa_data, 6);
    }
    if (s.known && ::ioctl(fd, SIOCGIFINDEX, &r) == 0)
        s.index = r.ifr_ifindex;
    ::close(fd);
    return s;
}

} // namespace

std::vector<Interface> listInterfaces() {
    std::vector<Interface> out;
    struct if_nameindex* names = ::if_nameindex();
    if (!names)
        return out;
    // The array from if_nameindex ends with an entry of index 0 and no name.
    for (const struct if_nameindex* n = names; n->if_index != 0 && n->if_name; ++n) {
        const InterfaceState s = interfaceState(n->if_name);
        // Only interfaces that are up, Ethernet and not loopback are listed, which are the ones
        // PacketSocket::open accepts.
        if (s.known && s.up && !s.loopback && s.ethernet)
            out.push_back({n->if_name, s.mac});
    }
    ::if_freenameindex(names);
    return out;
}

std::string capabilityHint() {
    return "Finding and setting up PROFINET devices needs raw Ethernet access (the CAP_NET_RAW "
           "capability). Allow it once with \"sudo setcap cap_net_raw+ep <path of the program>\", or run "
           "the program as root.";
}

std::unique_ptr<PacketSocket> PacketSocket::open(const std::string& name, std::string* why) {
    const auto fail = [&](std::string message) -> std::unique_ptr<PacketSocket> {
        if (why)
            *why = std::move(message);
        return nullptr;
    };
    const InterfaceState s = interfaceState(name);
    // The checks run in this order, so a loopback interface that is also down is reported as not
    // Ethernet rather than as down.
    if (!s.known || s.index == 0)
        return fail("There is no network interface \"" + name + "\".");
    if (s.loopback || !s.ethernet)
        return fail("The interface \"" + name + "\" is not an Ethernet interface.");
    if (!s.up)
        return fail("The interface \"" + name + "\" is down.");
    const int fd = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(Ether_Type));
    if (fd < 0) {
        // A missing raw-socket permission shows as EPERM or EACCES; those get the capability hint
        // instead of the system message.
        if (errno == EPERM || errno == EACCES)
            return fail(capabilityHint());
        return fail(std::string("A raw Ethernet socket cannot be opened: ") + std::strerror(errno));
    }
    sockaddr_ll a{};
    a.sll_family = AF_PACKET;
    a.sll_protocol = htons(Ether_Type);
    a.sll_ifindex = s.index;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // errno is saved before close, which may overwrite it.
        const int e = errno;
        ::close(fd);
        return fail("The interface \"" + name + "\" cannot be used: " + std::strerror(e));
    }
    // Identify requests go to a multicast address the interface may filter out otherwise.
    packet_mreq m{};
    m.mr_ifindex = s.index;
    m.mr_type = PACKET_MR_MULTICAST;
    m.mr_alen = 6;
    std::memcpy(m.mr_address, Identify_Multicast.data(), 6);
    (void)::setsockopt(fd, SOL_PACKET, PACKET_ADD_MEMBERSHIP, &m, sizeof m);
    return std::unique_ptr<PacketSocket>(new PacketSocket(fd, s.index, s.mac));
}

PacketSocket::~PacketSocket() {
    ::close(m_fd);
}

bool PacketSocket::send(std::span<const uint8_t> frame) {
    if (frame.size() < Ethernet_Header)
        return false;
    sockaddr_ll a{};
    a.sll_family = AF_PACKET;
    a.sll_protocol = htons(Ether_Type);
    a.sll_ifindex = m_index;
    a.sll_halen = 6;
    // The link-layer destination is taken from the frame's first six bytes, its Ethernet
    // destination address. The send counts only when every byte was written.
    std::memcpy(a.sll_addr, frame.data(), 6);
    return ::sendto(m_fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(frame.size());
}

std::optional<std::vector<uint8_t>> PacketSocket::receive(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<uint8_t> buffer(2048);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{m_fd, POLLIN, 0};
        // The remaining time is recomputed on each pass and clamped at zero. With a 100 ms wait
        // interrupted by a signal after 30 ms, poll is called again with about 70 ms.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        sockaddr_ll from{};
        socklen_t size = sizeof from;
        const ssize_t n =
            ::recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0)
            return std::nullopt;
        if (from.sll_pkttype == PACKET_OUTGOING)
            continue; // our own frames, looped back to the socket
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }
}

} // namespace uc::dcp
