// Ethernet_Update.exe: carries out the Ethernet update job Ethernet_Update.xml found beside it (a
// portable workspace), else in its working folder (an installed tool started in the workspace)
// against the converter's boot loader (tools/PROTOCOL.md). Exit 0 only when every operation of the
// job succeeded; 1 when the job is not valid or an operation failed; 2 for a usage error.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "boot/udp_transport.hpp"
#include "boot/update_plan.hpp"
#include "boot/update_sequencer.hpp"
#include "core/device/update_job.hpp"

#ifdef UC51820_UPDATE_TOOL_QT
#include "progress_window.hpp"
#endif

namespace fs = std::filesystem;

namespace {

fs::path ownFolder(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(argv0).parent_path();
}

// The job beside the program when there is one, else the one in the working folder.
fs::path defaultJob(const char* argv0) {
    const fs::path beside = ownFolder(argv0) / uc::device::Update_Job_File;
    std::error_code ec;
    if (fs::exists(beside, ec))
        return beside;
    return fs::current_path(ec) / uc::device::Update_Job_File;
}

bool displayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Whether an X server answers at $DISPLAY. libxcb is looked up at run time: where it is missing,
// no X window can be shown anyway.
bool x11Opens(const char* display) {
    void* lib = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(lib, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(lib, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(lib, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return false;
    void* c = connect(display, nullptr);
    const bool ok = c && hasError(c) == 0;
    if (c)
        disconnect(c); // also frees a connection that failed
    return ok;
}

// Whether a Wayland compositor listens at $WAYLAND_DISPLAY (a socket name in $XDG_RUNTIME_DIR, or
// an absolute path).
bool waylandOpens(const char* name) {
    std::string path = name;
    if (path.front() != '/') {
        const char* dir = std::getenv("XDG_RUNTIME_DIR");
        if (!dir || !*dir)
            return false;
        path = std::string(dir) + "/" + path;
    }
    sockaddr_un a{};
    if (path.size() >= sizeof a.sun_path)
        return false;
    a.sun_family = AF_UNIX;
    path.copy(a.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A display that is named but cannot be opened would make the window toolkit abort: the tool then
// reports on the console instead.
bool displayOpens() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (w && *w && waylandOpens(w)) || (x && *x && x11Opens(x));
}

// Lines on stdout: each step once, and the byte count at every quarter.
struct ConsoleProgress {
    std::string lastStep;
    size_t lastOperation = 0;
    int lastQuarter = -1;
    void operator()(const uc::boot::Progress& p) {
        if (p.step != lastStep || p.operation != lastOperation) {
            lastStep = p.step;
            lastOperation = p.operation;
            lastQuarter = -1;
            if (p.total == 0)
                std::cout << "[" << p.operation << "/" << p.operations << "] " << p.step << "\n"
                          << std::flush;
        }
        if (p.total == 0)
            return;
        const int quarter = static_cast<int>(4 * p.done / p.total);
        if (quarter == lastQuarter)
            return;
        lastQuarter = quarter;
        std::cout << "[" << p.operation << "/" << p.operations << "] " << p.step << " " << p.done << "/"
                  << p.total << " bytes (" << static_cast<int>(p.overall * 100) << " % of the job)\n"
                  << std::flush;
    }
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ethernet_Update.exe: writes firmware and configuration into a UC51820 converter",
                 "Ethernet_Update.exe"};
    std::string jobFile;
    int timeoutMs = 250;
    int attempts = 8;
    bool console = false;
    app.add_option("--job", jobFile,
                   "The job to carry out (default: Ethernet_Update.xml beside this program, else in the "
                   "working folder)");
    app.add_option("--timeout-ms", timeoutMs, "How long to wait for each answer")
        ->check(CLI::Range(10, 60000));
    app.add_option("--attempts", attempts, "How often a request is sent before the device counts as silent")
        ->check(CLI::Range(1, 100));
    app.add_flag("--console", console, "Report on stdout even when a display is present");
    CLI11_PARSE(app, argc, argv);
    const fs::path job = jobFile.empty() ? defaultJob(argv[0]) : fs::path(jobFile);

    const auto work = [&](const std::function<void(const uc::boot::Progress&)>& progress,
                          const std::function<void(const std::string&)>& log) -> uc::boot::UpdateOutcome {
        log("job: " + job.string());
        auto plan = uc::boot::readUpdatePlan(job);
        if (auto* error = std::get_if<std::string>(&plan))
            return {false, *error};
        std::string why;
        auto transport = uc::boot::UdpTransport::open(&why);
        if (!transport)
            return {false, "The update cannot start: " + why};
        uc::boot::SequencerSettings settings;
        settings.replyTimeout = std::chrono::milliseconds(timeoutMs);
        settings.attempts = attempts;
        // A fresh start for the sequence numbers, so a device never takes a new request for an old one.
        settings.firstSequence =
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()) &
            0xFFFFFF;
        return uc::boot::runUpdatePlan(std::get<uc::boot::UpdatePlan>(plan), *transport, settings, progress,
                                       log);
    };

    uc::boot::UpdateOutcome outcome;
#ifdef UC51820_UPDATE_TOOL_QT
    if (!console && displayPresent() && !displayOpens()) {
        std::cout << "The display cannot be opened: reporting on the console.\n" << std::flush;
        console = true;
    }
    if (!console && displayPresent()) {
        outcome = runWithProgressWindow(argc, argv, uc::device::Update_Job_Title, [&](const RunCallbacks& c) {
            return work(c.progress, [&](const std::string& line) {
                std::cout << line << "\n" << std::flush;
                c.log(line);
            });
        });
        std::cout << (outcome.ok ? "" : "FAILED: ") << outcome.message << "\n";
        return outcome.ok ? 0 : 1;
    }
#else
    (void)displayPresent;
    (void)displayOpens;
    (void)console;
#endif
    ConsoleProgress progress;
    outcome =
        work(std::ref(progress), [](const std::string& line) { std::cout << line << "\n"
                                                                         << std::flush; });
    if (outcome.ok) {
        std::cout << outcome.message << "\n";
        return 0;
    }
    std::cerr << "FAILED: " << outcome.message << "\n";
    return 1;
}
