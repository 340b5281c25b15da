/*
 * Adds two subcommands over a workspace folder. new creates a project folder under the workspace's
 * PROJECTS folder, making PROJECTS first when it is missing. list prints the names that
 * Load_Existing_Configuration returns for that folder. Both check first that the workspace is a
 * directory, and both report through exitCode.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "cli/commands.hpp"
#include "core/app/projects.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/i18n/string_table.hpp"

namespace uc::cli {

namespace fs = std::filesystem;

namespace {

// Any error from is_directory, a missing path included, counts as "not found"; the message names
// the path as it was given.
bool workspaceExists(const fs::path& workspace, Streams io) {
    std::error_code ec;
    if (fs::is_directory(workspace, ec))
        return true;
    io.err << "Workspace folder not found: " << workspace.string() << "\n";
    return false;
}

} // namespace

void setupProjects(CLI::App& app, Streams io, int& exitCode) {
    struct Args {
        std::string workspace;
        std::string name;
    };
    // new and list both bind their positionals into this one Args object.
    auto args = std::make_shared<Args>();

    CLI::App* create =
        app.add_subcommand("new", "Create a project folder (and its bin folder) under PROJECTS");
    create->add_option("WORKSPACE", args->workspace, "The workspace folder")->required();
    create->add_option("NAME", args->name, "The project name, used as the folder name")->required();
    create->callback([args, io, &exitCode] {
        const fs::path workspace = args->workspace;
        if (!workspaceExists(workspace, io)) {
            exitCode = Exit_Failed;
            return;
        }
        // PROJECTS is made here when missing, as start-up would.
        const fs::path projects = app::projectsFolder(workspace);
        std::error_code ec;
        if (!fs::is_directory(projects, ec))
            fs::create_directory(projects, ec);
        if (const platform::EntryStatus created = app::createProjectFolder(projects, args->name);
            !created.ok()) {
            // The status's error is passed through builtInText, so the message appears as a
            // built-in text.
            io.err << i18n::builtInText(created.error()) << "\n";
            exitCode = Exit_Failed;
            return;
        }
        exitCode = Exit_Done;
    });

    CLI::App* list = app.add_subcommand("list", "Print the project names in the order of the Open dialog");
    list->add_option("WORKSPACE", args->workspace, "The workspace folder")->required();
    list->callback([args, io, &exitCode] {
        const fs::path workspace = args->workspace;
        if (!workspaceExists(workspace, io)) {
            exitCode = Exit_Failed;
            return;
        }
        // One name per line, in the order the function returns them.
        for (const std::string& name : app::Load_Existing_Configuration(app::projectsFolder(workspace)))
            io.out << name << "\n";
        exitCode = Exit_Done;
    });
}

} // namespace uc::cli
