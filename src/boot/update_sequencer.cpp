#include "boot/update_sequencer.hpp"

#include <algorithm>
#include <cstdio>

namespace uc::boot {

namespace {

struct Failure {
    std::string text;
};

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

class Session {
public:
    Session(const UpdatePlan& plan, Transport& t, const SequencerSettings& s,
            const std::function<void(const Progress&)>& progress,
            const std::function<void(const std::string&)>& log)
        : m_plan(plan), m_t(t), m_s(s), m_progress(progress), m_log(log), m_sequence(s.firstSequence) {
        for (const PlanOperation& op : plan.operations)
            m_totalWork += work(op);
    }

    void run() {
        for (size_t i = 0; i < m_plan.operations.size(); ++i) {
            m_index = i;
            runOperation(m_plan.operations[i]);
        }
    }

private:
    static size_t work(const PlanOperation& op) { return op.data.size() * (op.readBack ? 2 : 1); }

    void say(const std::string& line) {
        if (m_log)
            m_log(line);
    }

    void report(const std::string& step, size_t done, size_t total) {
        if (!m_progress)
            return;
        Progress p{m_index + 1, m_plan.operations.size(), step, done, total, 0};
        p.overall = m_totalWork ? static_cast<double>(m_workDone) / static_cast<double>(m_totalWork) : 1.0;
        m_progress(p);
    }

    std::string where(const Endpoint& e) const {
        return platform::formatIpv4(e.address) + " port " + std::to_string(e.port);
    }

    // One request with its retries; the reply's payload after a status Ok. Nothing when the device
    // stays silent and `silentIsFailure` is false.
    std::optional<std::vector<uint8_t>> request(const Endpoint& to, Command command,
                                                const std::vector<uint8_t>& payload,
                                                bool silentIsFailure = true, int attempts = 0) {
        if (attempts <= 0)
            attempts = m_s.attempts;
        const uint16_t sequence = m_sequence++;
        const std::vector<uint8_t> datagram = encode({static_cast<uint8_t>(command), sequence, payload});
        const uint8_t expected = static_cast<uint8_t>(command) | Reply_Flag;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            m_t.send(to, datagram);
            for (;;) {
                const auto in = m_t.receive(to.address, m_s.replyTimeout);
                if (!in)
                    break; // time-out: send again
                const auto reply = decode(*in);
                if (!reply || reply->command != expected || reply->sequence != sequence)
                    continue; // stale or damaged
                if (reply->payload.empty())
                    throw Failure{std::string(commandName(expected)) + " reply without status"};
                if (reply->payload[0] != static_cast<uint8_t>(Status::Ok))
                    throw Failure{std::string("The device refused ") + commandName(expected) + ": " +
                                  statusText(reply->payload[0])};
                return std::vector<uint8_t>(reply->payload.begin() + 1, reply->payload.end());
            }
            if (attempt < attempts)
                say(std::string(commandName(expected)) + ": no answer, sending again");
        }
        if (!silentIsFailure)
            return std::nullopt;
        throw Failure{"The device at " + where(to) + " did not answer " + commandName(expected) + " (" +
                      std::to_string(attempts) + " attempts, " + std::to_string(m_s.replyTimeout.count()) +
                      " ms each): time-out"};
    }

    bool bootAnswers(const Endpoint& e, int attempts) {
        const auto info = request(e, Command::Info, {}, false, attempts);
        return info && !info->empty() && (*info)[0] == 1;
    }

    // Brings the device into its boot loader and finds the port it answers on.
    void enterBoot(const PlanOperation& op) {
        const Endpoint boot{op.address, op.port};
        const Endpoint sec{op.address, op.portSec};
        if (m_inBoot && m_bootEndpoint.address == op.address)
            return;
        report("connecting", 0, 0);
        if (!bootAnswers(boot, 1)) {
            say("asking the application at " + where({op.address, m_plan.applicationPort}) +
                " to start the boot loader");
            // A lost answer is no proof of silence: the boot loader may be running already.
            const bool appAnswered =
                request({op.address, m_plan.applicationPort}, Command::GoToBoot, {}, false).has_value();
            if (bootAnswers(boot, m_s.attempts)) {
                m_bootEndpoint = boot;
            } else if (bootAnswers(sec, m_s.attempts)) {
                m_bootEndpoint = sec;
            } else if (appAnswered) {
                throw Failure{"The boot loader at " + platform::formatIpv4(op.address) +
                              " answers neither on port " + std::to_string(op.port) + " nor on port " +
                              std::to_string(op.portSec) + ": time-out"};
            } else {
                throw Failure{"The device at " + platform::formatIpv4(op.address) +
                              " does not answer: neither its application "
                              "on port " +
                              std::to_string(m_plan.applicationPort) + " nor its boot loader on port " +
                              std::to_string(op.port) + " or " + std::to_string(op.portSec) + " (" +
                              std::to_string(m_s.attempts) + " attempts, " +
                              std::to_string(m_s.replyTimeout.count()) + " ms each): time-out"};
            }
        } else {
            m_bootEndpoint = boot;
        }
        say("boot loader ready at " + where(m_bootEndpoint));
        m_inBoot = true;
    }

    void goToApp() {
        // The boot loader is gone once it has answered: when its answer is lost, the running
        // application proves that the restart happened.
        if (!request(m_bootEndpoint, Command::GoToApp, {}, false)) {
            const Endpoint app{m_bootEndpoint.address, m_plan.applicationPort};
            const auto info = request(app, Command::Info, {}, false);
            if (!info || info->empty() || (*info)[0] != 0)
                throw Failure{"The device at " + platform::formatIpv4(app.address) +
                              " did not restart into its application "
                              "after GO_TO_APP: time-out"};
        }
        m_inBoot = false;
        say("device restarted into its application");
    }

    void runOperation(const PlanOperation& op) {
        const std::string name = op.file.filename().string();
        say("operation " + std::to_string(m_index + 1) + " of " + std::to_string(m_plan.operations.size()) +
            ": " + name + " (" + std::to_string(op.data.size()) + " bytes) at " + hex(op.start));
        if (op.goToAppBefore && m_inBoot)
            goToApp();
        if (op.goToBootBefore)
            m_inBoot = false; // asks the application again
        enterBoot(op);
        const Endpoint dev = m_bootEndpoint;
        const uint32_t size = static_cast<uint32_t>(op.data.size());

        // Erase: the whole bank, or the sectors the file covers.
        const Range bank = *bankRange(op.bankType);
        const Range erase = op.eraseMemory ? bank : Range{op.start, op.start + size};
        report("erasing", 0, 0);
        std::vector<uint8_t> p;
        putU32(p, erase.begin);
        putU32(p, erase.end - erase.begin);
        request(dev, Command::Erase, p);

        for (uint32_t offset = 0; offset < size; offset += Max_Block) {
            const uint32_t n = std::min<uint32_t>(Max_Block, size - offset);
            p.clear();
            putU8(p, op.memoryType);
            putU8(p, op.bankType);
            putU32(p, op.start + offset);
            putU16(p, static_cast<uint16_t>(n));
            p.insert(p.end(), op.data.begin() + offset, op.data.begin() + offset + n);
            request(dev, Command::Write, p);
            m_workDone += n;
            report("writing", offset + n, size);
        }
        say("written " + std::to_string(size) + " bytes");

        if (op.readBack) {
            for (uint32_t offset = 0; offset < size; offset += Max_Block) {
                const uint32_t n = std::min<uint32_t>(Max_Block, size - offset);
                p.clear();
                putU8(p, op.memoryType);
                putU32(p, op.start + offset);
                putU16(p, static_cast<uint16_t>(n));
                const auto got = *request(dev, Command::Read, p);
                if (got.size() != n)
                    throw Failure{"READ answered " + std::to_string(got.size()) + " bytes, not " +
                                  std::to_string(n)};
                for (uint32_t i = 0; i < n; ++i)
                    if (got[i] != op.data[offset + i])
                        throw Failure{"Read-back of " + op.file.string() + " differs from the device at " +
                                      hex(op.start + offset + i) + ": written " + hex(op.data[offset + i]) +
                                      ", read " + hex(got[i]) + ". The device memory is not valid."};
                m_workDone += n;
                report("reading back", offset + n, size);
            }
            say("read back and compared " + std::to_string(size) + " bytes");
        }

        if (op.writeCss) {
            p.clear();
            putU32(p, op.cssAddress);
            putU8(p, op.cssCommand);
            putU32(p, op.start);
            putU32(p, size);
            const auto got = *request(dev, Command::Css, p);
            Reader r(got);
            uint32_t crc = 0;
            const uint32_t mine = crc32(op.data);
            if (!r.u32(crc) || crc != mine)
                throw Failure{"The device's checksum of " + op.file.string() + " is " + hex(crc) +
                              ", the file's is " + hex(mine) + ". The device memory is not valid."};
            say("checksum record written at " + hex(op.cssAddress));
        }
        if (op.writeWid) {
            p.clear();
            putU32(p, op.widAddress);
            putU8(p, op.widCommand);
            p.insert(p.end(), op.widData.begin(), op.widData.end());
            request(dev, Command::Wid, p);
            say("internal data written at " + hex(op.widAddress));
        }
        if (op.protectionEnabled && !m_plan.protections.empty()) {
            p.clear();
            putU32(p, m_plan.protectionAddress);
            putU8(p, 0);
            p.insert(p.end(), m_plan.protections.begin(), m_plan.protections.end());
            request(dev, Command::Wid, p);
            say("protection written at " + hex(m_plan.protectionAddress));
        }
        if (op.goToAppAfter)
            goToApp();
    }

    const UpdatePlan& m_plan;
    Transport& m_t;
    const SequencerSettings& m_s;
    const std::function<void(const Progress&)>& m_progress;
    const std::function<void(const std::string&)>& m_log;
    uint16_t m_sequence;
    size_t m_index = 0;
    size_t m_totalWork = 0;
    size_t m_workDone = 0;
    bool m_inBoot = false;
    Endpoint m_bootEndpoint;
};

} // namespace

UpdateOutcome runUpdatePlan(const UpdatePlan& plan, Transport& transport, const SequencerSettings& settings,
                            const std::function<void(const Progress&)>& progress,
                            const std::function<void(const std::string&)>& log) {
    try {
        Session(plan, transport, settings, progress, log).run();
    } catch (const Failure& f) {
        return {false, f.text};
    }
    if (progress)
        progress({plan.operations.size(), plan.operations.size(), "done", 0, 0, 1.0});
    return {true, plan.operations.empty()
                      ? std::string("The job lists no operation: nothing was written.")
                      : "Update done: " + std::to_string(plan.operations.size()) + " operation(s) written" +
                            " to " + platform::formatIpv4(plan.address) + "."};
}

} // namespace uc::boot
