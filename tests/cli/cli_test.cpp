/*
 * Checks the top-level switches of the command line: the version text, help on stdout with exit 0,
 * and exit 2 with a message on stderr and nothing on stdout for no arguments, an unknown command
 * or an unknown option.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "cli_run.hpp"

namespace {

using uc::test::CliRun;
const auto run = uc::test::runCliInProcess;

TEST(CommandLine, VersionPrintsTheConfiguratorVersion) {
    const CliRun r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "1.200\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"no-such-command"}, {"--no-such-option"}}) {
        const CliRun r = run(args);
        // An empty argument list is labelled "(none)" in the failure message.
        EXPECT_EQ(r.code, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, HelpGoesToStdoutAndSucceeds) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("uc51820-cli"), std::string::npos);
}

} // namespace
