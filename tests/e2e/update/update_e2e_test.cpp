/*
 * Runs the update tool, the configurator's command-line client and the device simulator as child
 * processes against a fresh workspace, then checks what lands in the simulator's flash file and in
 * their logs. Each EndToEnd test starts from a fixture that compiles one project, writes test
 * firmware and a job naming a loopback address. The simulator is then started on that address,
 * with fault options such as dropped, damaged or silenced datagrams. It must be stopped before
 * flash or sim.log are read for the final checks. LateRelay sits between tool and simulator in one
 * test, holding back and replaying requests on its own thread.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "support/spawn.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using uc::test::spawn;
using uc::test::waitExit;

// Starts the program with its output going to log and blocks until it exits, returning what
// waitExit reports, which the tests compare with 0 or 1.
int run(const std::vector<std::string>& args, const fs::path& log) {
    return waitExit(spawn(args, log));
}

std::string bin(const char* name) {
    return (uc::test::binDir() / name).string();
}

// Port 0 lets the kernel pick a free port. Returns -1 when the socket cannot be created or bound;
// in the latter case it is closed first.
int bindUdp(const std::string& address, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

sockaddr_in udpAddress(const std::string& address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}

// A relay between the update tool and the simulator that plays a network delivering late: it
// listens on the three ports at its own address and passes each datagram on to the simulator's,
// and the answers back. The first copy of every ERASE is held back and delivered just before the
// first GO_TO_APP, long after its bank was written and checked; the GO_TO_BOOT it passed on can
// be delivered once more later.
class LateRelay {
public:
    // Each index gets a front socket on the fixed port at own, where the tool sends, and a back
    // socket on a kernel-chosen port at own, from which the relay talks to the device so that the
    // device's answers return to it. The thread starts last, after every socket exists.
    LateRelay(const std::string& own, const std::string& device) : m_device(device) {
        for (int i = 0; i < 3; ++i) {
            m_front[i] = bindUdp(own, Ports[i]);
            m_back[i] = bindUdp(own, 0);
        }
        m_thread = std::thread([this] { loop(); });
    }
    // m_stop ends the loop within one 20 ms poll timeout, so the join returns promptly; sockets
    // close only after the thread is gone, so loop never polls a closed descriptor.
    ~LateRelay() {
        m_stop = true;
        m_thread.join();
        for (int i = 0; i < 3; ++i) {
            ::close(m_front[i]);
            ::close(m_back[i]);
        }
    }
    bool ok() const { return m_front[0] >= 0 && m_front[1] >= 0 && m_front[2] >= 0 && m_back[2] >= 0; }
    int erasesHeld() const { return m_erasesHeld; }
    // Delivers the GO_TO_BOOT again, as a network may long after the update.
    bool replayGoToBoot() {
        // Locks so the replay cannot interleave with loop's forwarding; false when no datagram was
        // captured.
        std::lock_guard lock(m_mutex);
        if (m_goToBoot.empty())
            return false;
        forward(0, m_goToBoot);
        return true;
    }

private:
    // Index i in every array of three refers to this port: the tool's side listens on it and the
    // device is reached on it.
    static constexpr uint16_t Ports[3] = {5000, 2008, 2007};

    // Sent from back socket i, so the device's answer arrives there and loop passes it to the
    // tool.
    void forward(int i, const std::vector<uint8_t>& d) {
        const sockaddr_in to = udpAddress(m_device, Ports[i]);
        ::sendto(m_back[i], d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    // Indexes 0 to 2 of the six polled sockets are fronts (requests from the tool), 3 to 5 backs
    // (answers from the device); k % 3 maps either to its port index. 65536 bytes hold any UDP
    // datagram.
    void loop() {
        std::vector<uint8_t> buffer(65536);
        while (!m_stop) {
            pollfd fds[6];
            for (int i = 0; i < 3; ++i) {
                fds[i] = {m_front[i], POLLIN, 0};
                fds[3 + i] = {m_back[i], POLLIN, 0};
            }
            // The 20 ms timeout keeps m_stop checked even with no traffic; errors and timeouts
            // both just go round again.
            if (::poll(fds, 6, 20) <= 0)
                continue;
            for (int k = 0; k < 6; ++k) {
                if (!(fds[k].revents & POLLIN))
                    continue;
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t n = ::recvfrom(fds[k].fd, buffer.data(), buffer.size(), 0,
                                             reinterpret_cast<sockaddr*>(&from), &size);
                if (n <= 0)
                    continue;
                std::vector<uint8_t> d(buffer.begin(), buffer.begin() + n);
                const int i = k % 3;
                // Held for the rest of this datagram, including the 20 ms sleep below, so
                // replayGoToBoot waits while late copies go out.
                std::lock_guard lock(m_mutex);
                if (k >= 3) { // an answer: back to the tool
                    ::sendto(m_front[i], d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&m_tool[i]),
                             sizeof m_tool[i]);
                    continue;
                }
                // Answers on port i go to whichever tool address sent on it last.
                m_tool[i] = from;
                // Byte 3 is the command; datagrams of 3 bytes or fewer get 0 and pass straight
                // through.
                const uint8_t command = d.size() > 3 ? d[3] : 0;
                // Bytes 4 to 11, which in the INFO request below hold session and sequence,
                // identify a request; short datagrams give fewer bytes, clamped to n, e.g. a
                // 6-byte one gives 2.
                std::vector<uint8_t> sequence(d.begin() + std::min<long>(4, n),
                                              d.begin() + std::min<long>(12, n));
                // Only the first copy of a given 0x03 request is held; when the tool resends it
                // after no answer, m_heldSeen already has it, so the resend goes through and the
                // tool can go on.
                if (command == 0x03 &&
                    std::find(m_heldSeen.begin(), m_heldSeen.end(), sequence) == m_heldSeen.end()) {
                    m_heldSeen.push_back(sequence);
                    m_held.push_back({i, d});
                    ++m_erasesHeld;
                    continue;
                }
                // Every held copy goes out first, on the port it came in on, and the list empties
                // so none is delivered twice.
                if (command == 0x08) {
                    for (const auto& [port, late] : m_held)
                        forward(port, late);
                    m_held.clear();
                    std::this_thread::sleep_for(20ms); // the late ERASE arrives first
                }
                // Only the first 0x02 on port index 0 is stored; resends are forwarded but not
                // kept.
                if (command == 0x02 && i == 0 && m_goToBoot.empty())
                    m_goToBoot = d;
                forward(i, d);
            }
        }
    }

    std::string m_device;
    int m_front[3] = {-1, -1, -1};
    int m_back[3] = {-1, -1, -1};
    sockaddr_in m_tool[3] = {};
    std::mutex m_mutex;
    // Never cleared, so a request held once is never held again for the relay's life.
    std::vector<std::vector<uint8_t>> m_heldSeen;
    std::vector<std::pair<int, std::vector<uint8_t>>> m_held;
    std::vector<uint8_t> m_goToBoot;
    // Atomic because erasesHeld reads it from the test thread without the mutex.
    std::atomic<int> m_erasesHeld = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Asks the application port at `address` for INFO; its mode byte (0 application), or -1 when
// nothing answers.
int applicationMode(const std::string& address) {
    const int fd = bindUdp("0.0.0.0", 0);
    // "UB", version 2, INFO, session 0, sequence 1, no payload, CRC-32.
    std::vector<uint8_t> d{'U', 'B', 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    // Standard reflected CRC-32 (polynomial 0xEDB88320, initial and final value all ones) over all
    // 14 bytes.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : d) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    // Shifts of 24, 16, 8, 0 append the CRC most significant byte first.
    for (int k = 3; k >= 0; --k)
        d.push_back(static_cast<uint8_t>(c >> (8 * k)));
    const sockaddr_in to = udpAddress(address, 5000);
    int mode = -1;
    // Up to five tries of 200 ms, about one second, stopping at the first accepted answer.
    for (int attempt = 0; attempt < 5 && mode < 0; ++attempt) {
        ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        uint8_t in[256];
        if (::poll(&p, 1, 200) > 0) {
            const ssize_t n = ::recv(fd, in, sizeof in, 0);
            // Any other datagram, or one of 15 bytes or fewer, counts as no answer and the request
            // is sent again.
            if (n > 15 && in[3] == 0x81 && in[14] == 0)
                mode = in[15];
        }
    }
    ::close(fd);
    return mode;
}

// A workspace with one compiled project, the test firmware and the update tool, and a simulator
// listening on this test's own loopback address.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The address is written into the job below, so the tool sends to whatever listens there.
        const char* a = std::getenv("UC51820_E2E_ADDRESS");
        address = a ? a : "127.0.0.40";
        fs::create_directories(ws / "PROJECTS" / "Plant" / "bin");
        fs::create_directories(ws / "MASTER");
        // compile builds bin/bank.bin from these documents; the tests compare that file with the
        // flash.
        for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
            fs::copy_file(uc::test::testDataDir() / "image_full" / doc, ws / "PROJECTS" / "Plant" / doc);
        tool = ws / "Ethernet_Update.exe";
        // The copy sits in the workspace root beside the job, where the tests run it without
        // arguments.
        fs::copy_file(fs::path(UC51820_WORKSPACE_DIR) / "Ethernet_Update.exe", tool);
        ASSERT_EQ(
            run({bin("uc51820-cli"), "compile", (ws / "PROJECTS" / "Plant").string()}, ws / "compile.log"), 0)
            << uc::test::readFile(ws / "compile.log");
        ASSERT_EQ(
            run({bin("uc51820-sim"), "--write-test-firmware", (ws / "MASTER" / "Sim51820.sim").string()},
                ws / "firmware.log"),
            0);
        ASSERT_EQ(
            run({bin("uc51820-cli"), "job", ws.path().string(), "Plant", "--ip", address}, ws / "job.log"), 0)
            << uc::test::readFile(ws / "job.log");
    }

    void startSimulator(std::vector<std::string> options) {
        // Reads the current address, which LateRequestsAreNotCarriedOut changes around this call.
        std::vector<std::string> args{bin("uc51820-sim"), "--address", address, "--flash", flash.string()};
        args.insert(args.end(), options.begin(), options.end());
        sim = spawn(args, ws / "sim.log");
        ASSERT_GT(sim, 0);
        // The flash file appears once the simulator listens.
        for (int i = 0; i < 500 && !fs::exists(flash); ++i)
            std::this_thread::sleep_for(10ms);
        // After 500 waits of 10 ms, about 5 s, a missing flash file fails with the simulator's
        // log.
        ASSERT_TRUE(fs::exists(flash)) << uc::test::readFile(ws / "sim.log");
    }

    void stopSimulator() {
        // sim = -1 afterwards keeps a second call and TearDown from signalling a reaped pid.
        if (sim <= 0)
            return;
        ::kill(sim, SIGTERM);
        // A graceful stop must exit 0; tests stop the simulator before reading its flash and log.
        EXPECT_EQ(waitExit(sim), 0);
        sim = -1;
    }

    void TearDown() override {
        // A failed ASSERT may leave the simulator running; SIGKILL and the wait keep it from
        // outliving the test.
        if (sim > 0) {
            ::kill(sim, SIGKILL);
            waitExit(sim);
        }
    }

    // The simulator's memory at `at` holds the file byte for byte.
    ::testing::AssertionResult memoryHolds(uint32_t at, const fs::path& file) {
        const std::string memory = uc::test::readFile(flash);
        const std::string bytes = uc::test::readFile(file);
        // std::string::compare clamps a range running past the end, so without this check a short
        // flash would compare fewer bytes, or throw when at lies beyond it.
        if (memory.size() < at + bytes.size())
            return ::testing::AssertionFailure() << "flash too small";
        if (memory.compare(at, bytes.size(), bytes) != 0)
            return ::testing::AssertionFailure() << file.filename() << " differs from the memory at " << at;
        return ::testing::AssertionSuccess();
    }

    uc::test::TempDir ws;
    std::string address;
    fs::path tool;
    // Members initialise in declaration order, so ws exists before flash is built from it.
    fs::path flash = ws / "flash.bin";
    pid_t sim = -1;
};

TEST_F(EndToEnd, WritesBothImages) {
    startSimulator({});
    // Started as the configurator starts it: no arguments, the job beside it.
    const int rc = run({tool.string()}, ws / "tool.log");
    stopSimulator();
    ASSERT_EQ(rc, 0) << uc::test::readFile(ws / "tool.log") << uc::test::readFile(ws / "sim.log");
    EXPECT_TRUE(memoryHolds(0x68000, ws / "PROJECTS" / "Plant" / "bin" / "bank.bin"));
    EXPECT_TRUE(memoryHolds(0x8000, ws / "MASTER" / "Sim51820.sim"));
    const std::string simLog = uc::test::readFile(ws / "sim.log");
    // 26624 is the configuration image size; the erased-bank test reads back the same count.
    EXPECT_NE(simLog.find("configuration image landed at 0x68000: 26624 bytes"), std::string::npos) << simLog;
    EXPECT_NE(simLog.find("checksum correct"), std::string::npos) << simLog;
    EXPECT_NE(simLog.find("pump-station-7"), std::string::npos) << simLog; // the decoded station name
}

TEST_F(EndToEnd, WritesBothImagesWithTenPercentDropped) {
    startSimulator({"--drop", "10", "--seed", "5"});
    // A short per-try timeout and 12 attempts let dropped datagrams be resent in time; seed 5
    // makes the drops repeatable.
    const int rc = run({tool.string(), "--timeout-ms", "100", "--attempts", "12"}, ws / "tool.log");
    stopSimulator();
    const std::string toolLog = uc::test::readFile(ws / "tool.log");
    ASSERT_EQ(rc, 0) << toolLog;
    // Proves a resend happened, so losses were really exercised.
    EXPECT_NE(toolLog.find("no answer, sending again"), std::string::npos)
        << "no datagram was lost: " << toolLog;
    EXPECT_TRUE(memoryHolds(0x68000, ws / "PROJECTS" / "Plant" / "bin" / "bank.bin"));
    EXPECT_TRUE(memoryHolds(0x8000, ws / "MASTER" / "Sim51820.sim"));
}

TEST_F(EndToEnd, FaultyFlashIsAReadBackFailure) {
    // The fault lies 0x10 bytes into the bank at 0x68000, the address the read-back failure must
    // name.
    startSimulator({"--corrupt-flash-at", "0x68010"});
    const int rc = run({tool.string()}, ws / "tool.log");
    stopSimulator();
    const std::string toolLog = uc::test::readFile(ws / "tool.log");
    EXPECT_EQ(rc, 1) << toolLog;
    EXPECT_NE(toolLog.find("FAILED: Read-back of " +
                           (ws / "PROJECTS" / "Plant" / "bin" / "bank.bin").string() +
                           " differs from the device at 0x68010"),
              std::string::npos)
        << toolLog;
    EXPECT_EQ(toolLog.find("Update done"), std::string::npos) << toolLog;
}

TEST_F(EndToEnd, SilentDeviceIsATimeOut) {
    // No simulator at this address.
    const int rc = run({tool.string(), "--timeout-ms", "20", "--attempts", "2"}, ws / "tool.log");
    const std::string toolLog = uc::test::readFile(ws / "tool.log");
    // With 20 ms and 2 attempts the failure comes fast; the message names the job's address.
    EXPECT_EQ(rc, 1) << toolLog;
    EXPECT_NE(toolLog.find("FAILED: The device at " + address + " does not answer"), std::string::npos)
        << toolLog;
    EXPECT_NE(toolLog.find("time-out"), std::string::npos) << toolLog;
}

TEST_F(EndToEnd, ReadBackOfAFreshlyWrittenImageEqualsIt) {
    startSimulator({});
    ASSERT_EQ(run({tool.string()}, ws / "tool.log"), 0) << uc::test::readFile(ws / "tool.log");
    const fs::path image = ws / "read.bin";
    const int rc =
        run({bin("uc51820-cli"), "device", "read", "--ip", address, "-o", image.string()}, ws / "read.log");
    const std::string readLog = uc::test::readFile(ws / "read.log");
    ASSERT_EQ(rc, 0) << readLog;
    // On success the read prints only the output path.
    EXPECT_EQ(readLog, image.string() + "\n");
    EXPECT_EQ(uc::test::readFile(image), uc::test::readFile(ws / "PROJECTS" / "Plant" / "bin" / "bank.bin"));
    stopSimulator();
    // The application runs again: the simulator's last word before stopping is its restart.
    const std::string simLog = uc::test::readFile(ws / "sim.log");
    // rfind takes the last occurrences: the last boot loader entry must precede the last
    // application start, so the read leaves the application running.
    EXPECT_LT(simLog.rfind("entering the boot loader"), simLog.rfind("starting the application")) << simLog;
}

// What the converter runs against a project changed since: exactly the fields changed; and the
// project rebuilt from what it runs compiles to the image written.
TEST_F(EndToEnd, ReadBackComparedWithAChangedProject) {
    startSimulator({});
    ASSERT_EQ(run({tool.string()}, ws / "tool.log"), 0) << uc::test::readFile(ws / "tool.log");
    const fs::path image = ws / "read.bin";
    ASSERT_EQ(
        run({bin("uc51820-cli"), "device", "read", "--ip", address, "-o", image.string()}, ws / "read.log"),
        0)
        << uc::test::readFile(ws / "read.log");
    stopSimulator();

    const fs::path project = ws / "PROJECTS" / "Plant";
    // Each edit replaces the first occurrence; the ASSERT ensures the text existed so the change
    // really happened.
    for (const auto& [doc, from, to] :
         {std::tuple{"ParGen.xml", "<SNMP_Name_of_Station>pumpsnmp<", "<SNMP_Name_of_Station>hall 3<"},
          std::tuple{"SNMP_Trap.xml", "Position=\"1023\"", "Position=\"42\""}}) {
        std::string text = uc::test::readFile(project / doc);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(from).size(), to);
        uc::test::writeFile(project / doc, text);
    }
    // diff exits 1 on differences and prints one line per changed field, a from the image, b from
    // the project.
    EXPECT_EQ(run({bin("uc51820-cli"), "diff", image.string(), project.string()}, ws / "diff.log"), 1);
    EXPECT_EQ(uc::test::readFile(ws / "diff.log"), "SNMP system name: a 'pumpsnmp', b 'hall 3'\n"
                                                   "read row 3 position: a 1023, b 42\n");

    // Rebuilds a project "From device" from the read image; its diff with the bank compiled in
    // SetUp must exit 0.
    ASSERT_EQ(run({bin("uc51820-cli"), "import-image", image.string(), ws.path().string(), "From device"},
                  ws / "import.log"),
              0)
        << uc::test::readFile(ws / "import.log");
    EXPECT_EQ(run({bin("uc51820-cli"), "diff", (ws / "PROJECTS" / "From device").string(),
                   (project / "bin" / "bank.bin").string()},
                  ws / "diff2.log"),
              0)
        << uc::test::readFile(ws / "diff2.log");
}

TEST_F(EndToEnd, ReadOfAnErasedBankIsAChecksumFailure) {
    // No update runs first, so the bank read is the erased flash.
    startSimulator({});
    const fs::path image = ws / "read.bin";
    const int rc =
        run({bin("uc51820-cli"), "device", "read", "--ip", address, "-o", image.string()}, ws / "read.log");
    const std::string readLog = uc::test::readFile(ws / "read.log");
    EXPECT_EQ(rc, 1) << readLog;
    EXPECT_NE(readLog.find("has a wrong checksum"), std::string::npos) << readLog;
    EXPECT_EQ(uc::test::readFile(image), std::string(26624, '\xFF')); // what the device holds, kept
}

// A converter that stops answering midway through a read-back: nothing was written, and the
// message says whether its application runs again.
TEST_F(EndToEnd, ReadBackThatFallsSilentForGood) {
    // Reads stop being answered after 5; the tool must report the converter stranded in its boot
    // loader and write no file.
    startSimulator({"--silent-after-reads", "5"});
    const fs::path image = ws / "read.bin";
    const int rc = run({bin("uc51820-cli"), "device", "read", "--ip", address, "-o", image.string(),
                        "--timeout-ms", "20", "--attempts", "3"},
                       ws / "read.log");
    const std::string readLog = uc::test::readFile(ws / "read.log");
    EXPECT_EQ(rc, 1) << readLog;
    EXPECT_NE(readLog.find("did not answer READ"), std::string::npos) << readLog;
    EXPECT_NE(readLog.find("the converter is left in its boot loader"), std::string::npos) << readLog;
    EXPECT_FALSE(fs::exists(image));
}

TEST_F(EndToEnd, ReadBackThatFallsSilentBriefly) {
    // The tool's 8 tries of 40 ms, 320 ms, end inside the 400 ms silence, so the read fails; the
    // simulator then answers again and the tool restarts the application.
    startSimulator({"--silent-after-reads", "5", "--silent-ms", "400"});
    const fs::path image = ws / "read.bin";
    const int rc = run({bin("uc51820-cli"), "device", "read", "--ip", address, "-o", image.string(),
                        "--timeout-ms", "40", "--attempts", "8"},
                       ws / "read.log");
    const std::string readLog = uc::test::readFile(ws / "read.log");
    EXPECT_EQ(rc, 1) << readLog;
    EXPECT_NE(readLog.find("did not answer READ"), std::string::npos) << readLog;
    EXPECT_NE(readLog.find("The application was restarted; nothing was written."), std::string::npos)
        << readLog;
    EXPECT_EQ(readLog.find("boot loader"), std::string::npos) << readLog;
    EXPECT_FALSE(fs::exists(image));
    stopSimulator();
    const std::string simLog = uc::test::readFile(ws / "sim.log");
    // The restart must follow the end of the silence.
    EXPECT_LT(simLog.find("answering again"), simLog.rfind("starting the application")) << simLog;
}

TEST_F(EndToEnd, WritesBothImagesWithTwentyPercentLostOrTenPercentDamaged) {
    // Two fault modes, each with its own seed for a repeatable pattern; what labels every failure.
    for (const auto& [options, what] :
         {std::pair<std::vector<std::string>, const char*>{{"--drop", "20", "--seed", "3"}, "20 % lost"},
          {{"--corrupt", "10", "--seed", "4"}, "10 % damaged"}}) {
        startSimulator(options);
        const int rc = run({tool.string()}, ws / "tool.log");
        stopSimulator();
        const std::string toolLog = uc::test::readFile(ws / "tool.log");
        ASSERT_EQ(rc, 0) << what << "\n" << toolLog;
        EXPECT_NE(toolLog.find("no answer"), std::string::npos) << what << ": nothing was lost\n" << toolLog;
        EXPECT_TRUE(memoryHolds(0x68000, ws / "PROJECTS" / "Plant" / "bin" / "bank.bin")) << what;
        EXPECT_TRUE(memoryHolds(0x8000, ws / "MASTER" / "Sim51820.sim")) << what;
        // Makes the next startSimulator wait for a fresh flash file instead of finding this one at
        // once.
        fs::remove(flash);
    }
}

// Late copies of requests change nothing: an ERASE delivered after its bank was written and
// checked, and a GO_TO_BOOT delivered again after the update.
TEST_F(EndToEnd, LateRequestsAreNotCarriedOut) {
    // The relay takes this test's address (the job names it), the simulator the next one.
    std::string device = address;
    device.back() = static_cast<char>(device.back() + 1);
    LateRelay relay(address, device);
    ASSERT_TRUE(relay.ok());
    // address is switched to device only for startSimulator, so the relay keeps the job's address
    // for the tool.
    const std::string own = address;
    address = device;
    startSimulator({});
    address = own;
    const int rc = run({tool.string()}, ws / "tool.log");
    const std::string toolLog = uc::test::readFile(ws / "tool.log");
    ASSERT_EQ(rc, 0) << toolLog;
    EXPECT_EQ(relay.erasesHeld(), 2) << toolLog;
    // Queried directly, not through the relay; mode 0 means the application runs.
    EXPECT_EQ(applicationMode(device), 0);
    ASSERT_TRUE(relay.replayGoToBoot());
    // Gives the replayed datagram time to take effect before asking again.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(applicationMode(device), 0) << "the converter went back to its boot loader";
    stopSimulator();
    const std::string simLog = uc::test::readFile(ws / "sim.log");
    EXPECT_TRUE(memoryHolds(0x68000, ws / "PROJECTS" / "Plant" / "bin" / "bank.bin")) << simLog;
    EXPECT_TRUE(memoryHolds(0x8000, ws / "MASTER" / "Sim51820.sim")) << simLog;
    // Each search restarts one past the last hit. Two "erased " lines mean the late copies erased
    // nothing, and one boot loader entry means the replayed datagram did not restart it.
    size_t erases = 0, boots = 0;
    for (size_t at = simLog.find("erased "); at != std::string::npos; at = simLog.find("erased ", at + 1))
        ++erases;
    for (size_t at = simLog.find("entering the boot loader"); at != std::string::npos;
         at = simLog.find("entering the boot loader", at + 1))
        ++boots;
    EXPECT_EQ(erases, 2u) << simLog;
    EXPECT_EQ(boots, 1u) << simLog;
}

} // namespace
