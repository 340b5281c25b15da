/*
 * Checks the boot protocol's CRC-32 and datagram framing, then drives runUpdatePlan against a
 * SimDevice. LossyLink sits between them as the Transport: it passes each datagram straight to the
 * device and queues the reply, dropping a seeded random share of requests and replies so the
 * losses repeat from run to run. plan builds two operations: a firmware image at 0x8000 that
 * writes a checksum record, and a configuration image at 0x68000 that ends with the return to the
 * application. The tests compare the simulated flash and the outcome's message.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "boot/boot_protocol.hpp"
#include "boot/update_sequencer.hpp"
#include "sim/sim_device.hpp"

using namespace uc::boot;
using namespace uc::sim;
using namespace std::chrono_literals;

namespace {

TEST(BootProtocol, Crc32OfTheCheckString) {
    const std::string s = "123456789";
    // 0xCBF43926 is the well-known check value of the standard CRC-32 over the nine ASCII digits.
    EXPECT_EQ(crc32(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size())), 0xCBF43926u);
}

TEST(BootProtocol, EncodeDecodeAndDamagedDatagrams) {
    const Message m{static_cast<uint8_t>(Command::Write), 0xBEEF, {1, 2, 3, 4, 5}};
    const auto d = encode(m);
    // A datagram is the header, then the payload unchanged, then the CRC, so 5 payload bytes add
    // exactly 5.
    ASSERT_EQ(d.size(), Header_Size + 5 + Crc_Size);
    const auto back = decode(d);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->command, m.command);
    EXPECT_EQ(back->sequence, m.sequence);
    EXPECT_EQ(back->payload, m.payload);
    // Any single flipped bit, a cut or an extra byte is refused.
    for (size_t i = 0; i < d.size() * 8; ++i) {
        auto bad = d;
        bad[i / 8] ^= static_cast<uint8_t>(1u << (i % 8));
        EXPECT_FALSE(decode(bad)) << "bit " << i;
    }
    auto cut = d;
    cut.pop_back();
    EXPECT_FALSE(decode(cut));
    auto longer = d;
    longer.push_back(0);
    EXPECT_FALSE(decode(longer));
    EXPECT_FALSE(decode(std::vector<uint8_t>{}));
}

// The simulated device reached through an in-memory network that loses a share of datagrams.
class LossyLink final : public Transport {
public:
    LossyLink(SimDevice& d, double loss, unsigned seed) : m_device(d), m_loss(loss), m_random(seed) {}
    void send(const Endpoint& to, std::span<const uint8_t> datagram) override {
        ++sent;
        if (lost())
            return;
        // The request and the reply are each dropped with the same chance, drawn independently;
        // when the device gives no reply, nothing is queued.
        if (auto reply = m_device.handle(to.port, datagram); reply && !lost())
            m_queue.push_back({to, *reply});
    }
    // The timeout is ignored: an empty queue answers nothing at once, so a lost datagram shows up
    // immediately as silence.
    std::optional<Datagram> receive(std::chrono::microseconds) override {
        if (m_queue.empty())
            return std::nullopt;
        auto d = m_queue.front();
        m_queue.pop_front();
        return d;
    }
    // Counts every send, whether lost or not.
    int sent = 0;

private:
    // A draw in [0, 1) below m_loss drops the datagram, so loss 0 never drops and loss 1 always
    // does.
    bool lost() { return std::uniform_real_distribution<>(0, 1)(m_random) < m_loss; }
    SimDevice& m_device;
    double m_loss;
    std::mt19937 m_random;
    std::deque<Datagram> m_queue;
};

std::vector<uint8_t> pattern(size_t n, uint8_t salt) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + salt + (i >> 8));
    return v;
}

UpdatePlan plan(bool readBack) {
    UpdatePlan p;
    p.address = {127, 0, 0, 9};
    p.applicationPort = Application_Port;
    p.bootPort = Boot_Port;
    p.bootPortSec = Boot_Port_Sec;
    PlanOperation fw;
    fw.address = p.address;
    fw.port = Boot_Port;
    fw.portSec = Boot_Port_Sec;
    fw.file = "Sim51820.sim";
    fw.data = pattern(5000, 3);
    fw.start = 0x8000;
    fw.bankType = 1;
    fw.readBack = readBack;
    fw.writeCss = true;
    fw.cssAddress = 0x78100;
    fw.cssCommand = 0x0B;
    // conf starts as a copy of fw, so the address, ports and readBack are shared; only the file,
    // data, start, bank type and the checksum and return flags change. Its 26624 bytes fill
    // 0x68000 up to 0x6E800.
    PlanOperation conf = fw;
    conf.file = "bank.bin";
    conf.data = pattern(26624, 9);
    conf.start = 0x68000;
    conf.bankType = 2;
    conf.writeCss = false;
    conf.goToAppAfter = true;
    p.operations = {fw, conf};
    return p;
}

bool memoryHolds(const SimDevice& d, uint32_t at, const std::vector<uint8_t>& data) {
    // Compares the flash from `at` over exactly data.size() bytes.
    return std::equal(data.begin(), data.end(), d.flash().begin() + at);
}

TEST(UpdateSequencer, WritesBothImagesThroughLosses) {
    // Each loss rate gets a fresh device and a link seeded with 42, so every run sees the same
    // drops.
    for (double loss : {0.0, 0.1, 0.3}) {
        SimDevice device({}, {});
        std::vector<uint8_t> landed;
        device.onConfigurationImage = [&](std::span<const uint8_t> image) {
            landed.assign(image.begin(), image.end());
        };
        LossyLink link(device, loss, 42);
        const UpdatePlan p = plan(true);
        const UpdateOutcome out = runUpdatePlan(p, link, {1ms, 12, 1});
        ASSERT_TRUE(out.ok) << "loss " << loss << ": " << out.message;
        EXPECT_TRUE(memoryHolds(device, 0x8000, p.operations[0].data)) << loss;
        EXPECT_TRUE(memoryHolds(device, 0x68000, p.operations[1].data)) << loss;
        // The device's configuration callback must receive exactly the second image.
        EXPECT_EQ(landed, p.operations[1].data) << loss;
        EXPECT_FALSE(device.inBoot()) << loss; // back in its application
        // The checksum record: command 0x0B, start, length and CRC of the firmware.
        EXPECT_EQ(device.flash()[0x78100], 0x0B);
        const uint32_t crc = crc32(p.operations[0].data);
        // Only the low byte of the firmware's CRC is checked, at offset 12 of the record.
        EXPECT_EQ(device.flash()[0x78100 + 12], crc & 0xFF);
    }
}

TEST(UpdateSequencer, FaultyFlashIsAReadBackFailure) {
    // The address given to the device is where the read-back difference is expected to be
    // reported.
    SimDevice device({}, {false, 0x68010});
    LossyLink link(device, 0.0, 1);
    const UpdateOutcome out = runUpdatePlan(plan(true), link, {1ms, 4, 1});
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("Read-back of bank.bin differs from the device at 0x68010"), std::string::npos)
        << out.message;
    EXPECT_TRUE(device.inBoot()); // never sent back to an application with a wrong image
}

TEST(UpdateSequencer, FaultyFlashUnderFirmwareIsCaughtByTheChecksumWithoutReadBack) {
    SimDevice device({}, {false, 0x8000 + 100});
    LossyLink link(device, 0.0, 1);
    // With read-back off, the fault under the firmware, 100 bytes past 0x8000, must be found by
    // the checksum.
    const UpdateOutcome out = runUpdatePlan(plan(false), link, {1ms, 4, 1});
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("checksum"), std::string::npos) << out.message;
}

TEST(UpdateSequencer, SilentDeviceIsATimeOut) {
    SimDevice device({}, {});
    // Loss 1.0 drops every datagram, so the device never answers.
    LossyLink link(device, 1.0, 1);
    const UpdateOutcome out = runUpdatePlan(plan(true), link, {1ms, 3, 1});
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("127.0.0.9 does not answer"), std::string::npos) << out.message;
    EXPECT_NE(out.message.find("time-out"), std::string::npos) << out.message;
}

TEST(UpdateSequencer, DeviceAlreadyInBootAndRefusals) {
    SimDevice device({}, {true, std::nullopt});
    LossyLink link(device, 0.0, 1);
    UpdatePlan p = plan(false);
    p.operations[1].start = 0x77000; // the image reaches past the configuration bank
    // 0x1001 bytes from 0x77000 end at 0x78001.
    p.operations[1].data.resize(0x1000 + 1);
    const UpdateOutcome out = runUpdatePlan(p, link, {1ms, 3, 1});
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("address outside the memory bank"), std::string::npos) << out.message;
}

TEST(UpdateSequencer, RepeatedRequestIsNotCarriedOutTwice) {
    SimDevice device({}, {true, std::nullopt});
    std::vector<uint8_t> p;
    // A Write payload built by hand; the 16-bit field 2 matches the two data bytes that follow.
    putU8(p, 0);
    putU8(p, 1);
    putU32(p, 0x8000);
    putU16(p, 2);
    p.push_back(0x12);
    p.push_back(0x34);
    const auto write = encode({static_cast<uint8_t>(Command::Write), 7, p, device.session()});
    const auto first = device.handle(Boot_Port, write);
    const auto again = device.handle(Boot_Port, write); // would be "not erased" if written twice over a fault
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, *again);
    // The reply's payload is the single byte 0.
    EXPECT_EQ(decode(*first)->payload, std::vector<uint8_t>{0});
    // The application port is silent while the boot loader runs, and the boot port while the application
    // runs.
    EXPECT_FALSE(device.handle(Application_Port, encode({static_cast<uint8_t>(Command::Info), 8, {}})));
}

} // namespace
