// The update sequence against the simulated converter over a network that loses, damages,
// duplicates, delays and replays datagrams as the fuzzer's bytes choose (on a virtual clock). The
// one property: the sequence reports success only when the device's memory holds exactly what the
// job wrote and its application runs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "boot/update_sequencer.hpp"
#include "sim/sim_device.hpp"
#include "sim/sim_link.hpp"

using namespace uc::boot;
using namespace uc::sim;
using uc::sim::SimLink;
using uc::sim::VirtualClock;
using namespace std::chrono_literals;

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    uint8_t next() { return empty() ? 0 : m_data[m_pos++]; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

std::vector<uint8_t> pattern(size_t n, uint8_t salt) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 31 + salt + (i >> 8));
    return v;
}

[[noreturn]] void fail(const char* what, const std::string& message) {
    std::fprintf(stderr, "false success: %s (%s)\n", what, message.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    // The job: a firmware and a configuration, each verified as the job asks (or not at all).
    const uint8_t flags = in.next();
    UpdatePlan plan;
    plan.address = {10, 1, 2, 3};
    plan.applicationPort = Application_Port;
    plan.bootPort = Boot_Port;
    plan.bootPortSec = Boot_Port_Sec;
    PlanOperation fw;
    fw.address = plan.address;
    fw.port = Boot_Port;
    fw.portSec = Boot_Port_Sec;
    fw.file = "firmware";
    fw.data = pattern(1024 * (1 + (flags >> 6)) + 100, flags);
    fw.start = Firmware_Bank_Start;
    fw.bankType = 1;
    fw.readBack = flags & 1;
    fw.writeCss = flags & 2;
    fw.cssAddress = 0x78100;
    fw.eraseMemory = flags & 4;
    PlanOperation conf = fw;
    conf.file = "configuration";
    conf.data = pattern(26624, static_cast<uint8_t>(flags ^ 0x5A));
    conf.start = Config_Bank_Start;
    conf.bankType = 2;
    conf.readBack = flags & 8;
    conf.writeCss = flags & 16;
    conf.goToAppAfter = true;
    plan.operations = {fw, conf};

    const uint8_t setup = in.next();
    SimDevice device({}, {static_cast<bool>(setup & 1), std::nullopt, static_cast<uint32_t>(size)});
    VirtualClock clock;
    SimLink link(clock);
    link.attach(plan.address, device);
    // Each datagram's fate from the next bytes; once they run out, the network is clean.
    link.setFate([&](bool, std::span<const uint8_t>) -> std::vector<SimLink::Copy> {
        if (in.empty())
            return {SimLink::Copy{}};
        const uint8_t b = in.next();
        const auto later = [&](int unit) { return std::chrono::microseconds(int64_t{in.next()} * unit); };
        if (b < 150)
            return {SimLink::Copy{100us + later(20), false}};
        if (b < 180)
            return {}; // lost
        if (b < 200)
            return {SimLink::Copy{100us, true}}; // damaged
        if (b < 220)
            return {SimLink::Copy{100us, false}, SimLink::Copy{100us + later(1000), false}}; // twice
        if (b < 240)
            return {SimLink::Copy{later(5000), false}};                           // late
        return {SimLink::Copy{100us, false}, SimLink::Copy{later(20000), false}}; // replayed much later
    });
    SequencerSettings settings;
    settings.clock = &clock;
    settings.replyTimeout = std::chrono::milliseconds(20 + (setup >> 4) * 20);
    settings.attempts = 2 + ((setup >> 1) & 7);
    settings.window = 1 + ((setup >> 1) & 31);
    settings.firstSequence = static_cast<uint32_t>(in.next()) << 8;

    const UpdateOutcome out = runUpdatePlan(plan, link, settings);
    // Whatever the network still holds arrives: late copies must change nothing either.
    while (link.receive(std::chrono::microseconds(10'000'000))) {
    }
    if (!out.ok)
        return 0;
    for (const PlanOperation& op : plan.operations)
        if (!std::equal(op.data.begin(), op.data.end(), device.flash().begin() + op.start))
            fail("the memory does not hold what the job wrote", out.message);
    if (device.inBoot())
        fail("the application does not run", out.message);
    return 0;
}
