/*
 * Implements the check subcommand. It loads the project's ParGen.xml and runs the
 * communication-settings check, then loads SNMP_Trap.xml and runs the SNMP access-table check,
 * stopping at the first failure. A load error is written to err, while a failed check prints its
 * message text on out. Both end in Exit_Failed. Only when both documents load and both checks pass
 * is the success line printed.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "cli/commands.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/comm/pargen_checks.hpp"
#include "core/comm/pargen_fields.hpp"
#include "core/i18n/string_table.hpp"
#include "core/snmp/trap_check.hpp"
#include "core/snmp/trap_table.hpp"

// check PROJECT_DIR: the OK checks of the communication settings window and of the SNMP access
// editor, run on the project's documents as those windows would fill themselves from them.
namespace uc::cli {

namespace fs = std::filesystem;

namespace {

int runCheck(const std::string& projectDir, Streams io) {
    const fs::path project(projectDir);
    std::error_code ec;
    if (!fs::is_directory(project, ec)) {
        io.err << project.string() << ": no such project folder\n";
        return Exit_Failed;
    }
    const i18n::StringTable strings; // the built-in English texts

    const comm::ParGenLoad parGen = comm::loadParGen(app::parGenFile(project));
    if (parGen.error) {
        io.err << *parGen.error << "\n";
        return Exit_Failed;
    }
    if (const std::optional<comm::ParGenCheckFailure> failure =
            comm::Controllo_Dati(comm::parGenFieldsFrom(parGen.doc))) {
        // The check returns a text entry rather than a message, so it is looked up in the string
        // table here; it goes to out because it is the check's verdict rather than an I/O error.
        io.out << strings[failure->entry] << "\n";
        return Exit_Failed;
    }

    const snmp::TrapEditorLoad trap = snmp::loadTrapTables(app::snmpTrapFile(project));
    if (trap.error) {
        io.err << *trap.error << "\n";
        return Exit_Failed;
    }
    // A cut table only earns a warning: checking goes on with the rows that were loaded, and the
    // exit code is unaffected.
    if (trap.readCut)
        io.err << "SNMP_Trap.xml: only the first 256 rows of SNMP_Trap_Read are checked\n";
    if (trap.writeCut)
        io.err << "SNMP_Trap.xml: only the first 256 rows of SNMP_Trap_Write are checked\n";
    if (const std::optional<snmp::TrapCheckFailure> failure = snmp::Controllo_dati(trap.read, trap.write)) {
        io.out << snmp::trapCheckMessage(*failure, strings) << "\n";
        return Exit_Failed;
    }
    io.out << "All checks passed\n";
    return Exit_Done;
}

} // namespace

void setupCheck(CLI::App& app, Streams io, int& exitCode) {
    // The option's storage is shared with the callback so it is still alive when CLI11 invokes the
    // callback during parsing, after setupCheck has returned.
    auto projectDir = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "check", "Run the OK checks of the communication settings and the SNMP access table on a project");
    cmd->add_option("PROJECT_DIR", *projectDir, "The project folder (holding ParGen.xml and SNMP_Trap.xml)")
        ->required();
    cmd->callback([projectDir, io, &exitCode] { exitCode = runCheck(*projectDir, io); });
}

} // namespace uc::cli
