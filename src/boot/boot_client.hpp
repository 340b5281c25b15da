#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boot/boot_protocol.hpp"
#include "core/platform/ipv4.hpp"

// The tool's side of one conversation with a converter: requests with their retries and
// time-outs, reaching the boot loader and restarting the application. Shared by the update
// sequence and the read-back.
namespace uc::boot {

struct Endpoint {
    Ipv4Octets address{};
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
    virtual std::optional<Datagram> receive(std::chrono::milliseconds timeout) = 0;
};

struct Progress {
    size_t operation = 0; // 1-based
    size_t operations = 0;
    std::string step; // "erasing", "writing", "reading back", ...
    size_t done = 0;  // bytes of the step done
    size_t total = 0;
    double overall = 0; // 0..1 over the whole plan
};

struct SequencerSettings {
    std::chrono::milliseconds replyTimeout{200};
    int attempts = 8;
    uint16_t firstSequence = 1;
};

// A failure that ends the conversation; the text is the message for the user.
struct BootFailure {
    std::string text;
    bool cancelled = false;
};

// The ports of one converter.
struct DevicePorts {
    Ipv4Octets address{};
    uint16_t application = 0;
    uint16_t boot = 0;
    uint16_t bootSec = 0;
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

    // Brings the device into its boot loader (asking its application when the boot loader is
    // silent) and finds the port it answers on. Nothing to do when it is there already.
    void enterBoot(const DevicePorts& device);
    // Starts the application and makes sure it answers. Throws when it does not.
    void goToApp(const DevicePorts& device);
    bool inBoot() const { return m_inBoot; }
    void forgetBoot() { m_inBoot = false; }
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    const Endpoint& bootEndpoint() const { return m_bootEndpoint; }

    // Reads `length` bytes at `address` (memory type 0) from the boot loader; `done` after each block.
    std::vector<uint8_t> read(uint32_t address, uint32_t length,
                              const std::function<void(size_t done)>& done = {});

    void say(const std::string& line) const {
        if (m_log)
            m_log(line);
    }
    static std::string where(const Endpoint& e);

private:
    void checkCancelled() const;
    bool bootAnswers(const Endpoint& e, int attempts);

    Transport& m_t;
    const SequencerSettings& m_s;
    std::function<void(const std::string&)> m_log;
    std::function<bool()> m_cancelled;
    uint16_t m_sequence;
    bool m_inBoot = false;
    Endpoint m_bootEndpoint;
};

std::string hexText(uint32_t v);

} // namespace uc::boot
