/*
 * Runs the configuration read-back on a worker thread while the GUI thread waits in a local event
 * loop, so the progress dialog keeps painting and Cancel stays live. The two threads share the
 * cancel flag, the result struct and the dialog. Progress and the final quit reach the GUI thread
 * only as queued calls, and cancellation reaches the worker through the atomic flag the read
 * polls. The context's timers are paused for the whole read and resumed only after the worker is
 * joined.
 */
#include "ui/device/device_read.hpp"

#include <QEventLoop>
#include <QProgressDialog>
#include <atomic>
#include <thread>

#include "boot/read_back.hpp"
#include "boot/udp_transport.hpp"
#include "ui/platform/shared_entries.hpp"

namespace uc::ui {

namespace {

// String-table entry of the read's progress.
constexpr int Entry_Reading = 1326;

} // namespace

DeviceRead readDeviceConfiguration(QWidget* parent, AppContext& ctx, const platform::Ipv4Octets& address,
                                   const DeviceReadSettings& settings) {
    QProgressDialog progress(ctx.str(Entry_Reading), ctx.str(Entry_Update_Cancel), 0,
                             static_cast<int>(boot::Config_Image_Size), parent);
    progress.setObjectName(QStringLiteral("DeviceReadProgress"));
    progress.setWindowTitle(ctx.str(Entry_Read_Device));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // These keep the dialog showing its last value instead of hiding or resetting when the value
    // reaches the image size.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    std::atomic<bool> cancel{false};
    // The Cancel button, and Escape or closing the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    QObject::connect(&progress, &QDialog::rejected, &progress, [&cancel] { cancel = true; });
    QEventLoop loop;
    DeviceRead result;
    ctx.events.pauseTimersRequested(true);
    std::thread worker([&] {
        std::string why;
        auto transport = boot::UdpTransport::open(&why);
        if (!transport) {
            result.message = why;
        } else {
            boot::SequencerSettings s;
            s.replyTimeout = settings.replyTimeout;
            s.attempts = settings.attempts;
            // The mask keeps the first sequence number to 24 bits, for example a count ending in
            // 0x12345678 gives 0x345678.
            s.firstSequence =
                static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) & 0xFFFFFF;
            const boot::ReadBack read = boot::readConfigurationBank(
                *transport, {address, settings.port}, s, true,
                [&progress](const boot::Progress& p) {
                    const int done = static_cast<int>(p.done);
                    // The worker never touches the dialog directly; each value is queued to the
                    // GUI thread.
                    QMetaObject::invokeMethod(
                        &progress, [&progress, done] { progress.setValue(done); }, Qt::QueuedConnection);
                },
                [&cancel] { return cancel.load(); });
            result.ok = read.ok;
            result.message = read.message;
            result.leftInBootLoader = read.leftInBootLoader;
            if (read.ok)
                result.bytes.assign(read.bytes.begin(), read.bytes.end());
        }
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // Runs until the worker's queued quit, so the join that follows does not block the GUI for
    // long.
    loop.exec();
    worker.join();
    ctx.events.pauseTimersRequested(false);
    // Counts as cancelled only when the flag was set and the read did not succeed, so a cancel
    // pressed after a successful read still reports success.
    result.cancelled = cancel && !result.ok;
    return result;
}

} // namespace uc::ui
