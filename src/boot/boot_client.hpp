#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boot/boot_protocol.hpp"
#include "core/platform/ipv4.hpp"

// The tool's side of one conversation with a converter: sessions, requests with their retries and
// adaptive time-outs, several blocks in flight, reaching the boot loader and restarting the
// application. Shared by the update sequence and the read-back (tools/PROTOCOL.md).
namespace uc::boot {

struct Endpoint {
    platform::Ipv4Octets address{};
    uint16_t port = 0;
};

inline bool operator==(const Endpoint& a, const Endpoint& b) {
    return a.address == b.address && a.port == b.port;
}

struct Datagram {
    Endpoint from;
    std::vector<uint8_t> bytes;
};

// Datagrams to and from the device.
class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(const Endpoint& to, std::span<const uint8_t> datagram) = 0;
    // The next datagram that arrived, from whoever sent it, or nothing when `timeout` passed first.
    virtual std::optional<Datagram> receive(std::chrono::microseconds timeout) = 0;
};

// The time the conversation goes by; the tests and the fuzz target replace it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::microseconds now() = 0;
};
Clock& steadyClock();

struct Progress {
    size_t operation = 0; // 1-based
    size_t operations = 0;
    std::string step; // "erasing", "writing", "reading back", ...
    size_t done = 0;  // bytes of the step done
    size_t total = 0;
    double overall = 0; // 0..1 over the whole plan
};

struct SequencerSettings {
    // The longest wait for one answer (the retransmission time-out's ceiling and its start before
    // anything was measured).
    std::chrono::milliseconds replyTimeout{200};
    int attempts = 8; // how often one request is sent at most
    uint32_t firstSequence = 1;
    int window = 16; // WRITE and READ requests in flight at once (1: one after the other)
    std::chrono::microseconds floor{10000}; // the retransmission time-out's floor (a LAN's)
    Clock* clock = nullptr;                 // the steady clock when none
};

// A failure that ends the conversation; the text is the message for the user.
struct BootFailure {
    std::string text;
    bool cancelled = false;
};

// The ports of one converter.
struct DevicePorts {
    platform::Ipv4Octets address{};
    uint16_t application = 0;
    uint16_t boot = 0;
    uint16_t bootSec = 0;
};

// The retransmission time-out of one command kind as TCP keeps it: smoothed round-trip time and
// its variance from replies to requests sent once (Karn), doubled after each time-out.
class RetransmissionTimer {
public:
    using us = std::chrono::microseconds;
    void sample(us rtt);
    // After a time-out of a request sent with `current`: twice that, up to the ceiling, until the
    // next sample.
    void backOff(us current, us ceiling);
    bool measured() const { return m_measured; }
    // Nothing before the first sample or time-out.
    std::optional<us> rto(us floor, us ceiling) const;

private:
    bool m_measured = false;
    double m_srtt = 0;   // microseconds
    double m_rttvar = 0; // microseconds
    us m_rto{0};
};

class BootClient {
public:
    BootClient(Transport& transport, const SequencerSettings& settings,
               std::function<void(const std::string&)> log = {}, std::function<bool()> cancelled = {});

    // One request with its retries; the reply's payload after a status Ok. Throws BootFailure on a
    // refusal, and on silence unless `silentIsFailure` is false (then nothing).
    std::optional<std::vector<uint8_t>> request(const Endpoint& to, Command command,
                                                const std::vector<uint8_t>& payload,
                                                bool silentIsFailure = true, int attempts = 0);
    // Requests that may be carried out in any order, up to the window in flight at once; the
    // payloads after the status, in the order of `payloads`. `answered` after each reply.
    std::vector<std::vector<uint8_t>> requestAll(const Endpoint& to, Command command,
                                                 const std::vector<std::vector<uint8_t>>& payloads,
                                                 const std::function<void(size_t index)>& answered = {});

    // Brings the device into its boot loader (asking its application when the boot loader is
    // silent) and finds the port it answers on. Nothing to do when it is there already.
    void enterBoot(const DevicePorts& device);
    // Starts the application and makes sure it answers. Throws when it does not.
    void goToApp(const DevicePorts& device);
    bool inBoot() const { return m_inBoot; }
    void forgetBoot() { m_inBoot = false; }
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    const Endpoint& bootEndpoint() const { return m_bootEndpoint; }

    // Reads `length` bytes at `address` (memory type 0) from the boot loader; `done` with the bytes
    // read so far.
    std::vector<uint8_t> read(uint32_t address, uint32_t length,
                              const std::function<void(size_t done)>& done = {});
    // Takes what has arrived already: a second, different answer to a request stops the
    // conversation even after its first answer was used.
    void drain();

    void say(const std::string& line) const {
        if (m_log)
            m_log(line);
    }
    static std::string where(const Endpoint& e);

private:
    struct Outstanding;
    enum class Probe { Silent, Application, BootLoader };

    void checkCancelled() const;
    Outstanding make(const Endpoint& to, Command command, const std::vector<uint8_t>& payload);
    void transmit(Outstanding& o);
    std::chrono::microseconds timeout(Command command) const;
    // Waits until `until` for one datagram and takes it; true when it answered one of `live`.
    bool pump(std::span<Outstanding*> live, std::chrono::microseconds until);
    bool take(const Datagram& in, std::span<Outstanding*> live);
    std::optional<Message> info(const Endpoint& e, int attempts);
    Probe probe(const Endpoint& e, int attempts);
    void learnSession(const Message& reply);
    std::string silence(const Endpoint& to, Command command, int attempts) const;

    Transport& m_t;
    const SequencerSettings& m_s;
    Clock& m_clock;
    std::function<void(const std::string&)> m_log;
    std::function<bool()> m_cancelled;
    uint32_t m_sequence;
    uint32_t m_session = 0;
    uint32_t m_deviceWindow = 1;
    bool m_inBoot = false;
    Endpoint m_bootEndpoint;
    std::array<RetransmissionTimer, 9> m_timers; // by command code
    // Recent answers by sequence number, to notice a second, different answer to one request.
    std::map<uint32_t, std::pair<Endpoint, std::vector<uint8_t>>> m_answers;
};

std::string hexText(uint32_t v);

} // namespace uc::boot
