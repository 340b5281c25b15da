// The programs laid out as an installation (<prefix>/bin, <prefix>/lib/uc51820,
// <prefix>/share/uc51820/LANGUAGE) in a temporary folder, run as processes with an environment of
// their own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// code stays -1 when the program could not be started or waited for.
struct Outcome {
    int code = -1;
    std::string out; // stdout and stderr
};

// Runs `args` in `folder` with the environment `env` and the sanitizer settings of this process.
Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& folder,
            const fs::path& log) {
    // argv and envp point into the strings of args and all, which live until run returns. Both
    // lists end with the null pointer that posix_spawn requires.
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child's environment is only env plus these variables, and nothing else of this process
    // is passed on. A case must give HOME or PATH itself when the program needs them.
    std::vector<std::string> all = env;
    // A sanitizer build's settings reach the programs too.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(name))
            all.push_back(std::string(name) + "=" + v);
    for (const auto& e : all)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened on the log, truncated, before 2 is duplicated from it, so both
    // streams land in one file in the order written. Swapping the two actions would point stderr
    // at the inherited stdout.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn_file_actions_addchdir_np is a glibc extension, and the child changes folder
    // before the program starts. posix_spawn takes argv[0] as a path and does not search PATH for
    // it.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome r;
    int status = 0;
    if (rc == 0 && ::waitpid(pid, &status, 0) == pid)
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    r.out = uc::test::readFile(log);
    return r;
}

// A job the tool refuses at once (no device is needed to see which file it read).
const char* Refused_Job = "<Other/>";

// Each test gets a fresh TempDir. dir is declared first, so the paths built from it below are
// initialised after it.
class Installed : public ::testing::Test {
protected:
    uc::test::TempDir dir;
    fs::path prefix = dir / "prefix";
    fs::path home = dir / "home";
    fs::path log = dir / "run.log";

    void SetUp() override {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "lib" / "uc51820");
        fs::create_directories(home);
    }
    // copy_file with default options fails if the target already exists, so each file can be
    // installed only once per test.
    fs::path install(const fs::path& from, const fs::path& to) {
        fs::copy_file(from, to);
        return to;
    }
};

// The tool prefers a job beside itself over one in its working folder, and with neither it names
// the working folder's path. Every case exits 1 because the job is refused.
TEST_F(Installed, UpdateToolReadsTheJobBesideItselfThenInItsWorkingFolder) {
    const fs::path tool = install(fs::path(UC51820_WORKSPACE_DIR) / "Ethernet_Update.exe",
                                  prefix / "lib" / "uc51820" / "Ethernet_Update.exe");
    const fs::path ws = home / "ws";
    fs::create_directories(ws);
    struct Case {
        const char* name;
        bool beside, inWorkingFolder;
        fs::path read;
    } cases[] = {
        {"only in the working folder", false, true, ws / "Ethernet_Update.xml"},
        {"in both: the one beside", true, true, tool.parent_path() / "Ethernet_Update.xml"},
        {"only beside", true, false, tool.parent_path() / "Ethernet_Update.xml"},
        {"none: the working folder's is missing", false, false, ws / "Ethernet_Update.xml"},
    };
    for (const Case& c : cases) {
        // Both files are removed first, so no case sees what an earlier one wrote.
        fs::remove(tool.parent_path() / "Ethernet_Update.xml");
        fs::remove(ws / "Ethernet_Update.xml");
        if (c.beside)
            uc::test::writeFile(tool.parent_path() / "Ethernet_Update.xml", Refused_Job);
        if (c.inWorkingFolder)
            uc::test::writeFile(ws / "Ethernet_Update.xml", Refused_Job);
        // Only PATH is passed, and the working folder is ws, not the tool's own folder.
        const Outcome r = run({tool.string(), "--console"}, {"PATH=/usr/bin:/bin"}, ws, log);
        EXPECT_EQ(r.code, 1) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find("job: " + c.read.string() + "\n"), std::string::npos) << c.name << "\n" << r.out;
    }
}

// An absolute XDG_DATA_HOME is used as the data folder, while a relative one is ignored in favour
// of HOME/.local/share. A file named portable beside the program makes its own bin folder the
// workspace.
TEST_F(Installed, CommandLinePrintsTheWorkspaceOfItsInstallation) {
    const fs::path cli = install(uc::test::binDir() / "uc51820-cli", prefix / "bin" / "uc51820-cli");
    const std::string homeVar = "HOME=" + home.string();
    struct Case {
        const char* name;
        std::vector<std::string> env;
        bool portableMarker;
        fs::path printed;
    } cases[] = {
        {"HOME", {homeVar}, false, home / ".local" / "share" / "uc51820"},
        {"XDG_DATA_HOME",
         {homeVar, "XDG_DATA_HOME=" + (dir / "data").string()},
         false,
         dir / "data" / "uc51820"},
        {"relative XDG_DATA_HOME",
         {homeVar, "XDG_DATA_HOME=data"},
         false,
         home / ".local" / "share" / "uc51820"},
        {"a portable installation", {homeVar}, true, prefix / "bin"},
    };
    for (const Case& c : cases) {
        // The marker is written but never removed, so the portable case must stay last.
        if (c.portableMarker)
            uc::test::writeFile(prefix / "bin" / "portable", "");
        const Outcome r = run({cli.string(), "workspace"}, c.env, dir.path(), log);
        EXPECT_EQ(r.code, 0) << c.name << "\n" << r.out;
        EXPECT_EQ(r.out, c.printed.string() + "\n") << c.name;
        // A created workspace would hold PROJECTS, so its absence shows that printing made no
        // folders.
        EXPECT_FALSE(fs::exists(c.printed / "PROJECTS")) << c.name << ": printing creates nothing";
    }
}

#ifdef UC51820_TEST_GUI
// Built only with UC51820_TEST_GUI; the offscreen platform lets the Qt program run without a
// display.
TEST_F(Installed, ConfiguratorCreatesTheWorkspaceAndOffersTheShippedLanguages) {
    const fs::path gui = install(fs::path(UC51820_WORKSPACE_DIR) / "uc51820", prefix / "bin" / "uc51820");
    const fs::path shipped = prefix / "share" / "uc51820" / "LANGUAGE";
    fs::create_directories(shipped);
    for (const char* f : {"English.lng", "Italiano.lng", "Deutsch.lng", "DefaultFlag.bmp"})
        install(fs::path(UC51820_WORKSPACE_DIR) / "LANGUAGE" / f, shipped / f);
    const std::vector<std::string> env{"HOME=" + home.string(), "QT_QPA_PLATFORM=offscreen"};
    const fs::path ws = home / ".local" / "share" / "uc51820";

    // --languages prints a name, a tab and a file for each language, and creates the workspace
    // folders. Its LANGUAGE folder starts empty because the shipped files stay in share.
    Outcome r = run({gui.string(), "--languages"}, env, dir.path(), log);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* language : {"Deutsch", "English", "Italiano"})
        EXPECT_NE(r.out.find(std::string(language) + "\t" + (shipped / language).string() + ".lng\n"),
                  std::string::npos)
            << r.out;
    for (const char* folder : {"PROJECTS", "MASTER", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(ws / folder));
    EXPECT_TRUE(fs::is_empty(ws / "LANGUAGE"));

    // A file in the workspace LANGUAGE folder takes the place of the shipped one with the same
    // name.
    uc::test::writeFile(ws / "LANGUAGE" / "Deutsch.lng", "STR 13 = Optionen (meine)");
    r = run({gui.string(), "--languages"}, env, dir.path(), log);
    EXPECT_NE(r.out.find("Deutsch\t" + (ws / "LANGUAGE" / "Deutsch.lng").string() + "\n"), std::string::npos)
        << r.out;

    // A home where the workspace cannot be made: a message, exit 1, nothing made elsewhere.
    fs::remove_all(home / ".local");
    // A plain file where .local must be a folder makes creating the workspace fail. The program
    // must then exit 1 without making PROJECTS in its working folder instead.
    uc::test::writeFile(home / ".local", "a file where a folder goes");
    r = run({gui.string(), "--languages"}, env, dir.path(), log);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("The workspace folder could not be created: "), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "PROJECTS"));
}
#endif

} // namespace
