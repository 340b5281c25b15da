/*
 * Runs a checked UpdatePlan against devices through one BootClient, one operation at a time. For
 * each operation it enters the boot loader, erases, writes the file in Max_Block pieces and
 * records the operation as unverified. Verification (read-back, READ or the device's CSS checksum)
 * is deferred until the application is started, another boot is requested, another device is
 * addressed or the job ends. Progress is weighted by bytes: m_workDone grows while writing and
 * reading and is divided by m_totalWork. Any BootFailure stops the job and becomes the
 * UpdateOutcome.
 */
#include "boot/update_sequencer.hpp"

#include <algorithm>

namespace uc::boot {

namespace {

class Session {
public:
    Session(const UpdatePlan& plan, Transport& t, const SequencerSettings& s,
            const std::function<void(const Progress&)>& progress,
            const std::function<void(const std::string&)>& log)
        : m_plan(plan), m_client(t, s, log), m_progress(progress) {
        for (const PlanOperation& op : plan.operations)
            m_totalWork += work(op);
    }

    void run() {
        for (size_t i = 0; i < m_plan.operations.size(); ++i) {
            m_index = i;
            runOperation(m_plan.operations[i]);
        }
        // A job that leaves the device in its boot loader is verified all the same.
        verifyWritten();
        m_client.drain();
    }

private:
    // Every operation writes its file and verifies it once (a read-back or a READ of the range).
    static size_t work(const PlanOperation& op) {
        // Counts the bytes that will be moved: a 4096-byte file costs 8192 (write plus READ), but
        // only 4096 when CSS replaces the read.
        return op.data.size() * (op.writeCss && !op.readBack ? 1 : 2);
    }

    void report(const std::string& step, size_t done, size_t total) {
        if (!m_progress)
            return;
        // The overall fraction is 1.0 when the plan moves no bytes at all.
        Progress p{m_index + 1, m_plan.operations.size(), step, done, total, 0};
        p.overall = m_totalWork ? static_cast<double>(m_workDone) / static_cast<double>(m_totalWork) : 1.0;
        m_progress(p);
    }

    DevicePorts ports(const PlanOperation& op) const {
        // Each operation has its own device address and boot ports, but the application port is
        // job-wide.
        return {op.address, m_plan.applicationPort, op.port, op.portSec};
    }

    // Checks every bank written since the boot loader was reached, as its operation asks: the
    // read-back, the device's checksum, or (when the job asks for neither) a READ of the range.
    // The last step before the application starts, so nothing the device did after the writes
    // goes unnoticed.
    void verifyWritten() {
        // The list is taken and emptied before the checks run, so that each operation is verified
        // at most once. After a throw, the failed ones are not retried.
        const std::vector<size_t> pending = std::move(m_unverified);
        m_unverified.clear();
        for (size_t index : pending) {
            const PlanOperation& op = m_plan.operations[index];
            // Reports during the check name the operation being verified. The running operation's
            // index is restored afterwards.
            const size_t saved = m_index;
            m_index = index;
            const uint32_t size = static_cast<uint32_t>(op.data.size());
            // A READ happens when read-back is requested, or when no CSS check would otherwise
            // cover the bytes.
            if (op.readBack || !op.writeCss) {
                size_t base = m_workDone;
                const auto got = m_client.read(op.start, size, [&](size_t done) {
                    m_workDone = base + done;
                    report(op.readBack ? "reading back" : "verifying", done, size);
                });
                const auto diff = std::mismatch(got.begin(), got.end(), op.data.begin());
                if (diff.first != got.end()) {
                    // The offset of the first differing byte is added to start: a difference at
                    // offset 0x10 of a file at 0x8000 is reported at 0x8010.
                    const auto at = static_cast<uint32_t>(diff.first - got.begin());
                    throw BootFailure{"Read-back of " + op.file.string() + " differs from the device at " +
                                      hexText(op.start + at) + ": written " + hexText(*diff.second) +
                                      ", read " + hexText(*diff.first) + ". The device memory is not valid."};
                }
                m_client.say((op.readBack ? "read back and compared " : "verified ") + std::to_string(size) +
                             " bytes");
            }
            if (op.writeCss) {
                // CSS payload: CSS address (u32), command (u8), file start (u32) and length (u32).
                // The reply's first u32 must equal this file's CRC-32.
                std::vector<uint8_t> p;
                putU32(p, op.cssAddress);
                putU8(p, op.cssCommand);
                putU32(p, op.start);
                putU32(p, size);
                report("checking", 0, 0);
                const auto got = *m_client.request(m_client.bootEndpoint(), Command::Css, p);
                Reader r(got);
                uint32_t crc = 0;
                const uint32_t mine = crc32(op.data);
                if (!r.u32(crc) || crc != mine)
                    throw BootFailure{"The device's checksum of " + op.file.string() + " is " + hexText(crc) +
                                      ", the file's is " + hexText(mine) +
                                      ". The device memory is not valid."};
                m_client.say("checksum record written at " + hexText(op.cssAddress));
            }
            m_index = saved;
        }
    }

    void goToApp(const PlanOperation& op) {
        // Checks are run before the application starts, while the written banks can still be read
        // through the boot loader.
        verifyWritten();
        report("starting the application", 0, 0);
        m_client.goToApp(ports(op));
    }

    void runOperation(const PlanOperation& op) {
        const std::string name = op.file.filename().string();
        m_client.say("operation " + std::to_string(m_index + 1) + " of " +
                     std::to_string(m_plan.operations.size()) + ": " + name + " (" +
                     std::to_string(op.data.size()) + " bytes) at " + hexText(op.start));
        // The request to go to the application first only applies if this client is currently in
        // the boot loader.
        if (op.goToAppBefore && m_client.inBoot())
            goToApp(op);
        if (op.goToBootBefore) {
            verifyWritten();
            // Checks are run before the boot state is forgotten, because enterBoot below starts a
            // new boot-loader session.
            m_client.forgetBoot(); // asks the application again
        }
        // Moving to another device address, or entering the boot loader for the first time, checks
        // earlier writes first.
        if (!m_client.inBoot() || !(m_client.bootEndpoint().address == op.address)) {
            verifyWritten();
            report("connecting", 0, 0);
        }
        m_client.enterBoot(ports(op));
        const Endpoint dev = m_client.bootEndpoint();
        const uint32_t size = static_cast<uint32_t>(op.data.size());

        // Erase: the whole bank, or the sectors the file covers.
        const Range bank = *bankRange(op.bankType);
        // The ERASE payload is start address and length. Without eraseMemory, the erase covers
        // only the file's own bytes.
        const Range erase = op.eraseMemory ? bank : Range{op.start, op.start + size};
        report("erasing", 0, 0);
        std::vector<uint8_t> p;
        putU32(p, erase.begin);
        putU32(p, erase.end - erase.begin);
        m_client.request(dev, Command::Erase, p);

        // The blocks go out several at a time: each WRITE names its own address, so their order
        // does not matter.
        std::vector<std::vector<uint8_t>> blocks;
        // A 2500-byte file becomes blocks of 1024, 1024 and 452 bytes, each with its own address.
        for (uint32_t offset = 0; offset < size; offset += Max_Block) {
            const uint32_t n = std::min<uint32_t>(Max_Block, size - offset);
            p.clear();
            // Block header: memory type, bank, address (u32) and length (u16) make 8 bytes, which
            // is why the progress callback subtracts 8.
            putU8(p, op.memoryType);
            putU8(p, op.bankType);
            putU32(p, op.start + offset);
            putU16(p, static_cast<uint16_t>(n));
            p.insert(p.end(), op.data.begin() + offset, op.data.begin() + offset + n);
            blocks.push_back(p);
        }
        size_t written = 0;
        // The callback receives a block's index, so the count of bytes written grows by that
        // block's data size in whatever order replies come back.
        m_client.requestAll(dev, Command::Write, blocks, [&](size_t index) {
            const size_t n = blocks[index].size() - 8;
            written += n;
            m_workDone += n;
            report("writing", written, size);
        });
        m_client.say("written " + std::to_string(size) + " bytes");
        // The operation is recorded for deferred verification.
        m_unverified.push_back(m_index);

        if (op.writeWid) {
            p.clear();
            putU32(p, op.widAddress);
            putU8(p, op.widCommand);
            p.insert(p.end(), op.widData.begin(), op.widData.end());
            m_client.request(dev, Command::Wid, p);
            m_client.say("internal data written at " + hexText(op.widAddress));
        }
        // Protection bytes go out as a WID request with command 0 at the job-wide protection
        // address. They are sent only if the job lists some.
        if (op.protectionEnabled && !m_plan.protections.empty()) {
            p.clear();
            putU32(p, m_plan.protectionAddress);
            putU8(p, 0);
            p.insert(p.end(), m_plan.protections.begin(), m_plan.protections.end());
            m_client.request(dev, Command::Wid, p);
            m_client.say("protection written at " + hexText(m_plan.protectionAddress));
        }
        if (op.goToAppAfter)
            goToApp(op);
    }

    const UpdatePlan& m_plan;
    BootClient m_client;
    const std::function<void(const Progress&)>& m_progress;
    size_t m_index = 0;
    size_t m_totalWork = 0;
    size_t m_workDone = 0;
    std::vector<size_t> m_unverified; // operations written since the boot loader was reached
};

} // namespace

UpdateOutcome runUpdatePlan(const UpdatePlan& plan, Transport& transport, const SequencerSettings& settings,
                            const std::function<void(const Progress&)>& progress,
                            const std::function<void(const std::string&)>& log) {
    try {
        // Any BootFailure from any operation or check ends the run, and its text becomes the
        // failure message.
        Session(plan, transport, settings, progress, log).run();
    } catch (const BootFailure& f) {
        return {false, f.text};
    }
    // The final progress report of 1.0 is sent only after a successful run.
    if (progress)
        progress({plan.operations.size(), plan.operations.size(), "done", 0, 0, 1.0});
    return {true, plan.operations.empty()
                      ? std::string("The job lists no operation: nothing was written.")
                      : "Update done: " + std::to_string(plan.operations.size()) + " operation(s) written" +
                            " to " + platform::formatIpv4(plan.address) + "."};
}

} // namespace uc::boot
