/*
 * Prints the program's string table: the built-in texts, overlaid by a language file when one is
 * given, written out either as a language file again or as a JSON array. runStrings reads the file
 * under a size cap, reports lint findings on stderr when asked, applies the text to the table and
 * writes the result to stdout. A file that cannot be read stops the command with Exit_Failed
 * before anything is printed.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/commands.hpp"
#include "core/i18n/lang_file.hpp"
#include "core/i18n/string_table.hpp"
#include "core/platform/file_read.hpp"
#include "core/platform/json.hpp"

namespace uc::cli {

namespace {

struct StringsOptions {
    std::string langFile;
    bool json = false;
    bool lint = false;
};

// The table as a UTF-8 language file that gives back exactly this table: every text between two
// pilcrows, so that blanks at its ends survive and an empty text stays empty.
void writeLanguageFile(std::ostream& out, const i18n::StringTable& table) {
    // These bytes are written once, before the first entry.
    out << "\xEF\xBB\xBF";
    for (int n = 0; n < i18n::String_Count; ++n)
        out << "STR " << n << " =\xC2\xB6" << table[n] << "\xC2\xB6\r\n";
}

void writeJson(std::ostream& out, const i18n::StringTable& table) {
    out << "[\n";
    for (int n = 0; n < i18n::String_Count; ++n) {
        // Leaving out the comma after the last element keeps the array valid JSON.
        out << "  " << platform::jsonString(table[n]) << (n + 1 < i18n::String_Count ? ",\n" : "\n");
    }
    out << "]\n";
}

int runStrings(const StringsOptions& options, Streams io) {
    i18n::StringTable table;
    // Without LANGFILE the built-in table is printed unchanged.
    if (!options.langFile.empty()) {
        const std::filesystem::path file(options.langFile);
        const platform::FileRead read = platform::readRegularFile(file, i18n::Max_Language_File_Bytes);
        if (read.failure == platform::FileRead::Failure::TooLarge) {
            std::error_code ec;
            // The size is needed only for the message; when it cannot be read, 0 is shown.
            const auto size = std::filesystem::file_size(file, ec);
            io.err << options.langFile << ": the file has " << (ec ? 0 : size)
                   << " bytes, more than 1 MiB (1048576 bytes): the program does not read it at all\n";
            return Exit_Failed;
        }
        if (!read.ok()) {
            // "no such file", "is a FIFO, not a file", ...
            io.err << "Cannot read the language file " << options.langFile
                   << (read.failure == platform::FileRead::Failure::Unreadable ? "" : ": " + read.reason)
                   << "\n";
            return Exit_Failed;
        }
        // Lint findings never change the exit code, and the text is applied either way.
        if (options.lint)
            for (const i18n::LintFinding& f : i18n::lintLanguageFile(read.bytes))
                io.err << options.langFile << ':' << f.line << ": " << f.message << "\n";
        table.applyLanguageText(read.bytes);
    }
    if (options.json)
        writeJson(io.out, table);
    else
        writeLanguageFile(io.out, table);
    return Exit_Done;
}

} // namespace

void setupStrings(CLI::App& app, Streams io, int& exitCode) {
    auto options = std::make_shared<StringsOptions>();
    CLI::App* cmd = app.add_subcommand(
        "strings", "Print the string table (built-in texts, then LANGFILE applied) as a language file");
    cmd->add_option("LANGFILE", options->langFile, "Language file to apply over the built-in texts");
    cmd->add_flag("--json", options->json, "Print a JSON array of the 1900 texts instead");
    cmd->add_flag("--lint", options->lint, "Report doubtful lines of LANGFILE on stderr");
    cmd->callback([options, io, &exitCode] { exitCode = runStrings(*options, io); });
}

} // namespace uc::cli
