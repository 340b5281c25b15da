#include <gtest/gtest.h>

#include "boot/read_back.hpp"
#include "boot/update_sequencer.hpp"
#include "sim/sim_device.hpp"
#include "sim/sim_link.hpp"

using namespace uc::boot;
using namespace uc::sim;
using namespace std::chrono_literals;
using uc::sim::SimLink;
using uc::sim::VirtualClock;

namespace {

std::vector<uint8_t> writeBlock(uint32_t address, std::vector<uint8_t> data) {
    std::vector<uint8_t> p;
    putU8(p, 0);
    putU8(p, 0);
    putU32(p, address);
    putU16(p, static_cast<uint16_t>(data.size()));
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

std::vector<uint8_t> request(Command c, uint32_t sequence, std::vector<uint8_t> payload, uint32_t session) {
    return encode({static_cast<uint8_t>(c), sequence, std::move(payload), session});
}

uint8_t statusOf(const std::optional<std::vector<uint8_t>>& reply) {
    return reply ? decode(*reply)->payload.at(0) : 0xFF;
}

// The device's side of the session rules: each (session, sequence) carried out at most once.
TEST(DeviceSession, EachRequestIsCarriedOutAtMostOnce) {
    SimDevice device({}, {true, std::nullopt, 7});
    const uint32_t session = device.session();
    ASSERT_NE(session, 0u);
    // A write over a cell already written fails ("not erased") when it is carried out a second time
    // with other data; the same data would hide a repeat, so every probe writes different bytes.
    const auto write = [&](uint32_t seq, uint32_t at, uint8_t value, uint32_t s) {
        return device.handle(Boot_Port, request(Command::Write, seq, writeBlock(at, {value}), s));
    };
    const auto first = write(100, 0x1000, 0x0F, session);
    ASSERT_EQ(statusOf(first), 0);
    // A repeat gets the cached reply, byte for byte, and is not carried out again.
    EXPECT_EQ(write(100, 0x1000, 0x0F, session), first);
    EXPECT_EQ(device.flash()[0x1000], 0x0F);
    // Another session's request is ignored.
    EXPECT_FALSE(write(101, 0x1001, 0x00, session + 1));
    EXPECT_EQ(device.flash()[0x1001], 0xFF);
    // Out of order inside the window: carried out once.
    ASSERT_EQ(statusOf(write(120, 0x1002, 0x01, session)), 0);
    ASSERT_EQ(statusOf(write(110, 0x1003, 0x02, session)), 0);
    EXPECT_EQ(device.flash()[0x1003], 0x02);
    // More than the window behind the newest: ignored, even if never seen.
    ASSERT_EQ(statusOf(write(120 + Replay_Window, 0x1004, 0x03, session)), 0);
    EXPECT_FALSE(write(120, 0x1005, 0x04, session));
    EXPECT_FALSE(write(119, 0x1005, 0x04, session));
    EXPECT_EQ(device.flash()[0x1005], 0xFF);
    // INFO is answered in any session and tells the current one and the newest number.
    const auto info = device.handle(Boot_Port, request(Command::Info, 1, {}, 0));
    ASSERT_TRUE(info);
    const Message m = *decode(*info);
    EXPECT_EQ(m.session, session);
    Reader r(m.payload);
    uint8_t status = 0, mode = 0;
    uint32_t flash = 0, sector = 0, newest = 0;
    uint16_t block = 0, window = 0;
    ASSERT_TRUE(r.u8(status) && r.u8(mode) && r.u32(flash) && r.u32(sector) && r.u16(block) &&
                r.u16(window) && r.u32(newest));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(window, Replay_Window);
    EXPECT_EQ(newest, 120 + Replay_Window);
    // After a restart the old session is gone: a late GO_TO_BOOT of it changes nothing.
    ASSERT_EQ(statusOf(device.handle(Boot_Port, request(Command::GoToApp, 500, {}, session))), 0);
    const uint32_t appSession = device.session();
    EXPECT_NE(appSession, session);
    EXPECT_FALSE(device.handle(Application_Port, request(Command::GoToBoot, 501, {}, session)));
    EXPECT_FALSE(device.inBoot());
    ASSERT_EQ(statusOf(device.handle(Application_Port, request(Command::GoToBoot, 1, {}, appSession))), 0);
    EXPECT_TRUE(device.inBoot());
    EXPECT_NE(device.session(), appSession);
}

UpdatePlan configurationPlan(std::vector<uint8_t> image, bool readBack, bool css) {
    UpdatePlan p;
    p.address = {10, 0, 0, 5};
    p.applicationPort = Application_Port;
    p.bootPort = Boot_Port;
    p.bootPortSec = Boot_Port_Sec;
    PlanOperation op;
    op.address = p.address;
    op.port = Boot_Port;
    op.portSec = Boot_Port_Sec;
    op.file = "bank.bin";
    op.data = std::move(image);
    op.start = Config_Bank_Start;
    op.bankType = 2;
    op.readBack = readBack;
    op.writeCss = css;
    op.cssAddress = 0x78100;
    op.goToAppAfter = true;
    p.operations = {op};
    return p;
}

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
    return v;
}

struct Bench {
    VirtualClock clock;
    SimLink link{clock};
    SimDevice device{{}, {false, std::nullopt, 3}};
    SequencerSettings settings;
    Bench() {
        link.attach({10, 0, 0, 5}, device);
        settings.clock = &clock;
        settings.replyTimeout = 250ms;
    }
};

// Without read-back or checksum in the job, the written range is read all the same: a faulty
// cell is no success.
TEST(UpdateVerification, AJobWithoutReadBackOrChecksumIsVerifiedAllTheSame) {
    Bench b;
    SimDevice faulty({}, {false, Config_Bank_Start + 300, 3});
    SimLink link(b.clock);
    link.attach({10, 0, 0, 5}, faulty);
    const UpdateOutcome out =
        runUpdatePlan(configurationPlan(pattern(26624), false, false), link, b.settings);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("differs from the device at 0x6812C"), std::string::npos) << out.message;
    EXPECT_TRUE(faulty.inBoot()); // never restarted with a wrong image
}

// The application must answer after GO_TO_APP: a converter whose application never comes up is
// no success, even though the boot loader acknowledged the restart.
TEST(UpdateVerification, AnApplicationThatDoesNotAnswerIsNoSuccess) {
    Bench b;
    bool seenGoToApp = false;
    b.link.setFate([&](bool toDevice, std::span<const uint8_t> d) -> std::vector<SimLink::Copy> {
        const auto m = decode(d);
        // Once the boot loader has gone, nothing comes back from the application's port.
        if (!toDevice && m && m->command == (0x80 | static_cast<uint8_t>(Command::Info)) &&
            !b.device.inBoot() && m->payload.size() > 1 && m->payload[1] == 0 && seenGoToApp)
            return {};
        if (toDevice && m && m->command == static_cast<uint8_t>(Command::GoToApp))
            seenGoToApp = true;
        return {SimLink::Copy{}};
    });
    const UpdateOutcome out =
        runUpdatePlan(configurationPlan(pattern(26624), true, false), b.link, b.settings);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("did not restart into its application"), std::string::npos) << out.message;
}

// Two converters answering at one address: the update stops and says so.
TEST(UpdateVerification, TwoDevicesAtOneAddressStopTheUpdate) {
    Bench b;
    SimDevice second({}, {false, std::nullopt, 99});
    b.link.attach({10, 0, 0, 5}, second);
    const UpdateOutcome out =
        runUpdatePlan(configurationPlan(pattern(26624), true, false), b.link, b.settings);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("more than one device answers at this address"), std::string::npos)
        << out.message;
}

// Replies come only from the address and port the request went to.
class Rewriting final : public Transport {
public:
    Rewriting(Transport& inner, std::function<void(Endpoint&)> change)
        : m_inner(inner), m_change(std::move(change)) {}
    void send(const Endpoint& to, std::span<const uint8_t> d) override { m_inner.send(to, d); }
    std::optional<Datagram> receive(std::chrono::microseconds timeout) override {
        auto d = m_inner.receive(timeout);
        if (d)
            m_change(d->from);
        return d;
    }

private:
    Transport& m_inner;
    std::function<void(Endpoint&)> m_change;
};

TEST(UpdateVerification, AnswersFromElsewhereAreNotTaken) {
    const std::pair<const char*, std::function<void(Endpoint&)>> cases[] = {
        {"another address", [](Endpoint& e) { e.address[3] = 6; }},
        {"another port", [](Endpoint& e) { e.port = static_cast<uint16_t>(e.port + 1); }},
    };
    for (const auto& [what, change] : cases) {
        Bench b;
        b.settings.attempts = 2;
        Rewriting link(b.link, change);
        const UpdateOutcome out =
            runUpdatePlan(configurationPlan(pattern(26624), true, false), link, b.settings);
        EXPECT_FALSE(out.ok) << what;
        EXPECT_NE(out.message.find("10.0.0.5 does not answer"), std::string::npos)
            << what << ": " << out.message;
        EXPECT_EQ(b.device.flash()[Config_Bank_Start], 0xFF) << what; // nothing was written
    }
}

// The retransmission time-out follows RFC 6298 between the floor and the ceiling.
TEST(RetransmissionTimer, FollowsTheMeasuredRoundTrip) {
    using us = std::chrono::microseconds;
    RetransmissionTimer t;
    EXPECT_FALSE(t.rto(us(10000), us(1000000))); // nothing measured: the caller's start value
    t.sample(us(100000));                        // SRTT 100 ms, RTTVAR 50 ms
    EXPECT_EQ(t.rto(us(10000), us(1000000)), us(300000));
    t.sample(us(100000)); // RTTVAR 37.5 ms
    EXPECT_EQ(t.rto(us(10000), us(1000000)), us(250000));
    EXPECT_EQ(t.rto(us(10000), us(200000)), us(200000)); // the job's limit is the ceiling
    t.backOff(us(250000), us(1000000));
    EXPECT_EQ(t.rto(us(10000), us(1000000)), us(500000));
    t.backOff(us(500000), us(600000));
    EXPECT_EQ(t.rto(us(10000), us(1000000)), us(600000));
    t.sample(us(100)); // the next sample ends the back-off: SRTT 87.5125 ms, RTTVAR 53.1 ms
    EXPECT_EQ(t.rto(us(10000), us(1000000)), us(299913));
    RetransmissionTimer lan;
    lan.sample(us(100));
    EXPECT_EQ(lan.rto(us(10000), us(1000000)), us(10000)); // never below the floor
}

// The read-back: the bank as the device holds it, and the application running again afterwards
// unless asked otherwise, also when the read was cancelled.
TEST(ReadBack, ReadsTheBankAndRestartsTheApplication) {
    struct Case {
        const char* what;
        bool restart;
        int cancelAfterBlocks; // -1: never
        bool ok;
        bool inBootAfter;
        const char* message;
    };
    const Case cases[] = {
        {"read", true, -1, true, false,
         "Read 26624 bytes of the configuration from 10.0.0.5. The application was restarted."},
        {"left in the boot loader as asked", false, -1, true, true,
         "The converter is left in its boot loader, as asked."},
        {"cancelled", true, 3, false, false,
         "Cancelled. The application was restarted; nothing was written."},
    };
    for (const Case& c : cases) {
        Bench b;
        const std::vector<uint8_t> bank = pattern(26624);
        std::vector<uint8_t> flash(Flash_Size, 0xFF);
        std::copy(bank.begin(), bank.end(), flash.begin() + Config_Bank_Start);
        SimDevice device(flash, {false, std::nullopt, 11});
        SimLink link(b.clock);
        link.attach({10, 0, 0, 5}, device);
        size_t blocks = 0;
        const ReadBack r = readConfigurationBank(
            link, {{10, 0, 0, 5}, Boot_Port}, b.settings, c.restart,
            [&](const Progress& p) { blocks += p.step == "reading" ? 1 : 0; },
            [&] { return c.cancelAfterBlocks >= 0 && blocks >= static_cast<size_t>(c.cancelAfterBlocks); });
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.message;
        EXPECT_EQ(r.ok ? r.bytes : std::vector<uint8_t>{}, c.ok ? bank : std::vector<uint8_t>{}) << c.what;
        EXPECT_EQ(device.inBoot(), c.inBootAfter) << c.what;
        EXPECT_EQ(r.leftInBootLoader, c.inBootAfter) << c.what;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.what << ": " << r.message;
        EXPECT_EQ(device.flash(), flash) << c.what; // nothing written
    }
}

} // namespace
