/*
 * Reads the configuration bank back from one converter without writing anything. A BootClient is
 * built over the caller's transport, and its log lines are collected but not returned. The client
 * enters the boot loader, reads Config_Image_Size bytes from Config_Bank_Start and drains stray
 * replies. Unless the caller opts out, it then restarts the application, even after a failed or
 * cancelled read. Each outcome is folded into one ReadBack message.
 */
#include "boot/read_back.hpp"

namespace uc::boot {

namespace {

// Joins two sentences without doubling the full stop: "timed out" gets ". " and "Read 26624
// bytes." gets " ".
std::string sentenceEnd(const std::string& text) {
    return !text.empty() && text.back() == '.' ? " " : ". ";
}

} // namespace

ReadBack readConfigurationBank(Transport& transport, const Endpoint& device,
                               const SequencerSettings& settings, bool restartApplication,
                               const std::function<void(const Progress&)>& progress,
                               const std::function<bool()>& cancelled) {
    ReadBack result;
    std::vector<std::string> lines;
    BootClient client(
        transport, settings, [&](const std::string& line) { lines.push_back(line); }, cancelled);
    // The secondary boot port is whichever of the two default boot ports the device endpoint does
    // not use: 2007 gives 2008, and any other port gives 2007.
    const DevicePorts ports{device.address, Default_Application_Port, device.port,
                            device.port == Default_Boot_Port_Sec ? Default_Boot_Port : Default_Boot_Port_Sec};
    // Progress always reports operation 1 of 1. The overall fraction is done/total, and it is 0
    // while total is 0, as in "connecting".
    const auto report = [&](const std::string& step, size_t done, size_t total) {
        if (progress)
            progress({1, 1, step, done, total,
                      total ? static_cast<double>(done) / static_cast<double>(total) : 0});
    };
    try {
        report("connecting", 0, 0);
        client.enterBoot(ports);
        result.bytes = client.read(Config_Bank_Start, Config_Image_Size,
                                   [&](size_t done) { report("reading", done, Config_Image_Size); });
        client.drain(); // a second device answering at this address shows up here
        result.ok = true;
        result.message = "Read " + std::to_string(Config_Image_Size) + " bytes of the configuration from " +
                         platform::formatIpv4(device.address) + ".";
    } catch (const BootFailure& f) {
        // Bytes are cleared so that they are only filled when ok is true, even if the read failed
        // partway.
        result.bytes.clear();
        result.message = f.text;
    }
    // No restart happens when the boot loader was never reached, or when the caller wants the
    // converter left in it.
    if (!client.inBoot() || !restartApplication) {
        result.leftInBootLoader = client.inBoot();
        if (result.leftInBootLoader && result.ok)
            result.message += " The converter is left in its boot loader, as asked.";
        return result;
    }
    // The application was running before: it runs again, whatever the read gave. A cancelled read
    // still restarts it.
    try {
        report("starting the application", 0, 0);
        // Drops the cancel check, so a cancel that stopped the read cannot also stop the restart.
        client.setCancelled({});
        client.goToApp(ports);
        if (result.ok)
            result.message += " The application was restarted.";
        else
            result.message +=
                sentenceEnd(result.message) + "The application was restarted; nothing was written.";
    } catch (const BootFailure& f) {
        result.leftInBootLoader = true;
        result.message += sentenceEnd(result.message) + "The application could not be restarted (" + f.text +
                          "): the converter is left in its boot loader.";
    }
    return result;
}

} // namespace uc::boot
