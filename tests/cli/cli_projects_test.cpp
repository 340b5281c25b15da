/*
 * Drives the new and list commands in-process against temporary workspaces and checks the exit
 * code, both output streams and the exact set of paths left on disk. The tree helper takes a
 * snapshot of a folder as relative path strings, so a test can compare the folder before and after
 * a refused command. new must create PROJECTS, the project folder and its bin folder, and must
 * print nothing. list prints project folder names and must create nothing, even when PROJECTS is
 * absent.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "core/i18n/string_table.hpp"
#include "support/cli_run.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::TempDir;

using CliResult = uc::test::CliRun;
const auto cli = uc::test::runCliInProcess;

// Collects every entry below root, recursively, as a path relative to root; files and folders both
// count and root itself does not, so an empty set means an empty folder.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root))
        paths.insert(e.path().lexically_relative(root).string());
    return paths;
}

TEST(CliNew, CreatesProjectsAndTheProjectSilentlyWithoutTouchingTheSettings) {
    TempDir tmp;
    const CliResult r = cli({"new", tmp.path().string(), "Plant 1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree(tmp.path()),
              (std::set<std::string>{"PROJECTS", "PROJECTS/Plant 1", "PROJECTS/Plant 1/bin"}));
}

TEST(CliNew, RefusalsPrintTheMessageAndCreateNothing) {
    TempDir tmp;
    fs::create_directory(tmp / "ws");
    const std::string ws = (tmp / "ws").string();
    ASSERT_EQ(cli({"new", ws, "a"}).code, 0);
    uc::test::writeFile(tmp / "ws" / "Travio.xml", "<Conf_Settings/>");
    const auto before = tree(tmp.path());

    struct Case {
        std::string name;
        int entry;
    };
    // Each name maps to the built-in text entry its refusal prints: 45 for an empty name, 44 for
    // an existing project, and 43 for dot-dot, a leading dot, either slash or a line break. The
    // "--" in the call stops names that start with a dash from being read as options.
    for (const Case& c : {Case{"", 45}, Case{"a", 44}, Case{"../x", 43}, Case{"..", 43}, Case{".hidden", 43},
                          Case{"a/b", 43}, Case{"a\\b", 43}, Case{"new\nline", 43}}) {
        SCOPED_TRACE("name: \"" + c.name + "\"");
        const CliResult r = cli({"new", ws, "--", c.name});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, std::string(uc::i18n::builtInText(c.entry)) + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(tree(tmp.path()), before);
    }
    // The settings document written before the loop must come through every refusal unchanged.
    EXPECT_EQ(uc::test::readFile(tmp / "ws" / "Travio.xml"), "<Conf_Settings/>");
    // This is the same refusal as the case "a" above, with entry 44's text spelled out.
    EXPECT_EQ(cli({"new", ws, "a"}).err,
              "Error! Name project is not valid because directory already exists\n");
}

TEST(CliNew, MissingWorkspaceIsRefusedAndNotCreated) {
    TempDir tmp;
    const CliResult r = cli({"new", (tmp / "nope").string(), "p"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nope"), std::string::npos);
    EXPECT_TRUE(tree(tmp.path()).empty());
    // A missing workspace makes list exit with 1, whereas a workspace without a PROJECTS folder
    // lists nothing and exits with 0.
    EXPECT_EQ(cli({"list", (tmp / "nope").string()}).code, 1);
}

// Exit code 2 marks a usage error: new needs both the workspace and the name, and list needs the
// workspace.
TEST(CliNew, UsageErrors) {
    TempDir tmp;
    EXPECT_EQ(cli({"new", tmp.path().string()}).code, 2);
    EXPECT_EQ(cli({"list"}).code, 2);
    EXPECT_TRUE(tree(tmp.path()).empty());
}

TEST(CliList, PrintsTheDialogsOrderOneALine) {
    TempDir tmp;
    const std::string ws = tmp.path().string();
    for (const char* name : {"beta", "Alpha", "alpha", "-dash"})
        ASSERT_EQ(cli({"new", ws, "--", name}).code, 0);
    // Neither a hidden folder nor a plain file under PROJECTS may appear in the listing.
    fs::create_directory(tmp / "PROJECTS" / ".hidden");
    uc::test::writeFile(tmp / "PROJECTS" / "file", "");

    const CliResult r = cli({"list", ws});
    EXPECT_EQ(r.code, 0);
    // The expected order matches the byte order of the names: '-' sorts before upper case, and
    // "Alpha" before "alpha".
    EXPECT_EQ(r.out, "-dash\nAlpha\nalpha\nbeta\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliList, WithoutProjectsFolderPrintsNothingAndCreatesNothing) {
    TempDir tmp;
    const CliResult r = cli({"list", tmp.path().string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(tree(tmp.path()).empty());
}

} // namespace
