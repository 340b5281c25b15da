/*
 * Registers the "workspace" subcommand. Its callback works out the configurator's workspace from
 * the executable's folder and the current environment, then prints it on stdout with exit code 0.
 * When no workspace folder can be located, it writes an English message on stderr and exits with
 * the failure code instead.
 */
#include <CLI/CLI.hpp>
#include <filesystem>

#include "cli/commands.hpp"
#include "core/app/workspace_location.hpp"

namespace uc::cli {

namespace fs = std::filesystem;

void setupWorkspace(CLI::App& app, Streams io, int& exitCode) {
    CLI::App* cmd = app.add_subcommand("workspace", "Print the workspace folder the configurator of this "
                                                    "installation uses");
    cmd->callback([io, &exitCode] {
        // The rule is the configurator's own, applied to the folder its executable is in.
        const fs::path gui = app::guiFolderFor(app::executableFolder());
        const app::WorkspaceLocation location =
            app::locateWorkspace(gui, app::WorkspaceEnvironment::current());
        if (location.workspace.empty()) {
            io.err
                << "No folder for the workspace: neither XDG_DATA_HOME nor HOME names an absolute folder\n";
            exitCode = Exit_Failed;
            return;
        }
        io.out << location.workspace.string() << "\n";
        exitCode = Exit_Done;
    });
}

} // namespace uc::cli
