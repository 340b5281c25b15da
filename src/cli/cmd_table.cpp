/*
 * Implements table export and table import for the read or write access table held in a project's
 * SNMP_Trap.xml. Both commands pick the table with chosenTable and load both tables with
 * loadProject. export turns the chosen table into CSV text with writeTrapCsv and prints it or
 * writes it with writeFileAtomic. import reads a size-capped CSV, warns about ignored columns,
 * fails on problems, then replaces or appends rows and runs Controllo_dati over both tables. Only
 * after all of that does it save both tables back.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "cli/commands.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/i18n/string_table.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"
#include "core/snmp/trap_check.hpp"
#include "core/snmp/trap_csv.hpp"

// table export / table import: one access table of a project as a CSV file, by the rules of the
// editor's Import and Export buttons.
namespace uc::cli {

namespace fs = std::filesystem;

namespace {

// A CSV file of a table has 256 rows of a few hundred bytes at most; far more is not one.
constexpr size_t Max_Csv_Bytes = 16 * 1024 * 1024;

// Exactly one of read and write must be set; file is the output path for export and the input path
// for import, and append is read only by import.
struct TableArgs {
    std::string project;
    bool read = false;
    bool write = false;
    std::string file;
    bool append = false;
};

// The table named by --read or --write; nothing (and a message) when not exactly one is given.
std::optional<snmp::TrapKind> chosenTable(const TableArgs& a, Streams io) {
    // Setting both flags or neither is refused, and the caller turns this into Exit_Usage.
    if (a.read == a.write) {
        io.err << "Give one of --read and --write\n";
        return std::nullopt;
    }
    return a.read ? snmp::TrapKind::Read : snmp::TrapKind::Write;
}

// The tables as the editor opens them, or nothing (and a message).
std::optional<snmp::TrapEditorLoad> loadProject(const std::string& project, Streams io) {
    std::error_code ec;
    // Checked first, so a missing folder is reported as such rather than as a failure to read the
    // trap file.
    if (!fs::is_directory(project, ec)) {
        io.err << project << ": no such project folder\n";
        return std::nullopt;
    }
    snmp::TrapEditorLoad load = snmp::loadTrapTables(app::snmpTrapFile(project));
    if (load.error) {
        io.err << *load.error << "\n";
        return std::nullopt;
    }
    return load;
}

// The check failure concerns a row of this table.
bool isFailureOf(const snmp::TrapCheckFailure& failure, snmp::TrapKind kind) {
    const snmp::TrapTableFacts& facts = snmp::trapTableFacts(kind);
    if (failure.entry == facts.rowsBelowEndEntry)
        return true;
    for (const snmp::CheckStep& step : facts.checks)
        if (step.entry == failure.entry)
            return true;
    return false;
}

int runExport(const TableArgs& a, bool toFile, Streams io) {
    const std::optional<snmp::TrapKind> kind = chosenTable(a, io);
    if (!kind)
        return Exit_Usage;
    const std::optional<snmp::TrapEditorLoad> load = loadProject(a.project, io);
    if (!load)
        return Exit_Failed;
    const snmp::TrapTable& table = *kind == snmp::TrapKind::Read ? load->read : load->write;
    // The warning goes to stderr, so stdout carries nothing but the CSV.
    if (*kind == snmp::TrapKind::Read ? load->readCut : load->writeCut)
        io.err << "warning: SNMP_Trap.xml: only the first 256 rows of the table are exported\n";
    const std::string csv = snmp::writeTrapCsv(table);
    if (!toFile) {
        io.out << csv;
        return Exit_Done;
    }
    if (const platform::Status written = platform::writeFileAtomic(a.file, csv); !written.ok()) {
        io.err << a.file << ": " << written.error() << "\n";
        return Exit_Failed;
    }
    // The path is echoed on stdout only after a successful write.
    io.out << a.file << "\n";
    return Exit_Done;
}

int runImport(const TableArgs& a, Streams io) {
    const std::optional<snmp::TrapKind> kind = chosenTable(a, io);
    if (!kind)
        return Exit_Usage;
    std::optional<snmp::TrapEditorLoad> load = loadProject(a.project, io);
    if (!load)
        return Exit_Failed;
    const platform::FileRead file = platform::readRegularFile(a.file, Max_Csv_Bytes);
    if (!file.ok()) {
        io.err << a.file << ": " << file.reason << "\n";
        return Exit_Failed;
    }
    const i18n::StringTable strings; // the built-in English texts
    const snmp::TrapCsvRead read = snmp::readTrapCsv(*kind, file.bytes);
    for (const snmp::CsvProblem& ignored : read.ignoredColumns)
        io.err << "warning: " << a.file << ": " << snmp::csvProblemText(ignored, strings) << "\n";
    for (const snmp::CsvProblem& problem : read.problems)
        io.err << a.file << ": " << snmp::csvProblemText(problem, strings) << "\n";
    // Ignored columns only warn, while any problem fails the import before either table is
    // changed.
    if (!read.ok())
        return Exit_Failed;

    snmp::TrapTable& table = *kind == snmp::TrapKind::Read ? load->read : load->write;
    // first is the index of the first imported row: appending to a table with 10 used rows puts
    // the first CSV row at index 10; when replacing, it is 0.
    const size_t first = a.append ? snmp::usedTrapRows(table) : 0;
    // A returned problem means the rows could not be applied; read.lines is passed along with the
    // rows.
    if (const std::optional<snmp::CsvProblem> noRoom = snmp::applyTrapRows(
            table, read.rows, a.append ? snmp::ImportMode::Append : snmp::ImportMode::Replace, read.lines)) {
        io.err << a.file << ": " << snmp::csvProblemText(*noRoom, strings) << "\n";
        return Exit_Failed;
    }
    // The editor's OK check on the tables as they would be saved; a failing row that came from the
    // file is named by its line too.
    if (const std::optional<snmp::TrapCheckFailure> failure = snmp::Controllo_dati(load->read, load->write)) {
        // Rows count from 1: with first = 10, a failing row 12 gives imported = 1, the second CSV
        // row, found at read.lines[1]. The value is used only after fromFile has checked row > 0
        // and row > first.
        const auto imported = static_cast<size_t>(failure->row) - 1 - first;
        // A failing row is tied to a CSV line only when it lies in the imported range and the
        // failure belongs to the chosen table; otherwise only the message is printed.
        const bool fromFile = failure->row > 0 && static_cast<size_t>(failure->row) > first &&
                              imported < read.lines.size() && isFailureOf(*failure, *kind);
        io.err << a.file << ": ";
        if (fromFile)
            io.err << strings[snmp::Entry_Line] << read.lines[imported] << ": ";
        io.err << snmp::trapCheckMessage(*failure, strings) << "\n";
        return Exit_Failed;
    }
    // This is runImport's only write, so a failed import leaves SNMP_Trap.xml untouched.
    if (const platform::Status saved =
            snmp::saveTrapTables(app::snmpTrapFile(a.project), load->read, load->write);
        !saved.ok()) {
        io.err << saved.error() << "\n";
        return Exit_Failed;
    }
    // The number reported is the CSV's row count, not the table's total.
    io.out << read.rows.size() << " rows imported into the "
           << (*kind == snmp::TrapKind::Read ? "read" : "write") << " table\n";
    return Exit_Done;
}

} // namespace

void setupTable(CLI::App& app, Streams io, int& exitCode) {
    CLI::App* table = app.add_subcommand("table", "Export or import an SNMP access table as a CSV file");
    // Exactly one of export and import must follow table.
    table->require_subcommand(1);

    // export and import each get their own TableArgs.
    auto e = std::make_shared<TableArgs>();
    CLI::App* exp = table->add_subcommand("export", "Write a table of the project as CSV (UTF-8, \",\")");
    exp->add_option("PROJECT_DIR", e->project, "Project folder (holds SNMP_Trap.xml)")->required();
    exp->add_flag("--read", e->read, "The read table");
    exp->add_flag("--write", e->write, "The write table");
    CLI::Option* output = exp->add_option("-o,--output", e->file, "The CSV file to write (default: stdout)");
    // Whether -o was given is read from the option's count, not from the file string.
    exp->callback([e, output, io, &exitCode] { exitCode = runExport(*e, output->count() > 0, io); });

    auto i = std::make_shared<TableArgs>();
    CLI::App* imp = table->add_subcommand(
        "import",
        "Replace a table of the project by the rows of a CSV file (or append them), as the editor does");
    imp->add_option("PROJECT_DIR", i->project, "Project folder (holds SNMP_Trap.xml)")->required();
    imp->add_flag("--read", i->read, "The read table");
    imp->add_flag("--write", i->write, "The write table");
    imp->add_option("FILE", i->file, "The CSV file to read")->required();
    imp->add_flag("--append", i->append, "Add the rows after the table's last used row");
    imp->callback([i, io, &exitCode] { exitCode = runImport(*i, io); });
}

} // namespace uc::cli
