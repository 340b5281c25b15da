#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/temp_dir.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Starts a program with its output in `log`; the process id.
pid_t spawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitExit(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int run(const std::vector<std::string>& args, const fs::path& log) {
    return waitExit(spawn(args, log));
}

std::string bin(const char* name) {
    return (uc::test::binDir() / name).string();
}

// A workspace with one compiled project, the test firmware and the update tool, and a simulator
// listening on this test's own loopback address.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const char* a = std::getenv("UC51820_E2E_ADDRESS");
        address = a ? a : "127.0.0.40";
        fs::create_directories(ws / "PROJECTS" / "Plant" / "bin");
        fs::create_directories(ws / "MASTER");
        for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
            fs::copy_file(uc::test::testDataDir() / "image_full" / doc, ws / "PROJECTS" / "Plant" / doc);
        tool = ws / "Ethernet_Update.exe";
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
        std::vector<std::string> args{bin("uc51820-sim"), "--address", address, "--flash", flash.string()};
        args.insert(args.end(), options.begin(), options.end());
        sim = spawn(args, ws / "sim.log");
        ASSERT_GT(sim, 0);
        // The flash file appears once the simulator listens.
        for (int i = 0; i < 500 && !fs::exists(flash); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(flash)) << uc::test::readFile(ws / "sim.log");
    }

    void stopSimulator() {
        if (sim <= 0)
            return;
        ::kill(sim, SIGTERM);
        EXPECT_EQ(waitExit(sim), 0);
        sim = -1;
    }

    void TearDown() override {
        if (sim > 0) {
            ::kill(sim, SIGKILL);
            waitExit(sim);
        }
    }

    // The simulator's memory at `at` holds the file byte for byte.
    ::testing::AssertionResult memoryHolds(uint32_t at, const fs::path& file) {
        const std::string memory = uc::test::readFile(flash);
        const std::string bytes = uc::test::readFile(file);
        if (memory.size() < at + bytes.size())
            return ::testing::AssertionFailure() << "flash too small";
        if (memory.compare(at, bytes.size(), bytes) != 0)
            return ::testing::AssertionFailure() << file.filename() << " differs from the memory at " << at;
        return ::testing::AssertionSuccess();
    }

    uc::test::TempDir ws;
    std::string address;
    fs::path tool;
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
    EXPECT_NE(simLog.find("configuration image landed at 0x68000: 26624 bytes"), std::string::npos) << simLog;
    EXPECT_NE(simLog.find("checksum correct"), std::string::npos) << simLog;
    EXPECT_NE(simLog.find("pump-station-7"), std::string::npos) << simLog; // the decoded station name
}

TEST_F(EndToEnd, WritesBothImagesWithTenPercentDropped) {
    startSimulator({"--drop", "10", "--seed", "5"});
    const int rc = run({tool.string(), "--timeout-ms", "100", "--attempts", "12"}, ws / "tool.log");
    stopSimulator();
    const std::string toolLog = uc::test::readFile(ws / "tool.log");
    ASSERT_EQ(rc, 0) << toolLog;
    EXPECT_NE(toolLog.find("no answer, sending again"), std::string::npos)
        << "no datagram was lost: " << toolLog;
    EXPECT_TRUE(memoryHolds(0x68000, ws / "PROJECTS" / "Plant" / "bin" / "bank.bin"));
    EXPECT_TRUE(memoryHolds(0x8000, ws / "MASTER" / "Sim51820.sim"));
}

TEST_F(EndToEnd, FaultyFlashIsAReadBackFailure) {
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
    EXPECT_EQ(readLog, image.string() + "\n");
    EXPECT_EQ(uc::test::readFile(image), uc::test::readFile(ws / "PROJECTS" / "Plant" / "bin" / "bank.bin"));
    stopSimulator();
    // The application runs again: the simulator's last word before stopping is its restart.
    const std::string simLog = uc::test::readFile(ws / "sim.log");
    EXPECT_LT(simLog.rfind("entering the boot loader"), simLog.rfind("starting the application")) << simLog;
}

TEST_F(EndToEnd, ReadOfAnErasedBankIsAChecksumFailure) {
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
    EXPECT_LT(simLog.find("answering again"), simLog.rfind("starting the application")) << simLog;
}

} // namespace
