#include "boot/boot_client.hpp"

#include <algorithm>
#include <cstdio>

namespace uc::boot {

std::string hexText(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

std::string BootClient::where(const Endpoint& e) {
    return formatIpv4(e.address) + " port " + std::to_string(e.port);
}

BootClient::BootClient(Transport& transport, const SequencerSettings& settings,
                       std::function<void(const std::string&)> log, std::function<bool()> cancelled)
    : m_t(transport), m_s(settings), m_log(std::move(log)), m_cancelled(std::move(cancelled)),
      m_sequence(settings.firstSequence) {}

void BootClient::checkCancelled() const {
    if (m_cancelled && m_cancelled())
        throw BootFailure{"Cancelled.", true};
}

std::optional<std::vector<uint8_t>> BootClient::request(const Endpoint& to, Command command,
                                                        const std::vector<uint8_t>& payload,
                                                        bool silentIsFailure, int attempts) {
    if (attempts <= 0)
        attempts = m_s.attempts;
    const uint16_t sequence = m_sequence++;
    const std::vector<uint8_t> datagram = encode({static_cast<uint8_t>(command), sequence, payload});
    const uint8_t expected = static_cast<uint8_t>(command) | Reply_Flag;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        checkCancelled();
        m_t.send(to, datagram);
        for (;;) {
            const auto in = m_t.receive(m_s.replyTimeout);
            if (!in)
                break; // time-out: send again
            if (!(in->from == to))
                continue; // only the address and port the request went to answer it
            const auto reply = decode(in->bytes);
            if (!reply || reply->command != expected || reply->sequence != sequence)
                continue; // stale or damaged
            if (reply->payload.empty())
                throw BootFailure{std::string(commandName(expected)) + " reply without status"};
            if (reply->payload[0] != static_cast<uint8_t>(Status::Ok))
                throw BootFailure{std::string("The device refused ") + commandName(expected) + ": " +
                                  statusText(reply->payload[0])};
            return std::vector<uint8_t>(reply->payload.begin() + 1, reply->payload.end());
        }
        if (attempt < attempts)
            say(std::string(commandName(expected)) + ": no answer, sending again");
    }
    if (!silentIsFailure)
        return std::nullopt;
    throw BootFailure{"The device at " + where(to) + " did not answer " + commandName(expected) + " (" +
                      std::to_string(attempts) + " attempts, " + std::to_string(m_s.replyTimeout.count()) +
                      " ms each): time-out"};
}

bool BootClient::bootAnswers(const Endpoint& e, int attempts) {
    const auto info = request(e, Command::Info, {}, false, attempts);
    return info && !info->empty() && (*info)[0] == 1;
}

void BootClient::enterBoot(const DevicePorts& d) {
    const Endpoint boot{d.address, d.boot};
    const Endpoint sec{d.address, d.bootSec};
    if (m_inBoot && m_bootEndpoint.address == d.address)
        return;
    if (!bootAnswers(boot, 1)) {
        say("asking the application at " + where({d.address, d.application}) + " to start the boot loader");
        // A lost answer is no proof of silence: the boot loader may be running already.
        const bool appAnswered =
            request({d.address, d.application}, Command::GoToBoot, {}, false).has_value();
        if (bootAnswers(boot, m_s.attempts)) {
            m_bootEndpoint = boot;
        } else if (bootAnswers(sec, m_s.attempts)) {
            m_bootEndpoint = sec;
        } else if (appAnswered) {
            throw BootFailure{"The boot loader at " + formatIpv4(d.address) + " answers neither on port " +
                              std::to_string(d.boot) + " nor on port " + std::to_string(d.bootSec) +
                              ": time-out"};
        } else {
            throw BootFailure{"The device at " + formatIpv4(d.address) +
                              " does not answer: neither its application on port " +
                              std::to_string(d.application) + " nor its boot loader on port " +
                              std::to_string(d.boot) + " or " + std::to_string(d.bootSec) + " (" +
                              std::to_string(m_s.attempts) + " attempts, " +
                              std::to_string(m_s.replyTimeout.count()) + " ms each): time-out"};
        }
    } else {
        m_bootEndpoint = boot;
    }
    say("boot loader ready at " + where(m_bootEndpoint));
    m_inBoot = true;
}

void BootClient::goToApp(const DevicePorts& d) {
    // The boot loader is gone once it has answered: when its answer is lost, the running
    // application proves that the restart happened.
    if (!request(m_bootEndpoint, Command::GoToApp, {}, false)) {
        const Endpoint app{d.address, d.application};
        const auto info = request(app, Command::Info, {}, false);
        if (!info || info->empty() || (*info)[0] != 0)
            throw BootFailure{"The device at " + formatIpv4(app.address) +
                              " did not restart into its application after GO_TO_APP: time-out"};
    }
    m_inBoot = false;
    say("device restarted into its application");
}

std::vector<uint8_t> BootClient::read(uint32_t address, uint32_t length,
                                      const std::function<void(size_t done)>& done) {
    std::vector<uint8_t> out;
    out.reserve(length);
    for (uint32_t offset = 0; offset < length; offset += Max_Block) {
        const uint32_t n = std::min<uint32_t>(Max_Block, length - offset);
        std::vector<uint8_t> p;
        putU8(p, 0);
        putU32(p, address + offset);
        putU16(p, static_cast<uint16_t>(n));
        const auto got = *request(m_bootEndpoint, Command::Read, p);
        if (got.size() != n)
            throw BootFailure{"READ answered " + std::to_string(got.size()) + " bytes, not " +
                              std::to_string(n)};
        out.insert(out.end(), got.begin(), got.end());
        if (done)
            done(offset + n);
    }
    return out;
}

} // namespace uc::boot
