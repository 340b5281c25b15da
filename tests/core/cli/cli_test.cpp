/*
 * Runs the command-line entry point in process, with string streams for its output and error, and
 * checks exit codes and which stream gets the text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "cli/commands.hpp"

namespace {

struct CliRun {
    int code;
    std::string out, err;
};

CliRun run(std::vector<const char*> args) {
    // The program name goes first so the argument array looks like the one a process receives.
    args.insert(args.begin(), "uc51820-cli");
    std::ostringstream out, err;
    const int code = uc::cli::runCli(static_cast<int>(args.size()), args.data(), out, err);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, VersionPrintsTheConfiguratorVersion) {
    const CliRun r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "1.200\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
    // No arguments, an unknown command and an unknown option are all usage errors: exit code 2 and
    // a message on the error stream only.
    for (const auto& args : std::vector<std::vector<const char*>>{{}, {"no-such-command"}, {"--no-such-option"}}) {
        const CliRun r = run(args);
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
