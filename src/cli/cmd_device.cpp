/*
 * Implements device read, which fetches the configuration bank from a converter over its boot
 * protocol on UDP and writes it to a file. runDeviceRead parses the address and opens a UDP
 * transport. It then seeds the first sequence number and passes transport, target and settings to
 * boot::readConfigurationBank. The image is written before its checksum is checked. Afterwards a
 * wrong checksum or a converter left in its boot loader each turn the result into Exit_Failed
 * without removing the file.
 */
#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <unistd.h>

#include "boot/read_back.hpp"
#include "boot/udp_transport.hpp"
#include "cli/commands.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/ipv4.hpp"

namespace uc::cli {

namespace {

struct DeviceReadOptions {
    std::string address;
    int port = boot::Default_Boot_Port;
    std::string output;
    int timeoutMs = 250; // the update tool's defaults
    int attempts = 8;
};

int runDeviceRead(const DeviceReadOptions& o, Streams io) {
    const auto address = platform::parseIpv4Host(o.address);
    if (!address) {
        // A malformed address is a usage error, returned before any socket is opened.
        io.err << "--ip \"" << o.address << "\" is not an IPv4 address of four decimal octets\n";
        return Exit_Usage;
    }
    std::string why;
    auto transport = boot::UdpTransport::open(&why);
    if (!transport) {
        io.err << "The configuration cannot be read: " << why << "\n";
        return Exit_Failed;
    }
    boot::SequencerSettings settings;
    settings.replyTimeout = std::chrono::milliseconds(o.timeoutMs);
    settings.attempts = o.attempts;
    // The first sequence number is the steady clock's count XOR the process id, masked to the low
    // 24 bits, so it lies in 0..0xFFFFFF.
    settings.firstSequence =
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()) &
        0xFFFFFF;
    const boot::ReadBack read =
        boot::readConfigurationBank(*transport, {*address, static_cast<uint16_t>(o.port)}, settings, true);
    if (!read.ok) {
        io.err << read.message << "\n";
        return Exit_Failed;
    }
    // A view over the read bytes, used for the file write and both checksums; read must outlive
    // it, which holds within this function.
    const std::string_view bytes(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    // What the device holds is kept even when its checksum is wrong: it is what runs there.
    if (const platform::Status written = platform::writeFileAtomic(o.output, bytes); !written.ok()) {
        io.err << "The image could not be written: " << written.error() << "\n";
        return Exit_Failed;
    }
    io.out << o.output << "\n";
    // Later problems set code instead of returning, so both the checksum and boot-loader messages
    // can be printed for one read.
    int code = Exit_Done;
    if (const uint32_t stored = image::storedChecksum(bytes), computed = image::parameterChecksum(bytes);
        stored != computed) {
        io.err << "The configuration read from " << o.address << " has a wrong checksum: stored " << stored
               << ", computed " << computed << " (written all the same).\n";
        code = Exit_Failed;
    }
    // A converter left in its boot loader comes with a successful read, so its message is printed
    // only now, after the file exists.
    if (read.leftInBootLoader) {
        io.err << read.message << "\n";
        code = Exit_Failed;
    }
    return code;
}

} // namespace

void setupDevice(CLI::App& app, Streams io, int& exitCode) {
    CLI::App* device = app.add_subcommand("device", "Talk to a converter over its boot protocol");
    device->require_subcommand(1);
    auto opts = std::make_shared<DeviceReadOptions>();
    CLI::App* read = device->add_subcommand(
        "read", "Read the configuration image from a converter (its application is restarted afterwards)");
    read->add_option("--ip", opts->address, "The converter's IPv4 address")->required();
    read->add_option("--port", opts->port, "The boot loader's port (default 2008)")
        ->check(CLI::Range(1, 65535));
    read->add_option("-o,--output", opts->output, "The image file to write")->required();
    read->add_option("--timeout-ms", opts->timeoutMs, "How long to wait for each answer (default 250)")
        ->check(CLI::Range(10, 60000));
    read->add_option("--attempts", opts->attempts,
                     "How often a request is sent before the converter counts as silent (default 8)")
        ->check(CLI::Range(1, 100));
    read->callback([opts, io, &exitCode] { exitCode = runDeviceRead(*opts, io); });
}

} // namespace uc::cli
