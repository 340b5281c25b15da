/*
 * Plays the IO controller's side of the read array. animateReadRecords changes every served read
 * record once per step, and applyPlcFile sets named read records from a text file. Both find
 * records among AgentSetup's served objects, taking only those in the Read table that have a
 * record, and both read and write values through the image record codec.
 */
#include "sim/plc_arrays.hpp"

#include "core/platform/text.hpp"

namespace uc::sim {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so a file with CRLF line ends parses
// like one with LF.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

void animateReadRecords(DataArray& read, const AgentSetup& setup, uint64_t step) {
    for (const ServedObject& served : setup.objects) {
        if (!served.record || served.object.table != generators::MibTable::Read)
            continue;
        const image::AccessRecord& r = *served.record;
        if (image::isIntegerRecord(r)) {
            image::writeRecordBits(read, r, image::readRecordBits(read, r) + 1);
        } else {
            // Odd steps fill the string with 0x55 and even steps with 0xAA; a failed store is
            // ignored.
            const std::string bytes(image::recordStringBytes(r), step % 2 ? '\x55' : '\xAA');
            (void)image::storeRecordOctets(read, r, bytes).ok();
        }
    }
}

platform::Status applyPlcFile(std::string_view text, const AgentSetup& setup, DataArray& read) {
    // All changes go into a copy, and `read` is replaced only after the last line, so an error on
    // any line leaves it as it was.
    DataArray next = read;
    size_t lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline is still read, and line numbers count blank and comment
        // lines too.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // The line is split at the first '=', so a value may itself contain '='.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return where + "not NAME = VALUE";
        const std::string_view name = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        const ServedObject* found = nullptr;
        // Names compare exactly and the loop does not stop early, so if two served read records
        // share a name the last one is used. A name given on two lines is stored twice, and the
        // later value stands.
        for (const ServedObject& served : setup.objects)
            if (served.record && served.object.table == generators::MibTable::Read &&
                served.object.name == name)
                found = &served;
        if (!found)
            return where + "\"" + std::string(name) + "\" is not a read record of the configuration";
        image::RecordInput input;
        if (platform::Status parsed = image::parseRecordInput(*found->record, value, input); !parsed.ok())
            return where + std::string(name) + ": " + parsed.error();
        if (platform::Status stored = image::storeRecordInput(next, *found->record, input); !stored.ok())
            return where + std::string(name) + ": " + stored.error();
    }
    read = next;
    return {};
}

} // namespace uc::sim
