#include <gtest/gtest.h>

#include <thread>

#include "core/device/icmp_echo.hpp"

namespace {

TEST(IcmpEcho, PingsTheLoopbackForReal) {
    std::string why;
    auto socket = uc::device::IcmpEchoSocket::open(&why);
    if (!socket)
        GTEST_SKIP() << "This system allows neither a datagram nor a raw ICMP socket (" << why
                     << "); enable unprivileged ping with sysctl net.ipv4.ping_group_range";
    EXPECT_EQ(socket->echo({127, 0, 0, 1}, uc::device::Ping_Attempt_Wait), uc::device::EchoReply::Data)
        << (socket->isRaw() ? "raw socket" : "datagram socket");

    // The whole run with the real echo and clock: two answers end it at once.
    uc::device::PingRunSeams seams;
    seams.now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
    seams.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    seams.echo = [&](const uc::platform::Ipv4Octets& to) {
        return socket->echo(to, uc::device::Ping_Attempt_Wait);
    };
    // The host text carries a leading space and a zero-padded octet, and runPing must still read
    // it as the loopback address.
    EXPECT_EQ(uc::device::runPing(" 127.0.0.001", seams), uc::device::PingResult::Found);
}

} // namespace
