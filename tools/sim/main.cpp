// uc51820-sim: plays a UC51820 converter on an IPv4 address: its application answers on port 5000,
// its boot loader on 2008 and 2007 (tools/PROTOCOL.md). The flash memory lives in a file.
#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/device/valid_ip.hpp"
#include "core/image/image_dump.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"
#include "core/platform/number.hpp"
#include "sim/dcp_service.hpp"
#include "sim/plc_arrays.hpp"
#include "sim/sim_device.hpp"
#include "sim/snmp_agent.hpp"

namespace {

// Set only by the signal handler. The volatile sig_atomic_t makes the store visible to the main
// loop, which checks it once per pass, so the loop ends within about one select timeout.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// Written at the start of every test image, so a generated file can be recognised as test
// firmware.
constexpr const char* Test_Firmware_Mark = "UC51820 SIMULATOR TEST FIRMWARE - NOT FOR A REAL CONVERTER";

// Builds a test image: the mark, a NUL, then the top byte of each state of a linear congruential
// generator. The generator always starts from the same state, so a given size always gives
// identical bytes. The mark and its NUL take 59 bytes, and the option's 64-byte minimum keeps the
// resize from cutting into them.
std::string testFirmware(size_t size) {
    std::string image(Test_Firmware_Mark);
    image.push_back('\0');
    uint32_t x = 0x51820u;
    while (image.size() < size) {
        x = x * 1664525u + 1013904223u;
        image.push_back(static_cast<char>(x >> 24));
    }
    image.resize(size);
    return image;
}

// Opens a UDP socket bound to the given IPv4 address and port, closed on exec, and returns -1 if
// creating or binding it fails.
int openPort(const uc::platform::Ipv4Octets& address, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    std::memcpy(&a.sin_addr, address.data(), 4);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The configuration image in the flash when it is one (size and checksum right).
std::optional<uc::image::ConfigImage> flashImage(const std::vector<uint8_t>& flash) {
    // The configuration image sits at flash offset 0x68000. A flash too short to hold a whole
    // image there has none.
    constexpr size_t at = 0x68000;
    if (flash.size() < at + uc::image::Image_Size)
        return std::nullopt;
    const auto decoded = uc::image::decodeImage(
        std::string_view(reinterpret_cast<const char*>(flash.data()) + at, uc::image::Image_Size));
    // A bad checksum counts as no image, so the application then serves no SNMP.
    if (!decoded.checksumOk())
        return std::nullopt;
    return decoded.image;
}

// Returns nullopt when the file is missing or unreadable, which readPlcFile compares like any
// other time.
std::optional<std::filesystem::file_time_type> modified(const std::string& file) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(file, ec);
    return ec ? std::nullopt : std::optional(t);
}

// Reports a configuration image the device received. It stops at the first failed check: the size
// first, then the checksum, and only a correct image is described.
void printConfiguration(std::span<const uint8_t> image) {
    std::cout << "configuration image landed at 0x68000: " << image.size() << " bytes\n";
    if (image.size() != uc::image::Image_Size) {
        std::cout << "  wrong size: a configuration image has " << uc::image::Image_Size << " bytes\n";
        return;
    }
    const auto decoded =
        uc::image::decodeImage(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    if (!decoded.checksumOk()) {
        std::cout << "  checksum wrong: stored " << decoded.storedChecksum << ", computed "
                  << decoded.computedChecksum << "\n";
        return;
    }
    std::cout << "  checksum correct\n" << uc::image::describeImage(decoded) << std::flush;
}

} // namespace

// Parses the options, and either writes a test firmware file and exits, or builds the simulated
// device, its three UDP ports, the SNMP agent and optional DCP, then runs a single-threaded select
// loop. Exit code 2 means a bad option value, 1 a runtime failure.
int main(int argc, char** argv) {
    CLI::App app{"uc51820-sim: a UC51820 converter simulator for update rehearsals", "uc51820-sim"};
    std::string addressText = "127.0.0.1";
    std::string flashFile = "uc51820-sim-flash.bin";
    std::string testFirmwareFile;
    size_t testFirmwareSize = 16384;
    bool startInBoot = false;
    double dropPercent = 0, corruptPercent = 0;
    std::string corruptFlashAt;
    unsigned seed = 1;
    // -1 means never fall silent. A silentMs of 0 means that, once silent, the simulator stays
    // silent until it is stopped.
    int silentAfterReads = -1;
    int silentMs = 0;
    app.add_option("--address", addressText, "IPv4 address to listen on (default 127.0.0.1)");
    app.add_option("--flash", flashFile, "File that holds the flash memory (created erased when missing)");
    app.add_option("--write-test-firmware", testFirmwareFile,
                   "Write a test firmware image (marked as such) to FILE and exit");
    app.add_option("--test-firmware-size", testFirmwareSize, "Size of the test firmware image in bytes")
        ->check(CLI::Range(64, 0x60000));
    app.add_flag("--start-in-boot", startInBoot, "Start in the boot loader instead of the application");
    app.add_option("--drop", dropPercent, "Percent of datagrams lost, each way")
        ->check(CLI::Range(0.0, 100.0));
    app.add_option("--corrupt", corruptPercent, "Percent of incoming datagrams damaged")
        ->check(CLI::Range(0.0, 100.0));
    app.add_option("--corrupt-flash-at", corruptFlashAt,
                   "Faulty flash cell: writes store bit 0 inverted there");
    app.add_option("--seed", seed, "Seed of the drop and damage choices (a run repeats)");
    app.add_option("--silent-after-reads", silentAfterReads,
                   "Stop answering after carrying out this many READ requests (a link that breaks)")
        ->check(CLI::Range(0, 1 << 20));
    app.add_option("--silent-ms", silentMs, "How long the silence lasts in ms (default: until stopped)")
        ->check(CLI::Range(0, 3600000));
    std::string snmpAddress;
    uint16_t snmpPort = 161, trapPort = 162;
    bool plcEcho = false, plcAnimate = false;
    std::string plcFile;
    app.add_option("--snmp-address", snmpAddress, "IPv4 address of the SNMP agent (default: --address)");
    // The option pointer is kept so that count() can later tell an explicitly given --snmp-port
    // from the default.
    CLI::Option* snmpPortOption =
        app.add_option("--snmp-port", snmpPort, "UDP port of the SNMP agent (default 161)")
            ->check(CLI::Range(1, 65535));
    app.add_option("--trap-port", trapPort, "UDP port the traps go to (default 162)")
        ->check(CLI::Range(1, 65535));
    CLI::Option* echo =
        app.add_flag("--plc-echo", plcEcho, "The IO controller copies the write array into the read array");
    app.add_flag("--plc-animate", plcAnimate, "The IO controller changes every read record once a second")
        ->excludes(echo);
    app.add_option("--plc-file", plcFile,
                   "The read array's values from FILE (NAME = VALUE lines), read again when it changes")
        ->excludes(echo);
    std::string dcpInterface;
    app.add_option("--dcp-interface", dcpInterface,
                   "Also answer PROFINET DCP on this Ethernet interface (needs CAP_NET_RAW)");
    // CLI11_PARSE returns from main on --help or on a parse error.
    CLI11_PARSE(app, argc, argv);

    // The test firmware mode opens no sockets and never touches the flash file.
    if (!testFirmwareFile.empty()) {
        if (const uc::platform::Status written =
                uc::platform::writeFileAtomic(testFirmwareFile, testFirmware(testFirmwareSize));
            !written.ok()) {
            std::cerr << "The test firmware could not be written: " << written.error() << "\n";
            return 1;
        }
        std::cout << "test firmware (" << testFirmwareSize
                  << " bytes, not for a real converter): " << testFirmwareFile << "\n";
        return 0;
    }
    const auto address = uc::platform::parseIpv4Host(addressText);
    if (!address) {
        std::cerr << "--address \"" << addressText << "\" is not an IPv4 address of four decimal octets\n";
        return 2;
    }
    uc::sim::SimDevice::Options options;
    options.startInBoot = startInBoot;
    if (!corruptFlashAt.empty()) {
        // The -1 fallback makes unparsable text fail the same check as a negative address.
        const int32_t at = uc::platform::strToIntDef(corruptFlashAt, -1);
        if (at < 0 || static_cast<uint32_t>(at) >= uc::boot::Flash_Size) {
            std::cerr << "--corrupt-flash-at \"" << corruptFlashAt
                      << "\" is not an address in the flash memory\n";
            return 2;
        }
        options.corruptFlashAt = static_cast<uint32_t>(at);
    }
    std::vector<uint8_t> flash;
    // An existing flash file must hold exactly Flash_Size bytes. Otherwise the simulator exits
    // instead of starting from a partial memory. A missing file leaves the vector empty.
    if (std::filesystem::exists(flashFile)) {
        const uc::platform::FileRead read = uc::platform::readRegularFile(flashFile, uc::boot::Flash_Size);
        if (!read.ok() || read.bytes.size() != uc::boot::Flash_Size) {
            std::cerr << "The flash file " << flashFile << " is not a " << uc::boot::Flash_Size
                      << "-byte memory image\n";
            return 1;
        }
        flash.assign(read.bytes.begin(), read.bytes.end());
    }
    uc::sim::SimDevice device(std::move(flash), options);
    // Writes the whole flash atomically. A failure is only logged, and the simulator keeps
    // running.
    const auto save = [&] {
        const auto& f = device.flash();
        const uc::platform::Status saved = uc::platform::writeFileAtomic(
            flashFile, std::string_view(reinterpret_cast<const char*>(f.data()), f.size()));
        if (!saved.ok())
            std::cerr << "The flash file could not be saved: " << saved.error() << "\n";
    };
    device.log = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
    device.onConfigurationImage = [&](std::span<const uint8_t> image) { printConfiguration(image); };

    // fds[i] belongs to ports[i]. The port is passed to device.handle, so both arrays must keep
    // this order.
    const uint16_t ports[] = {uc::sim::Application_Port, uc::sim::Boot_Port, uc::sim::Boot_Port_Sec};
    int fds[3];
    for (int i = 0; i < 3; ++i) {
        fds[i] = openPort(*address, ports[i]);
        if (fds[i] < 0) {
            std::cerr << "Cannot listen on " << addressText << " port " << ports[i] << ": "
                      << std::strerror(errno) << "\n";
            return 1;
        }
    }

    // The SNMP side: net-snmp's state beside the flash file, so simulators side by side never share it.
    if (snmpAddress.empty())
        snmpAddress = addressText;
    if (!uc::platform::parseIpv4Host(snmpAddress)) {
        std::cerr << "--snmp-address \"" << snmpAddress
                  << "\" is not an IPv4 address of four decimal octets\n";
        return 2;
    }
    uc::sim::DataArrays arrays;
    uc::sim::SnmpAgent::Options agentOptions;
    agentOptions.address = snmpAddress;
    agentOptions.port = snmpPort;
    agentOptions.trapPort = trapPort;
    // The state directory is named after the flash file and made absolute, so each flash file gets
    // its own directory.
    agentOptions.stateDir = std::filesystem::absolute(flashFile + ".snmp");
    agentOptions.plcEcho = plcEcho;
    uc::sim::SnmpAgent agent(agentOptions, arrays, [](const std::string& line) {
        std::cout << line << "\n" << std::flush;
    });
    // If the agent fails to open on an explicitly given SNMP port, the simulator exits 1. On the
    // default port it carries on without SNMP.
    if (const uc::platform::Status opened = agent.open(); !opened.ok()) {
        std::cerr << opened.error() << "\n";
        // Asked for SNMP: a failure. The default port only: the update rehearsals of a user who may
        // not bind port 161 go on without SNMP.
        if (snmpPortOption->count() > 0)
            return 1;
        std::cerr << "SNMP is not served; the boot protocol is\n";
    }
    // The modification time at which the PLC file was last applied. Resetting it forces the next
    // check to read the file again.
    std::optional<std::filesystem::file_time_type> plcFileTime;
    const auto readPlcFile = [&] {
        // Nothing is applied until the agent has a setup, which it gets from serve.
        if (plcFile.empty() || !agent.setup())
            return;
        const auto t = modified(plcFile);
        // A file that is missing from the start stays silent, because nullopt equals the initial
        // nullopt. The check runs on every 100 ms tick, but the file is read only when its time
        // changes.
        if (t == plcFileTime)
            return;
        plcFileTime = t;
        // Reads at most 1 MiB of the PLC file.
        const uc::platform::FileRead read = uc::platform::readRegularFile(plcFile, 1 << 20);
        if (!read.ok()) {
            std::cout << "PLC file " << plcFile << " " << read.reason << "\n" << std::flush;
            return;
        }
        const uc::platform::Status applied = uc::sim::applyPlcFile(
            std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
            *agent.setup(), arrays.read);
        std::cout << "PLC file " << plcFile << (applied.ok() ? ": read" : ": " + applied.error()) << "\n"
                  << std::flush;
    };
    // The application serves SNMP as the image in its flash says; the boot loader serves nothing.
    const auto applicationStarted = [&] {
        // The time is reset after serve, so the PLC file is applied again to the new setup even if
        // it has not changed.
        if (const auto image = flashImage(device.flash())) {
            agent.serve(*image);
            plcFileTime.reset();
            readPlcFile();
        } else {
            agent.stopServing();
            std::cout << "no valid configuration image at 0x68000: SNMP is not served\n" << std::flush;
        }
    };
    // Starting in the boot loader serves nothing until the device leaves it, as the socket loop
    // below detects.
    if (!startInBoot)
        applicationStarted();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The flash file is written before the listening message, so it exists once the simulator
    // answers.
    save(); // the flash file exists once the simulator listens
    // The DCP side runs in a thread of its own, from here on under this lock with the loop below.
    std::mutex deviceLock;
    std::unique_ptr<uc::sim::DcpService> dcp;
    if (!dcpInterface.empty()) {
        std::string why;
        // start returns null and fills why when it cannot answer on the interface.
        dcp = uc::sim::DcpService::start(
            dcpInterface, device, deviceLock,
            [](const std::string& line) { std::cout << line << "\n"
                                                    << std::flush; }, &why);
        if (!dcp) {
            std::cerr << "DCP cannot be answered on " << dcpInterface << ": " << why << "\n";
            return 1;
        }
        std::cout << "answering PROFINET DCP on " << dcpInterface << " as " << dcp->mac() << "\n"
                  << std::flush;
    }
    std::cout << "converter simulator listening on " << addressText
              << " (application 5000, boot 2008 and 2007), " << (startInBoot ? "boot loader" : "application")
              << " running\n"
              << std::flush;

    // Seeded, so the same seed and the same traffic give the same drops and damage. chance draws a
    // number only when percent is above 0, so a zero setting does not shift the sequence used by
    // the other.
    std::mt19937 random(seed);
    const auto chance = [&](double percent) {
        return percent > 0 && std::uniform_real_distribution<>(0, 100)(random) < percent;
    };
    // 65536 bytes is enough for any UDP datagram, so recvfrom never cuts one short.
    std::vector<uint8_t> buffer(65536);
    int reads = 0;
    auto nextTick = std::chrono::steady_clock::now();
    auto nextAnimation = nextTick + std::chrono::seconds(1);
    uint64_t animationStep = 0;
    std::optional<std::chrono::steady_clock::time_point> silentSince;
    // Once silentMs has passed, answering resumes, and silentAfterReads is set to -1 so that the
    // still-growing read count cannot trigger silence again.
    const auto silent = [&] {
        if (!silentSince)
            return false;
        if (silentMs > 0 &&
            std::chrono::steady_clock::now() - *silentSince >= std::chrono::milliseconds(silentMs)) {
            std::cout << "answering again\n" << std::flush;
            silentSince.reset();
            silentAfterReads = -1;
            return false;
        }
        return true;
    };
    while (!g_stop) {
        fd_set readable;
        FD_ZERO(&readable);
        int maxFd = -1;
        for (const int fd : fds) {
            FD_SET(fd, &readable);
            maxFd = std::max(maxFd, fd);
        }
        // The select waits at most 100 ms, which paces the tick below when no traffic comes. The
        // agent is handed the set, highest descriptor and timeout before select, and the set and
        // ready count after it.
        timeval timeout{0, 100000};
        agent.addFds(maxFd, readable, timeout);
        const int ready = ::select(maxFd + 1, &readable, nullptr, nullptr, &timeout);
        // A failed select, such as one interrupted by SIGINT, clears the set so no stale bits are
        // read. ready < 0 then skips the socket loop.
        if (ready < 0) {
            FD_ZERO(&readable);
        }
        agent.process(readable, ready);
        // The tick runs at most every 100 ms, whether or not traffic arrives. Adding one second to
        // nextAnimation, instead of to now, keeps animation steps on a steady one-second cadence.
        if (const auto now = std::chrono::steady_clock::now(); now >= nextTick) {
            nextTick = now + std::chrono::milliseconds(100);
            if (plcAnimate && agent.setup() && now >= nextAnimation) {
                nextAnimation += std::chrono::seconds(1);
                uc::sim::animateReadRecords(arrays.read, *agent.setup(), ++animationStep);
            }
            readPlcFile();
            agent.tick();
        }
        if (ready <= 0)
            continue;
        for (int i = 0; i < 3; ++i) {
            if (!FD_ISSET(fds[i], &readable))
                continue;
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = ::recvfrom(fds[i], buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &size);
            if (n <= 0)
                continue;
            // Copies only the n bytes received. n is at least 1 here, which keeps the corrupt
            // index range below valid.
            std::vector<uint8_t> in(buffer.begin(), buffer.begin() + n);
            // The lock is held for the rest of this datagram, so the DCP thread cannot change the
            // device between the mode check and save.
            const std::lock_guard guard(deviceLock);
            // While silent, datagrams are still read from the socket, then dropped unanswered.
            if (silent())
                continue;
            if (chance(dropPercent))
                continue;
            // Damages one random byte of the incoming datagram by XOR with 0x5A, before the device
            // sees it.
            if (chance(corruptPercent))
                in[std::uniform_int_distribution<size_t>(0, in.size() - 1)(random)] ^= 0x5A;
            // The mode is recorded before handle, so a switch made by this request can be detected
            // after it.
            const bool wasBoot = device.inBoot();
            const auto reply = device.handle(ports[i], in);
            // Counts only READ requests that got a reply. The silentSince test keeps silence from
            // starting twice.
            if (const auto request = uc::boot::decode(in);
                reply && request && request->command == static_cast<uint8_t>(uc::boot::Command::Read) &&
                silentAfterReads >= 0 && ++reads >= silentAfterReads && !silentSince) {
                silentSince = std::chrono::steady_clock::now();
                std::cout << "falling silent after " << reads << " READ requests\n" << std::flush;
            }
            // Replies are dropped with their own random draw, so loss applies in each direction.
            if (reply && !chance(dropPercent))
                ::sendto(fds[i], reply->data(), reply->size(), 0, reinterpret_cast<const sockaddr*>(&from),
                         size);
            // On leaving the boot loader, the flash is saved and SNMP restarts from the image just
            // written. On entering it, SNMP stops.
            if (wasBoot && !device.inBoot()) {
                save(); // the application starts from the written memory
                applicationStarted();
            } else if (!wasBoot && device.inBoot()) {
                agent.stopServing();
            }
        }
    }
    // DCP is stopped first, so its thread no longer touches the device when the final save reads
    // the flash.
    dcp.reset();
    save();
    for (const int fd : fds)
        ::close(fd);
    std::cout << "converter simulator stopped\n";
    return 0;
}
