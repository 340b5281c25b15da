/*
 * Implements gsdml and mib, which write a project's GSDML file and SNMP MIB module. gsdml builds
 * its file name from an optional user part and a date (today in local time unless --date gives
 * one) and writes it into the output folder from ParGen.xml. mib writes the module from
 * SNMP_Trap.xml to the named file. Both callbacks check their arguments before touching the
 * project, set exitCode on every path, and print only the written path on out.
 */
#include <CLI/CLI.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "cli/commands.hpp"
#include "core/app/workspace_paths.hpp"
#include "core/generators/gsdml_file_name.hpp"
#include "core/generators/gsdml_writer.hpp"
#include "core/generators/mib_writer.hpp"

namespace uc::cli {

namespace fs = std::filesystem;

namespace {

generators::CalendarDay today() {
    // localtime_r fills the broken-down local time; tm_year counts from 1900 and tm_mon from 0, so
    // both are shifted to calendar numbers.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// YYYYMMDD, a real calendar day.
std::optional<generators::CalendarDay> parseDate(const std::string& text) {
    // Only exactly eight digits pass, so stoi below cannot throw.
    if (text.size() != 8)
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // The digits split 4+2+2 into year, month and day.
    const generators::CalendarDay d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                                    std::stoi(text.substr(6, 2))};
    // year_month_day::ok rejects a month outside 1..12 and a day past the month's length, so day
    // 29 of February passes only in leap years and day 31 of a 30-day month never does.
    const std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(unsigned(d.month)),
                                          std::chrono::day(unsigned(d.day))};
    if (!ymd.ok())
        return std::nullopt;
    return d;
}

bool projectFolderExists(const std::string& projectDir, Streams io) {
    std::error_code ec;
    if (fs::is_directory(projectDir, ec))
        return true;
    io.err << "No project folder " << projectDir << "\n";
    return false;
}

} // namespace

void setupGenerators(CLI::App& app, Streams io, int& exitCode) {
    // The argument structs are local types, held by shared_ptr so the callbacks can still reach
    // them during parsing.
    struct GsdmlArgs {
        std::string project, folder, userPart, date;
    };
    auto g = std::make_shared<GsdmlArgs>();
    CLI::App* gsdml = app.add_subcommand("gsdml", "Write the project's GSDML file under its composed name");
    gsdml->add_option("PROJECT_DIR", g->project, "Project folder (holds ParGen.xml)")->required();
    gsdml->add_option("-o,--output", g->folder, "Folder to write the file into")->required();
    gsdml->add_option("--user-part", g->userPart, "User part of the file name");
    CLI::Option* dateOption =
        gsdml->add_option("--date", g->date, "Date of the file name as YYYYMMDD (default: today)");
    gsdml->callback([g, dateOption, io, &exitCode] {
        // Today is used whenever --date is absent.
        generators::CalendarDay day = today();
        if (dateOption->count() > 0) { // an empty --date is no date either
            const auto parsed = parseDate(g->date);
            if (!parsed) {
                io.err << "--date: " << g->date << " is not a date written as YYYYMMDD\n";
                // A bad date is a usage error, while later refusals are Exit_Failed.
                exitCode = Exit_Usage;
                return;
            }
            day = *parsed;
        }
        // The user part is checked before the project folder, so a refused user part is reported
        // even when the folder is wrong too.
        if (!generators::isSafeGsdmlUserPart(g->userPart)) {
            io.err << "--user-part: " << i18n::StringTable()[generators::Entry_User_Part_Refused] << "\n";
            exitCode = Exit_Failed;
            return;
        }
        if (!projectFolderExists(g->project, io)) {
            exitCode = Exit_Failed;
            return;
        }
        // The file name is composed from the user part and the day and joined onto the output
        // folder.
        const fs::path target = fs::path(g->folder) / generators::composeGsdmlFileName(g->userPart, day);
        if (const platform::Status written = generators::writeGsdmlFile(app::parGenFile(g->project), target);
            !written.ok()) {
            io.err << i18n::StringTable()[generators::Entry_Gsdml_Not_Written] << written.error() << "\n";
            exitCode = Exit_Failed;
            return;
        }
        io.out << target.string() << "\n";
        exitCode = Exit_Done;
    });

    struct MibArgs {
        std::string project, file;
    };
    auto m = std::make_shared<MibArgs>();
    CLI::App* mib = app.add_subcommand("mib", "Write the project's SNMP MIB module");
    mib->add_option("PROJECT_DIR", m->project, "Project folder (holds SNMP_Trap.xml)")->required();
    mib->add_option("-o,--output", m->file, "The MIB file to write")->required();
    mib->callback([m, io, &exitCode] {
        if (!projectFolderExists(m->project, io)) {
            exitCode = Exit_Failed;
            return;
        }
        const generators::MibWriteResult result =
            generators::writeMibFile(app::snmpTrapFile(m->project), m->file);
        // As compile does: a table cut at 256 enabled rows is noted.
        for (const auto& [section, enabled] : {std::pair{"SNMP_Trap_Read", result.readEnabled},
                                               std::pair{"SNMP_Trap_Write", result.writeEnabled}})
            if (enabled > snmp::Max_Table_Rows)
                io.err << "warning: SNMP_Trap.xml: " << section << " holds " << enabled
                       << " enabled rows; only the first " << snmp::Max_Table_Rows
                       << " are in the MIB module\n";
        // Cut-table warnings are printed before any refusal or error, and on their own they do not
        // change the exit code.
        if (result.refusal) {
            io.err << generators::mibRefusalText(*result.refusal, i18n::StringTable()) << "\n";
            exitCode = Exit_Failed;
            return;
        }
        if (result.error) {
            io.err << i18n::StringTable()[generators::Entry_Mib_Not_Written] << *result.error << "\n";
            exitCode = Exit_Failed;
            return;
        }
        io.out << m->file << "\n";
        exitCode = Exit_Done;
    });
}

} // namespace uc::cli
