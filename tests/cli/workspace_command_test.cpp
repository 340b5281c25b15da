/*
 * Runs the workspace command in process; it must print the build's workspace folder and refuse
 * extra arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.hpp"

namespace fs = std::filesystem;

namespace {

TEST(WorkspaceCommand, PrintsTheBuildsWorkspace) {
    const uc::test::CliRun r = uc::test::runCliInProcess({"workspace"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Drops the trailing line feed, and weakly_canonical lets two spellings of one folder compare
    // equal.
    EXPECT_EQ(fs::weakly_canonical(r.out.substr(0, r.out.size() - 1)),
              fs::weakly_canonical(UC51820_WORKSPACE_DIR));
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(uc::test::runCliInProcess({"workspace", "extra"}).code, 2);
}

} // namespace
