/*
 * Builds the uc51820-cli command parser and lets each setup function register one subcommand whose
 * callback writes the shared exitCode. It then parses once and turns the outcome into a process
 * exit code. Help requests print help and return Exit_Done, and parse errors go to err with
 * Exit_Usage. --version prints the version and overrides any subcommand result, and a run with no
 * subcommand is a usage error.
 */
#include <CLI/CLI.hpp>

#include "cli/commands.hpp"
#include "core/app/constants.hpp"

namespace uc::cli {

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"uc51820-cli: batch use of the UC51820 configurator", "uc51820-cli"};
    // At most one subcommand is allowed, and none is accepted by the parser, so the
    // missing-command case is reported after parsing with the help text.
    app.require_subcommand(0, 1);
    bool version = false;
    app.add_flag("--version", version, "Print the configurator's version");
    // A subcommand callback runs during parse and overwrites this, so it keeps Exit_Done only when
    // no callback ran.
    int exitCode = Exit_Done;
    const Streams io{out, err};
    setupStrings(app, io, exitCode);
    setupProjects(app, io, exitCode);
    setupCheck(app, io, exitCode);
    setupImage(app, io, exitCode);
    setupGenerators(app, io, exitCode);
    setupJob(app, io, exitCode);
    setupPreflight(app, io, exitCode);
    setupWorkspace(app, io, exitCode);
    setupDevice(app, io, exitCode);
    setupCompare(app, io, exitCode);
    setupSnmp(app, io, exitCode);
    setupTable(app, io, exitCode);
    setupDcp(app, io, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        out << app.help();
        return Exit_Done;
    } catch (const CLI::CallForAllHelp& e) {
        out << app.help("", CLI::AppFormatMode::All);
        return Exit_Done;
    } catch (const CLI::ParseError& e) {
        err << e.what() << "\n";
        err << "Run with --help for more information.\n";
        return Exit_Usage;
    }
    // Callbacks have already run inside parse, so --version given with a command still runs that
    // command; only its exit code is replaced by Exit_Done.
    if (version) {
        out << app::SW_Version << "\n";
        return Exit_Done;
    }
    if (app.get_subcommands().empty()) {
        err << "A command is required.\n" << app.help();
        return Exit_Usage;
    }
    return exitCode;
}

} // namespace uc::cli
