#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boot/boot_protocol.hpp"

// The converter as the simulator plays it: a flash memory, an application mode that only knows
// how to enter the boot loader, and the boot loader's commands.
namespace uc::sim {

inline constexpr uint16_t Application_Port = 5000;
inline constexpr uint16_t Boot_Port = 2008;
inline constexpr uint16_t Boot_Port_Sec = 2007;

class SimDevice {
public:
    struct Options {
        bool startInBoot = false;
        // A faulty flash cell: every write that covers this address stores its byte with bit 0
        // inverted, while the write is acknowledged as done.
        std::optional<uint32_t> corruptFlashAt;
        // Where the session ids come from: a fixed seed repeats them (tests, fuzzing); none draws
        // them from the system's random source.
        std::optional<uint32_t> sessionSeed = std::nullopt;
    };

    explicit SimDevice(std::vector<uint8_t> flash, Options options);

    // Handles one datagram that arrived on `port`; the reply to send back, or nothing (silent).
    std::optional<std::vector<uint8_t>> handle(uint16_t port, std::span<const uint8_t> datagram);

    const std::vector<uint8_t>& flash() const { return m_flash; }
    // The application rewrites part of its own flash memory (its stored settings); nothing
    // outside the memory is touched.
    void rewriteFlash(uint32_t address, std::span<const uint8_t> bytes);
    bool inBoot() const { return m_boot; }
    // The id every request of the running side (application or boot loader) must carry; a new one
    // after every restart.
    uint32_t session() const { return m_session; }

    // Called when the device leaves the boot loader after the configuration bank was written in
    // this boot session: the bytes written from the start of the bank, as far as written.
    std::function<void(std::span<const uint8_t> image)> onConfigurationImage;
    // A line for the simulator's log.
    std::function<void(const std::string&)> log;

private:
    std::vector<uint8_t> execute(const boot::Message& request);
    void restart(bool boot);
    std::optional<std::vector<uint8_t>> admit(const boot::Message& request, bool& fresh);
    uint8_t erase(boot::Reader& r);
    uint8_t write(boot::Reader& r);
    uint8_t read(boot::Reader& r, std::vector<uint8_t>& reply);
    uint8_t css(boot::Reader& r, std::vector<uint8_t>& reply);
    uint8_t wid(boot::Reader& r);
    void storeInternal(uint32_t address, std::span<const uint8_t> bytes);
    void say(const std::string& line) {
        if (log)
            log(line);
    }

    std::vector<uint8_t> m_flash;
    Options m_options;
    bool m_boot;
    uint32_t m_configWrittenEnd = 0; // end of the configuration bank written in this session
    std::function<uint32_t()> m_draw;
    uint32_t m_session = 0;
    // The anti-replay window: the newest sequence number carried out in this session, which of
    // the Replay_Window numbers up to it were carried out (bit i: newest - i), and their replies.
    uint32_t m_newest = 0;
    uint64_t m_seen = 0;
    std::map<uint32_t, std::vector<uint8_t>> m_replies;
};

} // namespace uc::sim
