/*
 * Implements the dcp subcommands list, set and blink, which speak PROFINET DCP through a packet
 * socket on one Ethernet interface. Each run opens the interface and builds a dcp::Client with a
 * transaction id seeded from the clock and process id. list collects identify answers, set writes
 * a project's station name and IPv4 settings and reads them back to verify, and blink asks one
 * device to signal. Text that comes from devices passes through printable before it is printed.
 * The three subcommands share one DcpOptions, of which only the options the running subcommand
 * registered are filled.
 */
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "cli/commands.hpp"
#include "core/app/constants.hpp"
#include "core/platform/json.hpp"
#include "dcp/dcp_client.hpp"
#include "dcp/project_station.hpp"

namespace uc::cli {

namespace fs = std::filesystem;

namespace {

// Extra waiting time after the devices' answer window before the list is closed; the --timeout-ms
// help text states this 300 ms.
constexpr std::chrono::milliseconds List_Margin{300};

// One struct serves all three subcommands; fields a subcommand does not register keep these
// defaults.
struct DcpOptions {
    std::string interface;
    bool json = false;
    int timeoutMs = 1000;
    std::string projectDir;
    std::string mac;
    bool temporary = false;
};

// XORs the steady clock's tick count with the process id and truncates to 32 bits, so runs started
// close together begin with differing transaction ids.
uint32_t firstXid() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid());
}

// Bytes from the wire as printable text: anything outside printable ASCII as \xNN.
std::string printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Backslash is escaped as well, so an escaped byte cannot be mistaken for literal text;
        // the bytes 'A', '\\', 0x07 become A\x5c\x07.
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            out.push_back(c);
        } else {
            // Five chars hold the four of \xNN plus the terminator.
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
            out += buffer;
        }
    }
    return out;
}

std::string hex4(uint16_t v) {
    char buffer[7];
    std::snprintf(buffer, sizeof buffer, "0x%04x", v);
    return buffer;
}

// Joins the names of the set role bits with '+', so 0x03 gives io-device+io-controller. A role
// with none of the four bits, such as 0x10, is shown as 0x0010, and no role gives an empty string.
std::string roleText(const std::optional<uint8_t>& role) {
    if (!role)
        return "";
    std::string out;
    const std::pair<uint8_t, const char*> names[] = {
        {0x01, "io-device"}, {0x02, "io-controller"}, {0x04, "io-multidevice"}, {0x08, "pn-supervisor"}};
    for (const auto& [bit, name] : names)
        if (*role & bit)
            out += (out.empty() ? "" : "+") + std::string(name);
    return out.empty() ? hex4(*role) : out;
}

std::unique_ptr<dcp::PacketSocket> openInterface(const std::string& name, Streams io) {
    std::string why;
    auto socket = dcp::PacketSocket::open(name, &why);
    // After the socket's error, the interfaces that are up are listed so a mistyped --interface
    // can be corrected.
    if (!socket) {
        io.err << why << "\n";
        std::string names;
        for (const dcp::Interface& i : dcp::listInterfaces())
            names += (names.empty() ? "" : ", ") + i.name;
        io.err << (names.empty() ? "No Ethernet interface is up."
                                 : "Ethernet interfaces that are up: " + names + ".")
               << "\n";
    }
    return socket;
}

std::optional<dcp::Mac> macOption(const std::string& text, Streams io) {
    const auto mac = dcp::parseMac(text);
    if (!mac)
        io.err << "--mac \"" << text << "\" is not a MAC address like 02:00:00:00:00:01\n";
    return mac;
}

int runList(const DcpOptions& o, Streams io) {
    auto socket = openInterface(o.interface, io);
    if (!socket)
        return Exit_Failed;
    dcp::Client client(*socket, firstXid());
    // The answers are spread over the requested time; the list waits for all of them.
    const auto factor = static_cast<uint16_t>(std::clamp((o.timeoutMs + 9) / 10, 1, 6400));
    int damaged = 0;
    // Answers that fail to decode are only counted in damaged, never returned.
    const auto found = client.identifyAll(factor, List_Margin, {}, &damaged);
    // JSON is written by hand: one object per device, a missing vendor or device id becomes null,
    // and device texts pass through printable before jsonString.
    if (o.json) {
        io.out << "[";
        for (size_t i = 0; i < found.size(); ++i) {
            const dcp::DeviceInfo& d = found[i];
            const auto number = [](const std::optional<uint16_t>& v) {
                return v ? std::to_string(*v) : std::string("null");
            };
            io.out << (i ? ",\n " : "\n ") << "{\"mac\": \"" << dcp::formatMac(d.mac) << "\", \"ip\": \""
                   << dcp::formatIp(d.ip) << "\", \"mask\": \"" << dcp::formatIp(d.mask)
                   << "\", \"gateway\": \"" << dcp::formatIp(d.gateway)
                   << "\", \"name\": " << platform::jsonString(printable(d.name))
                   << ", \"vendorId\": " << number(d.vendorId) << ", \"deviceId\": " << number(d.deviceId)
                   << ", \"role\": " << platform::jsonString(roleText(d.role))
                   << ", \"vendor\": " << platform::jsonString(printable(d.vendor)) << "}";
        }
        // An empty list prints [] on one line; otherwise the closing bracket gets its own line.
        io.out << (found.empty() ? "]\n" : "\n]\n");
    } else {
        for (const dcp::DeviceInfo& d : found)
            io.out << dcp::formatMac(d.mac) << "  " << dcp::formatIp(d.ip) << "  "
                   << (d.name.empty() ? "-" : printable(d.name)) << "  "
                   << (d.vendorId ? hex4(*d.vendorId) : "-") << "/" << (d.deviceId ? hex4(*d.deviceId) : "-")
                   << "  " << (d.role ? roleText(d.role) : "-") << "\n";
    }
    // Finding no device is not a failure: it is only noted on err, and the run still returns
    // Exit_Done.
    if (found.empty())
        io.err << "No device answered on " << o.interface << ".\n";
    if (damaged > 0)
        io.err << damaged << " answer(s) were damaged and left out.\n";
    return Exit_Done;
}

int runSet(const DcpOptions& o, Streams io) {
    // The MAC is validated first, so a bad --mac is a usage error before the project or the
    // network is touched.
    const auto mac = macOption(o.mac, io);
    if (!mac)
        return Exit_Usage;
    const dcp::StationRead read = dcp::readProjectStation(o.projectDir);
    if (!read.station) {
        io.err << read.error << "\n";
        return Exit_Failed;
    }
    const dcp::ProjectStation* station = &*read.station;
    // A name a controller would refuse, or one the converter cannot hold, is not sent.
    if (const std::string refusal = dcp::stationNameRefusal(station->name); !refusal.empty()) {
        // The refusal text completes this sentence; printable keeps odd bytes of the name visible.
        io.err << "The project's station name " << printable(refusal) << " Nothing was sent.\n";
        return Exit_Failed;
    }
    auto socket = openInterface(o.interface, io);
    if (!socket)
        return Exit_Failed;
    dcp::Client client(*socket, firstXid());
    const bool permanent = !o.temporary;
    // The name is sent before the address, and either failure stops the run, so a failed setIp
    // leaves the device with the new name already set.
    if (const dcp::Outcome named = client.setName(*mac, station->name, permanent, dcp::Default_Reply_Timeout);
        !named.ok) {
        io.err << named.message << "\n";
        return Exit_Failed;
    }
    if (const dcp::Outcome addressed = client.setIp(*mac, station->ip, station->mask, station->gateway,
                                                    permanent, dcp::Default_Reply_Timeout);
        !addressed.ok) {
        io.err << addressed.message << "\n";
        return Exit_Failed;
    }
    std::string why;
    // The read-back shows what the device actually holds after both sets were confirmed.
    const auto back = client.get(*mac, dcp::Default_Reply_Timeout, &why);
    if (!back) {
        io.err << "The settings were confirmed but cannot be read back: " << why << "\n";
        return Exit_Failed;
    }
    // The read-back values are printed before they are compared, so a mismatch can be seen on out.
    io.out << dcp::formatMac(*mac) << "  " << dcp::formatIp(back->ip) << "  " << dcp::formatIp(back->mask)
           << "  " << dcp::formatIp(back->gateway) << "  " << printable(back->name) << "  "
           << (permanent ? "permanent" : "temporary") << "\n";
    // Any difference in name, address, mask or gateway fails the run even though both requests
    // were confirmed.
    if (back->name != station->name || back->ip != station->ip || back->mask != station->mask ||
        back->gateway != station->gateway) {
        io.err << "The device confirmed the settings but reads back other values.\n";
        return Exit_Failed;
    }
    return Exit_Done;
}

int runBlink(const DcpOptions& o, Streams io) {
    const auto mac = macOption(o.mac, io);
    if (!mac)
        return Exit_Usage;
    auto socket = openInterface(o.interface, io);
    if (!socket)
        return Exit_Failed;
    dcp::Client client(*socket, firstXid());
    if (const dcp::Outcome blinked = client.signal(*mac, dcp::Default_Reply_Timeout); !blinked.ok) {
        io.err << blinked.message << "\n";
        return Exit_Failed;
    }
    io.out << dcp::formatMac(*mac) << " blinks\n";
    return Exit_Done;
}

} // namespace

void setupDcp(CLI::App& app, Streams io, int& exitCode) {
    CLI::App* dcpCommand = app.add_subcommand(
        "dcp",
        "Find PROFINET devices on an Ethernet interface, name them, make one blink (needs CAP_NET_RAW)");
    // A bare dcp without list, set or blink is a parse error.
    dcpCommand->require_subcommand(1);
    auto opts = std::make_shared<DcpOptions>();
    // Adds the required --interface bound to the shared opts; it captures by reference but is only
    // called inside setupDcp.
    const auto interfaceOption = [&](CLI::App* cmd) {
        cmd->add_option("--interface", opts->interface, "The Ethernet interface, e.g. eth0")->required();
    };
    CLI::App* list =
        dcpCommand->add_subcommand("list", "List the PROFINET devices that answer on the interface");
    interfaceOption(list);
    list->add_flag("--json", opts->json, "Print a JSON array instead of one device a line");
    list->add_option(
            "--timeout-ms", opts->timeoutMs,
            "The devices answer within this time; the list waits for it and 300 ms more (default 1000)")
        ->check(CLI::Range(10, 64000));
    list->callback([opts, io, &exitCode] { exitCode = runList(*opts, io); });

    CLI::App* set = dcpCommand->add_subcommand(
        "set", "Give a device the station name and IPv4 settings of a project, then read them back");
    set->add_option("PROJECT_DIR", opts->projectDir, "The project folder (its ParGen.xml)")->required();
    interfaceOption(set);
    set->add_option("--mac", opts->mac, "The device's MAC address")->required();
    set->add_flag("--temporary", opts->temporary, "Only until the device restarts (default: stored)");
    set->callback([opts, io, &exitCode] { exitCode = runSet(*opts, io); });

    CLI::App* blink = dcpCommand->add_subcommand("blink", "Make a device flash its LEDs to find it");
    interfaceOption(blink);
    blink->add_option("--mac", opts->mac, "The device's MAC address")->required();
    blink->callback([opts, io, &exitCode] { exitCode = runBlink(*opts, io); });
}

} // namespace uc::cli
