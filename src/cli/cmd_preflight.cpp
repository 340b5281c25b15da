/*
 * Provides two read-only subcommands over a project folder loaded by loadProject. lint prints each
 * finding of lintDocuments as a text line or a JSON array, and fails when any finding is an error.
 * map prints dataMap's read and write tables (rows, overlaps and free ranges) and fails only on
 * three row-placement rules from the same lint pass. Both share one Options shape wired by a
 * lambda in setupPreflight, and every text taken from a document passes through oneLine or JSON
 * escaping before it is printed.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "core/i18n/string_table.hpp"
#include "core/platform/json.hpp"
#include "core/platform/text.hpp"
#include "core/preflight/data_area.hpp"
#include "core/preflight/lint.hpp"

// lint PROJECT_DIR: the pre-flight findings of a project; map PROJECT_DIR: where the access rows
// sit in the two data arrays.
namespace uc::cli {

namespace {

using namespace uc::preflight;

// Empty text becomes the JSON literal null rather than "", so an absent table or field name
// differs from a present one.
std::string jsonOrNull(std::string_view text) {
    return text.empty() ? "null" : platform::jsonString(text);
}

// A document's text on one output line: every control character (C0, DEL, C1) becomes a blank, so
// that a description or an address holding a line break cannot forge a line.
std::string oneLine(std::string_view text) {
    std::string out;
    for (const char32_t cp : platform::toCodePoints(text))
        platform::appendUtf8(out, cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ? U' ' : cp);
    return out;
}

void printFindings(const std::vector<Finding>& findings, bool json, std::ostream& out) {
    // A default-constructed table holds the texts that findingText draws the messages from.
    const i18n::StringTable strings; // the built-in English texts
    if (!json) {
        for (const Finding& f : findings)
            out << severityName(f.severity()) << " " << f.code() << " " << findingPlace(f) << ": "
                << oneLine(findingText(f, strings)) << "\n";
        return;
    }
    out << "[";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        // Every object starts on its own line, and a comma precedes every object except the first;
        // a row of 0 or less prints as null.
        out << (i ? "," : "") << "\n  {\"severity\":" << platform::jsonString(severityName(f.severity()))
            << ",\"rule\":" << platform::jsonString(f.code())
            << ",\"document\":" << platform::jsonString(documentName(f.document))
            << ",\"table\":" << jsonOrNull(tableName(f.table))
            << ",\"row\":" << (f.row > 0 ? std::to_string(f.row) : "null")
            << ",\"field\":" << jsonOrNull(f.field)
            << ",\"text\":" << platform::jsonString(findingText(f, strings)) << "}";
    }
    // An empty list prints "[]" on one line; otherwise the closing bracket gets a line of its own.
    out << (findings.empty() ? "]\n" : "\n]\n");
}

int runLint(const std::string& projectDir, bool json, Streams io) {
    const ProjectLoad load = loadProject(projectDir);
    if (load.error) {
        io.err << *load.error << "\n";
        return Exit_Failed;
    }
    const std::vector<Finding> findings = lintDocuments(load.parGen, load.trap);
    printFindings(findings, json, io.out);
    // All findings are printed whatever their severity; only an error makes the exit code
    // Exit_Failed.
    return hasErrors(findings) ? Exit_Failed : Exit_Done;
}

void printTableText(const char* name, const TableMap& map, std::ostream& out) {
    for (const MapRow& r : map.rows) {
        // The row number comes first, then its bit range, or "-" for a row without one.
        out << name << " " << r.row << " " << (r.bits ? rangeName(*r.bits) : "-");
        if (!r.description.empty())
            out << " " << oneLine(r.description);
        out << "\n";
    }
    // Overlap and free lines follow the rows, each starting with its own first word so a reader
    // can filter by it.
    for (const MapOverlap& o : map.overlaps)
        out << "overlap " << name << " " << o.rowA << " " << o.rowB << " " << rangeName(o.bits) << "\n";
    for (const BitRange& f : map.free)
        out << "free " << name << " " << rangeName(f) << "\n";
}

// Returns two JSON members without braces, for the caller to splice into an object; a missing
// range gives null for both.
std::string rangeJson(const std::optional<BitRange>& bits) {
    if (!bits)
        return "\"from\":null,\"to\":null";
    return "\"from\":\"" + bitName(bits->first) + "\",\"to\":\"" + bitName(bits->last) + "\"";
}

void printTableJson(const TableMap& map, std::ostream& out) {
    // areaBytes is optional and prints as null when the map has no area size.
    out << "{\"areaBytes\":" << (map.areaBytes ? std::to_string(*map.areaBytes) : "null")
        << ",\n    \"rows\":[";
    for (size_t i = 0; i < map.rows.size(); ++i) {
        const MapRow& r = map.rows[i];
        out << (i ? "," : "") << "\n      {\"row\":" << r.row
            << ",\"description\":" << platform::jsonString(r.description) << "," << rangeJson(r.bits) << "}";
    }
    out << "],\n    \"overlaps\":[";
    for (size_t i = 0; i < map.overlaps.size(); ++i) {
        const MapOverlap& o = map.overlaps[i];
        out << (i ? "," : "") << "\n      {\"rows\":[" << o.rowA << "," << o.rowB << "]," << rangeJson(o.bits)
            << "}";
    }
    out << "],\n    \"free\":[";
    for (size_t i = 0; i < map.free.size(); ++i)
        out << (i ? "," : "") << "\n      {" << rangeJson(map.free[i]) << "}";
    out << "]}";
}

// The errors the map shows: bits two write rows share, bits beyond the array or the area.
bool mapHasErrors(const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        if (f.id == RuleId::RowOverlapWrite || f.id == RuleId::RowOutsideArray ||
            f.id == RuleId::RowOutsideArea)
            return true;
    return false;
}

int runMap(const std::string& projectDir, bool json, Streams io) {
    const ProjectLoad load = loadProject(projectDir);
    if (load.error) {
        io.err << *load.error << "\n";
        return Exit_Failed;
    }
    const DataMap map = dataMap(load.parGen, load.trap);
    if (json) {
        io.out << "{\"read\":";
        printTableJson(map.read, io.out);
        io.out << ",\n \"write\":";
        printTableJson(map.write, io.out);
        io.out << "}\n";
    } else {
        printTableText("read", map.read, io.out);
        printTableText("write", map.write, io.out);
    }
    // The map is printed in every case; the exit code comes from a second lint pass that counts
    // only the rules mapHasErrors names.
    return mapHasErrors(lintDocuments(load.parGen, load.trap)) ? Exit_Failed : Exit_Done;
}

} // namespace

void setupPreflight(CLI::App& app, Streams io, int& exitCode) {
    struct Options {
        std::string projectDir;
        bool json = false;
    };
    // Registers one subcommand with its own Options; run is a plain function pointer, so lint and
    // map share the same options and callback shape.
    const auto add = [&](const char* name, const char* help, int (*run)(const std::string&, bool, Streams)) {
        auto o = std::make_shared<Options>();
        CLI::App* cmd = app.add_subcommand(name, help);
        cmd->add_option("PROJECT_DIR", o->projectDir,
                        "The project folder (holding ParGen.xml and SNMP_Trap.xml)")
            ->required();
        cmd->add_flag("--json", o->json, "Print JSON");
        // The callback copies the shared_ptr, so the options live as long as the subcommand.
        cmd->callback([o, io, run, &exitCode] { exitCode = run(o->projectDir, o->json, io); });
    };
    add("lint", "Report what the converter or its peers would refuse on site (pre-flight check)", runLint);
    add("map", "Print where the access rows sit in the two data arrays", runMap);
}

} // namespace uc::cli
