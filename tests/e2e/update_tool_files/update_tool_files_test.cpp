/*
 * Runs the update tool copied into a temporary workspace as a child process and checks how it
 * refuses a path that is not a regular file. A FIFO or a symbolic link to /dev/null is put where
 * the tool reads its job beside itself, a job named with --job, or the firmware image in MASTER.
 * Each run must end with exit code 1 and print the file name with the reason. The last test runs
 * the tool with display variables that cannot be opened and expects it to report on the console
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

#include "core/device/update_job.hpp"
#include "support/status_text.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int code;
    std::string output;
};

// Runs the update tool copied into `ws` with `arguments`; its exit code and everything it printed.
ToolRun runTool(const uc::test::TempDir& ws, const std::string& arguments) {
    // The log lives in the workspace and is read back after the run. Standard input comes from
    // /dev/null, so the tool cannot block waiting for input.
    const fs::path log = ws / "tool.log";
    const std::string command = "'" + (ws / "Ethernet_Update.exe").string() + "' --console " + arguments +
                                " >'" + log.string() + "' 2>&1 </dev/null";
    const int rc = std::system(command.c_str());
    // If a signal ended the shell, or system() failed, the code is 128, which no test expects.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : 128, uc::test::readFile(log)};
}

struct Intruder {
    const char* what;
    void (*make)(const fs::path&);
    const char* reason;
};

// The make function fails if the path already exists (mkfifo returns an error, create_symlink
// throws), so any earlier intruder must be removed first. On failure, ASSERT_EQ inside the lambda
// only returns from the lambda.
const Intruder Intruders[] = {
    {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO, not a file"},
    {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "is a device, not a file"},
};

class UpdateToolFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp gives each test a workspace holding the tool, an empty MASTER folder and project P
        // with a 26624-byte bin file.
        fs::copy_file(fs::path(UC51820_WORKSPACE_DIR) / "Ethernet_Update.exe", ws / "Ethernet_Update.exe");
        fs::create_directories(ws / "MASTER");
        fs::create_directories(ws / "PROJECTS" / "P" / "bin");
        uc::test::writeFile(ws / "PROJECTS" / "P" / "bin" / "bank.bin", std::string(26624, 'C'));
    }
    uc::test::TempDir ws;
};

TEST_F(UpdateToolFiles, AJobBesideTheToolThatIsNoFile) {
    for (const Intruder& in : Intruders) {
        // Clears the previous intruder from the last pass, because make refuses to create over an
        // existing path.
        fs::remove(ws / "Ethernet_Update.xml");
        in.make(ws / "Ethernet_Update.xml");
        const ToolRun r = runTool(ws, "");
        EXPECT_EQ(r.code, 1) << in.what;
        EXPECT_NE(r.output.find("Ethernet_Update.xml: " + std::string(in.reason)), std::string::npos)
            << r.output;
    }
}

TEST_F(UpdateToolFiles, AJobGivenWithJobThatIsNoFile) {
    for (const Intruder& in : Intruders) {
        // Each intruder gets its own job file name, so nothing has to be removed between passes.
        const fs::path job = ws / (std::string("job-") + in.what + ".xml");
        in.make(job);
        const ToolRun r = runTool(ws, "--job '" + job.string() + "'");
        EXPECT_EQ(r.code, 1) << in.what;
        EXPECT_NE(r.output.find(job.filename().string() + ": " + in.reason), std::string::npos) << r.output;
    }
}

TEST_F(UpdateToolFiles, AFirmwareImageThatIsNoFile) {
    for (const Intruder& in : Intruders) {
        fs::remove(ws / "MASTER" / "Sim51820.sim");
        in.make(ws / "MASTER" / "Sim51820.sim");
        // Writes a job beside the tool that names MASTER, which now holds the intruder. The job
        // must compile without error, so that the tool itself has to find the bad image.
        ASSERT_FALSE(uc::test::errorOf(uc::device::Compile_XML_Parameter(
            {"127.0.0.1", ws / "MASTER", ws / "PROJECTS" / "P", {}}, ws.path())));
        const ToolRun r = runTool(ws, "");
        EXPECT_EQ(r.code, 1) << in.what;
        // This message joins name and reason with a space, not the colon the job messages use.
        EXPECT_NE(r.output.find("Sim51820.sim " + std::string(in.reason)), std::string::npos) << r.output;
    }
}

// A display that is named but cannot be opened: the tool reports on the console instead of letting
// the window toolkit abort.
TEST_F(UpdateToolFiles, ADisplayThatCannotBeOpenedFallsBackToTheConsole) {
#ifndef UC51820_TOOL_HAS_WINDOW
    // GTEST_SKIP returns from the test body, so the loop below never runs in such a build.
    GTEST_SKIP() << "this build's update tool has no window (built without Qt): nothing to fall back from";
#endif
    // Three environments: an X display that cannot be reached with Wayland cleared, an unknown
    // Wayland name with X cleared, and both set to displays that cannot be reached.
    for (const char* env : {"DISPLAY=:97 WAYLAND_DISPLAY=", "DISPLAY= WAYLAND_DISPLAY=no-such-compositor",
                            "DISPLAY=:97 WAYLAND_DISPLAY=/nonexistent/wayland-0"}) {
        const fs::path log = ws / "tool.log";
        const std::string command = std::string("env ") + env + " '" + (ws / "Ethernet_Update.exe").string() +
                                    "' --job '" + (ws / "none.xml").string() + "' >'" + log.string() +
                                    "' 2>&1 </dev/null";
        const int rc = std::system(command.c_str());
        const std::string output = uc::test::readFile(log);
        // ASSERT rather than EXPECT, because WEXITSTATUS means nothing unless the process exited.
        ASSERT_TRUE(WIFEXITED(rc)) << env << ": killed by a signal\n" << output;
        EXPECT_EQ(WEXITSTATUS(rc), 1) << env << output;
        EXPECT_NE(output.find("The display cannot be opened: reporting on the console."), std::string::npos)
            << env << output;
        // none.xml is never created, so after falling back the tool must still reach its job check
        // and report it missing.
        EXPECT_NE(output.find("FAILED: The update job " + (ws / "none.xml").string() + " does not exist"),
                  std::string::npos)
            << env << output;
    }
}

} // namespace
