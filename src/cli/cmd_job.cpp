/*
 * Builds the job subcommand, which writes an update job from a workspace folder, a project name, a
 * device address and four opt-out flags by calling device::Compile_XML_Parameter. CLI11 fills a
 * shared JobOptions, and the callback hands it to runJob. runJob resolves the workspace, opens the
 * project through an AppState to learn its folder, copies the flags into the job's choices in
 * negated form, and prints the job file's path. Every refusal goes to the error stream with
 * Exit_Failed.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "cli/commands.hpp"
#include "core/app/app_state.hpp"
#include "core/app/projects.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/device/update_job.hpp"

namespace uc::cli {

namespace {

// CLI11 fills this during parsing; every flag defaults to false, so each operation stays in unless
// it is switched off.
struct JobOptions {
    std::string workspace;
    std::string project;
    std::string address;
    bool noFirmware = false;
    bool noConfig = false;
    bool noReadFirmware = false;
    bool noReadConfig = false;
};

int runJob(const JobOptions& o, Streams io) {
    std::error_code ec;
    // absolute() reports a failure through ec instead of throwing, and lexically_normal then folds
    // "." and ".." without touching the disk.
    std::filesystem::path workspace = std::filesystem::absolute(o.workspace, ec);
    workspace = workspace.lexically_normal();
    app::AppState state;
    // This is set before openProject, which receives this state.
    state.Projects_Path = app::projectsFolder(workspace);
    // A job needs a project: the empty name, which opens none, is refused with the unsafe ones.
    if (o.project.empty() || !app::openProject(state, o.project).ok()) {
        io.err << "The project name \"" << o.project
               << "\" is not allowed: it must name a folder in PROJECTS.\n";
        return Exit_Failed;
    }
    if (ec) {
        io.err << "The workspace folder \"" << o.workspace << "\" cannot be used: " << ec.message() << "\n";
        return Exit_Failed;
    }
    device::UpdateJobInput in;
    in.address = o.address;
    in.Master_Path = app::masterFolder(workspace);
    in.Project_Path = state.Project_Path;
    // Each flag is stored negated: --no-firmware sets noFirmware to true and therefore CB_Firmware
    // to false.
    in.choice.CB_Firmware = !o.noFirmware;
    in.choice.CB_Conf = !o.noConfig;
    in.choice.CB_Read_Firm = !o.noReadFirmware;
    in.choice.CB_Read_Conf = !o.noReadConfig;
    if (const platform::Status written = device::Compile_XML_Parameter(in, workspace); !written.ok()) {
        io.err << "The update job could not be written: " << written.error() << "\n";
        return Exit_Failed;
    }
    // On success only the job file's path goes to stdout, one line that a script can capture.
    io.out << app::updateJobFile(workspace).string() << "\n";
    return Exit_Done;
}

} // namespace

// opts is shared with the callback so it outlives this function; exitCode is captured by reference
// and must outlive the parse.
void setupJob(CLI::App& app, Streams io, int& exitCode) {
    auto opts = std::make_shared<JobOptions>();
    CLI::App* cmd =
        app.add_subcommand("job", "Write the Ethernet update job Ethernet_Update.xml into WORKSPACE");
    cmd->add_option("WORKSPACE", opts->workspace, "The workspace folder (made absolute)")->required();
    cmd->add_option("PROJECT_NAME", opts->project, "The project folder in WORKSPACE/PROJECTS")->required();
    cmd->add_option("--ip", opts->address, "The device address, written as given")->required();
    cmd->add_flag("--no-firmware", opts->noFirmware, "Leave out the firmware operation");
    cmd->add_flag("--no-config", opts->noConfig, "Leave out the configuration operation");
    cmd->add_flag("--no-read-firmware", opts->noReadFirmware, "Do not read the firmware back");
    cmd->add_flag("--no-read-config", opts->noReadConfig, "Do not read the configuration back");
    cmd->callback([opts, io, &exitCode] { exitCode = runJob(*opts, io); });
}

} // namespace uc::cli
