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
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include "core/device/valid_ip.hpp"
#include "core/image/image_dump.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"
#include "core/platform/number.hpp"
#include "sim/dcp_service.hpp"
#include "sim/sim_device.hpp"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

constexpr const char* Test_Firmware_Mark = "UC51820 SIMULATOR TEST FIRMWARE - NOT FOR A REAL CONVERTER";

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
    std::string dcpInterface;
    app.add_option("--dcp-interface", dcpInterface,
                   "Also answer PROFINET DCP on this Ethernet interface (needs CAP_NET_RAW)");
    CLI11_PARSE(app, argc, argv);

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
        const int32_t at = uc::platform::strToIntDef(corruptFlashAt, -1);
        if (at < 0 || static_cast<uint32_t>(at) >= uc::boot::Flash_Size) {
            std::cerr << "--corrupt-flash-at \"" << corruptFlashAt
                      << "\" is not an address in the flash memory\n";
            return 2;
        }
        options.corruptFlashAt = static_cast<uint32_t>(at);
    }
    std::vector<uint8_t> flash;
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
    const auto save = [&] {
        const auto& f = device.flash();
        const uc::platform::Status saved = uc::platform::writeFileAtomic(
            flashFile, std::string_view(reinterpret_cast<const char*>(f.data()), f.size()));
        if (!saved.ok())
            std::cerr << "The flash file could not be saved: " << saved.error() << "\n";
    };
    device.log = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
    device.onConfigurationImage = [&](std::span<const uint8_t> image) { printConfiguration(image); };

    const uint16_t ports[] = {uc::sim::Application_Port, uc::sim::Boot_Port, uc::sim::Boot_Port_Sec};
    pollfd fds[3];
    for (int i = 0; i < 3; ++i) {
        fds[i] = {openPort(*address, ports[i]), POLLIN, 0};
        if (fds[i].fd < 0) {
            std::cerr << "Cannot listen on " << addressText << " port " << ports[i] << ": "
                      << std::strerror(errno) << "\n";
            return 1;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    save(); // the flash file exists once the simulator listens
    // The DCP side runs in a thread of its own, from here on under this lock with the loop below.
    std::mutex deviceLock;
    std::unique_ptr<uc::sim::DcpService> dcp;
    if (!dcpInterface.empty()) {
        std::string why;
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

    std::mt19937 random(seed);
    const auto chance = [&](double percent) {
        return percent > 0 && std::uniform_real_distribution<>(0, 100)(random) < percent;
    };
    std::vector<uint8_t> buffer(65536);
    int reads = 0;
    std::optional<std::chrono::steady_clock::time_point> silentSince;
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
        if (::poll(fds, 3, 100) <= 0)
            continue;
        for (int i = 0; i < 3; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = ::recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &size);
            if (n <= 0)
                continue;
            std::vector<uint8_t> in(buffer.begin(), buffer.begin() + n);
            const std::lock_guard guard(deviceLock);
            if (silent())
                continue;
            if (chance(dropPercent))
                continue;
            if (chance(corruptPercent))
                in[std::uniform_int_distribution<size_t>(0, in.size() - 1)(random)] ^= 0x5A;
            const bool wasBoot = device.inBoot();
            const auto reply = device.handle(ports[i], in);
            if (const auto request = uc::boot::decode(in);
                reply && request && request->command == static_cast<uint8_t>(uc::boot::Command::Read) &&
                silentAfterReads >= 0 && ++reads >= silentAfterReads && !silentSince) {
                silentSince = std::chrono::steady_clock::now();
                std::cout << "falling silent after " << reads << " READ requests\n" << std::flush;
            }
            if (reply && !chance(dropPercent))
                ::sendto(fds[i].fd, reply->data(), reply->size(), 0, reinterpret_cast<const sockaddr*>(&from),
                         size);
            if (wasBoot && !device.inBoot())
                save(); // the application starts from the written memory
        }
    }
    dcp.reset();
    save();
    for (const pollfd& p : fds)
        ::close(p.fd);
    std::cout << "converter simulator stopped\n";
    return 0;
}
