/*
 * Turns the enabled rows of the SNMP trap document's read and write tables into the text of an
 * SMIv2 module. writeMibFile loads the document, mibRowsFrom keeps the enabled rows, and
 * checkMibRows refuses the first description that would break the module; only after that do
 * mibLines and mibBytes build the text that is written. mibDescriptor names each row's object in
 * the check, in the object lines and in the notification lines alike, so the names the check
 * vetted are the ones written.
 */
#include "core/generators/mib_writer.hpp"

#include <set>

#include "core/app/constants.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"

namespace uc::generators {

namespace {

// The limit isDescriptor applies: a 65-character description is refused as NotADescriptor.
constexpr size_t Max_Descriptor_Length = 64;

// Descriptors the module defines or imports whatever the rows hold.
constexpr const char* Fixed_Descriptors[] = {
    "enterprises",   "identity",      "korvan",        "gateway",       "application",   "data",
    "hellostring",   "countin",       "countout",      "bufferin",      "bufferinval",   "bufferout",
    "bufferoutval",  "traps",         "trapsval",      "bufferinblk1",  "bufferinblk2",  "bufferinblk3",
    "bufferinblk4",  "bufferinblk5",  "bufferinblk6",  "bufferinblk7",  "bufferinblk8",  "bufferoutblk1",
    "bufferoutblk2", "bufferoutblk3", "bufferoutblk4", "bufferoutblk5", "bufferoutblk6", "bufferoutblk7",
    "bufferoutblk8",
};

// The reserved words of SMIv2 and of ASN.1, and the value words of SMIv1 and SMIv2 clauses.
// clang-format off
constexpr std::string_view Mib_Keywords[] = {
    // SMIv2 reserved keywords
    "ABSENT", "ACCESS", "AGENT-CAPABILITIES", "ANY", "APPLICATION", "AUGMENTS", "BEGIN", "BIT", "BITS",
    "BOOLEAN", "BY", "CHOICE", "COMPONENT", "COMPONENTS", "CONTACT-INFO", "CREATION-REQUIRES", "Counter32",
    "Counter64", "DEFAULT", "DEFINED", "DEFINITIONS", "DEFVAL", "DESCRIPTION", "DISPLAY-HINT", "END",
    "ENUMERATED", "ENTERPRISE", "EXPLICIT", "EXPORTS", "EXTERNAL", "FALSE", "FROM", "GROUP", "Gauge32",
    "IDENTIFIER", "IMPLICIT", "IMPLIED", "IMPORTS", "INCLUDES", "INDEX", "INTEGER", "Integer32", "IpAddress",
    "LAST-UPDATED", "MANDATORY-GROUPS", "MAX", "MAX-ACCESS", "MIN", "MIN-ACCESS", "MINUS-INFINITY", "MODULE",
    "MODULE-COMPLIANCE", "MODULE-IDENTITY", "NOTIFICATION-GROUP", "NOTIFICATION-TYPE", "NOTIFICATIONS",
    "NULL", "OBJECT", "OBJECT-GROUP", "OBJECT-IDENTITY", "OBJECT-TYPE", "OBJECTS", "OCTET", "OF", "OPTIONAL",
    "ORGANIZATION", "Opaque", "PLUS-INFINITY", "PRESENT", "PRIVATE", "PRODUCT-RELEASE", "REAL", "REFERENCE",
    "REVISION", "SEQUENCE", "SET", "SIZE", "STATUS", "STRING", "SUPPORTS", "SYNTAX", "TAGS",
    "TEXTUAL-CONVENTION", "TRAP-TYPE", "TRUE", "TimeTicks", "UNITS", "UNIVERSAL", "Unsigned32", "VARIABLES",
    "VARIATION", "WITH", "WRITE-SYNTAX",
    // SMIv1 words
    "Counter", "Gauge", "NetworkAddress",
    // ASN.1 reserved words not listed above
    "ABSTRACT-SYNTAX", "ALL", "AUTOMATIC", "BMPString", "CHARACTER", "CLASS", "CONSTRAINED", "CONTAINING",
    "DATE", "DATE-TIME", "DURATION", "EMBEDDED", "ENCODED", "ENCODING-CONTROL", "EXCEPT", "EXTENSIBILITY",
    "GeneralString", "GeneralizedTime", "GraphicString", "IA5String", "INSTANCE", "INSTRUCTIONS",
    "INTERSECTION", "ISO646String", "NOT-A-NUMBER", "NumericString", "OID-IRI", "ObjectDescriptor",
    "PATTERN", "PDV", "PrintableString", "RELATIVE-OID", "RELATIVE-OID-IRI", "SETTINGS", "T61String", "TIME",
    "TIME-OF-DAY", "TYPE-IDENTIFIER", "TeletexString", "UNION", "UNIQUE", "UTCTime", "UTF8String",
    "UniversalString", "VideotexString", "VisibleString",
    // Values of the STATUS and ACCESS clauses
    "current", "deprecated", "obsolete", "mandatory", "optional", "read-only", "read-write", "read-create",
    "write-only", "not-accessible", "accessible-for-notify", "not-implemented",
};
// clang-format on

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isAlnum(char c) {
    return isLower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// ASCII ranges are compared directly, so the test does not depend on the locale: "temp1" passes,
// while "Temp1", "1temp" and "temp-1" fail.
bool isDescriptor(const std::string& text) {
    if (text.empty() || text.size() > Max_Descriptor_Length || !isLower(text.front()))
        return false;
    for (const char c : text)
        if (!isAlnum(c))
            return false;
    return true;
}

// Column: ReadColumn or WriteColumn, the table's columns.
template <typename Column> bool isEnabled(const snmp::TrapRowAttrs& row) {
    // find gives null when the row has no Enable attribute, and such a row counts as not enabled.
    const std::string* enable = row.find(Column::Enable);
    return enable && platform::isYes(*enable);
}

// Counts every enabled row with no upper limit, unlike enabledRows, so writeMibFile can tell how
// many rows fell beyond snmp::Max_Table_Rows.
template <typename Column> size_t enabledRowCount(const std::vector<snmp::TrapRowAttrs>& table) {
    size_t count = 0;
    for (const snmp::TrapRowAttrs& row : table)
        count += isEnabled<Column>(row) ? 1 : 0;
    return count;
}

template <typename Column> std::vector<MibRow> enabledRows(const std::vector<snmp::TrapRowAttrs>& table) {
    std::vector<MibRow> rows;
    // Stops once snmp::Max_Table_Rows rows are kept; enabled rows after that are left out of the
    // module.
    for (size_t i = 0; i < table.size() && rows.size() < snmp::Max_Table_Rows; ++i) {
        if (!isEnabled<Column>(table[i]))
            continue;
        MibRow row;
        row.description = table[i].get(Column::Description).value_or("");
        row.isInt = snmp::isIntType(table[i].get(Column::Type).value_or(""));
        // tableRow is the row's place in the whole table, disabled rows included, and it feeds the
        // refusal message; the object number n is the row's place among enabled rows only. With
        // row 1 disabled and row 2 enabled, tableRow is 2 and the default descriptor is
        // bufferinval1.
        row.tableRow = i + 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds one OBJECT-TYPE on a single line: objectLine("countin", true, "read-only", "", "data", 2)
// gives countin OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "" ::=
// { data 2 }.
std::string objectLine(const std::string& descriptor, bool isInt, const char* access,
                       const std::string& description, const std::string& parent, size_t n) {
    return descriptor + " OBJECT-TYPE SYNTAX " + (isInt ? "INTEGER" : "OCTET STRING") + " MAX-ACCESS " +
           access + " STATUS current DESCRIPTION \"" + description + "\" ::= { " + parent + " " +
           std::to_string(n) + " }";
}

void putBranch(std::vector<std::string>& lines, const char* name, int number, const char* access,
               MibTable table, const std::vector<MibRow>& rows) {
    const std::string branch = name;
    // The branch node sits at data.number; its eight block objects are always OCTET STRING and
    // numbered 1 to 8, the same eight that mibObjects lists through Mib_Blocks.
    lines.push_back(branch + " OBJECT IDENTIFIER ::= { data " + std::to_string(number) + " }");
    for (size_t k = 1; k <= 8; ++k)
        lines.push_back(objectLine(branch + "blk" + std::to_string(k), false, access,
                                   "data block n." + std::to_string(k), branch, k));
    // The row objects hang under branch 9 (bufferinval or bufferoutval), numbered from 1 in the
    // order of the enabled rows.
    lines.push_back(" " + branch + "val OBJECT IDENTIFIER ::= { " + branch + " 9 }");
    for (size_t n = 1; n <= rows.size(); ++n) {
        const MibRow& row = rows[n - 1];
        lines.push_back(
            objectLine(mibDescriptor(table, row, n), row.isInt, access, row.description, branch + "val", n));
    }
}

} // namespace

// A linear search with exact comparison, so letter case counts.
bool isMibKeyword(std::string_view word) {
    for (const std::string_view keyword : Mib_Keywords)
        if (keyword == word)
            return true;
    return false;
}

MibRows mibRowsFrom(const snmp::TrapDocument& doc) {
    return {enabledRows<snmp::ReadColumn>(doc.read), enabledRows<snmp::WriteColumn>(doc.write)};
}

std::string mibDescriptor(MibTable table, const MibRow& row, size_t n) {
    if (!row.description.empty())
        return row.description;
    return (table == MibTable::Read ? "bufferinval" : "bufferoutval") + std::to_string(n);
}

std::optional<MibRefusal> checkMibRows(const MibRows& rows) {
    // Every descriptor the module holds besides the rows' own descriptions.
    std::set<std::string, std::less<>> used(std::begin(Fixed_Descriptors), std::end(Fixed_Descriptors));
    // Collects the names the module defines for these rows: trapvalN for every read row, and
    // bufferinvalN or bufferoutvalN for each row without a description, since such a row takes the
    // default descriptor.
    for (size_t n = 1; n <= rows.read.size(); ++n) {
        used.insert("trapval" + std::to_string(n));
        if (rows.read[n - 1].description.empty())
            used.insert(mibDescriptor(MibTable::Read, rows.read[n - 1], n));
    }
    for (size_t n = 1; n <= rows.write.size(); ++n)
        if (rows.write[n - 1].description.empty())
            used.insert(mibDescriptor(MibTable::Write, rows.write[n - 1], n));

    // seen is shared by both tables, so a write row that has the same description as a read row is
    // refused as Repeated on the write row.
    std::set<std::string, std::less<>> seen;
    const auto check = [&](MibTable table, const std::vector<MibRow>& list) -> std::optional<MibRefusal> {
        for (const MibRow& row : list) {
            if (row.description.empty())
                continue;
            std::optional<MibRefusalReason> reason;
            // The order of the tests picks the reason. A keyword with a hyphen or upper case, such
            // as "read-only", already fails as NotADescriptor, so Keyword arises only for words
            // like "current" or "optional". A read row described "bufferinval2", while enabled
            // read row 2 has no description, is refused as AlreadyUsed.
            if (!isDescriptor(row.description))
                reason = MibRefusalReason::NotADescriptor;
            else if (isMibKeyword(row.description))
                reason = MibRefusalReason::Keyword;
            else if (!seen.insert(row.description).second)
                reason = MibRefusalReason::Repeated;
            else if (used.count(row.description))
                reason = MibRefusalReason::AlreadyUsed;
            if (reason)
                return MibRefusal{table, row.tableRow, *reason};
        }
        return std::nullopt;
    };
    // The read table is checked in full before the write table, and only the first refusal is
    // returned.
    if (auto refusal = check(MibTable::Read, rows.read))
        return refusal;
    return check(MibTable::Write, rows.write);
}

std::string mibRefusalText(const MibRefusal& refusal, const i18n::StringTable& strings) {
    // AlreadyUsed is the fall-through case of the chain.
    const int reasonEntry = refusal.reason == MibRefusalReason::NotADescriptor ? Entry_Mib_Not_A_Descriptor
                            : refusal.reason == MibRefusalReason::Repeated     ? Entry_Mib_Repeated
                            : refusal.reason == MibRefusalReason::Keyword      ? Entry_Mib_Keyword
                                                                               : Entry_Mib_Used_Name;
    // With the texts of added_texts.hpp, a refusal of read row 3 as Repeated reads "The MIB module
    // was not written: read table, row 3: the description repeats that of another enabled row".
    return strings[refusal.table == MibTable::Read ? Entry_Mib_Refused_Read : Entry_Mib_Refused_Write] +
           std::to_string(refusal.tableRow) + strings[reasonEntry];
}

std::vector<std::string> mibLines(const MibRows& rows) {
    std::vector<std::string> lines = {
        "GATEWAY DEFINITIONS ::= BEGIN",
        "IMPORTS",
        "    MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE",
        "    FROM SNMPv2-SMI",
        "    DisplayString, TimeStamp",
        "    FROM SNMPv2-TC",
        "    enterprises",
        "    FROM RFC1155-SMI;",
        "",
        "identity MODULE-IDENTITY",
        "    LAST-UPDATED \"201701310000Z\"",
        std::string("    ORGANIZATION \"") + app::Maker_Name + "\"",
        "    CONTACT-INFO",
    };
    // One quoted text over four lines: the opening quote starts the first, the closing one ends the last.
    const size_t contactCount = std::size(app::Maker_Contact_Lines);
    // The opening quote goes on the first contact line and the closing quote on the last; with a
    // single contact line, both land on it.
    for (size_t i = 0; i < contactCount; ++i)
        lines.push_back((i == 0 ? "\"" : "") + std::string(app::Maker_Contact_Lines[i]) +
                        (i + 1 == contactCount ? "\"" : ""));
    for (const char* line :
         {"    DESCRIPTION", "    \"MIB objects for agent module \"", "    REVISION \"201701310000Z\"",
          "    DESCRIPTION", "    \"Corrected notification \"", "    REVISION \"200202060000Z\"",
          "    DESCRIPTION", "    \"First draft\"", "    ::= { korvan 2 }"})
        lines.push_back(line);

    // korvan is enterprises.Maker_Enterprise_Number, and gateway, application and data each add
    // arc 1. That gives the enterprise OID followed by 1.1.1, which is what mibDataOid returns;
    // identity at korvan 2 matches mibIdentityOid.
    lines.push_back("korvan OBJECT IDENTIFIER ::= { enterprises " +
                    std::to_string(app::Maker_Enterprise_Number) + " }");
    lines.push_back("gateway OBJECT IDENTIFIER ::= { korvan 1 }");
    lines.push_back("application OBJECT IDENTIFIER ::= { gateway 1 }");
    lines.push_back("data OBJECT IDENTIFIER ::= { application 1 }");
    // The three fixed objects sit at data 1 to 3; only countout is read-write.
    lines.push_back(objectLine("hellostring", false, "read-only", "", "data", 1));
    lines.push_back(objectLine("countin", true, "read-only", "", "data", 2));
    lines.push_back(objectLine("countout", true, "read-write", "", "data", 3));
    // bufferin at data 4 is read-only and bufferout at data 5 is read-write, so every read-table
    // object is read-only and every write-table object is read-write.
    putBranch(lines, "bufferin", 4, "read-only", MibTable::Read, rows.read);
    putBranch(lines, "bufferout", 5, "read-write", MibTable::Write, rows.write);
    lines.push_back("traps OBJECT IDENTIFIER ::= { application 2 }");
    lines.push_back(" trapsval OBJECT IDENTIFIER ::= { traps 1 }");
    // One notification per enabled read row, at trapsval n, carrying that row's object; write rows
    // get none. With traps at application 2 and trapsval at traps 1, this matches mibTrapOid(n).
    for (size_t n = 1; n <= rows.read.size(); ++n) {
        const MibRow& row = rows.read[n - 1];
        lines.push_back("trapval" + std::to_string(n) + " NOTIFICATION-TYPE OBJECTS { " +
                        mibDescriptor(MibTable::Read, row, n) + " } STATUS current DESCRIPTION \"" +
                        row.description + "\" ::= { trapsval " + std::to_string(n) + " }");
    }
    lines.push_back("END");
    return lines;
}

std::string mibBytes(const MibRows& rows) {
    std::string bytes;
    for (const std::string& line : mibLines(rows)) {
        bytes += line;
        // CR LF follows every line, the last one included.
        bytes += "\r\n";
    }
    return bytes;
}

MibWriteResult writeMibFile(const std::filesystem::path& trapFile, const std::filesystem::path& target) {
    MibWriteResult result;
    const snmp::TrapLoad load = snmp::loadSnmpTrap(trapFile);
    // A load error returns before any row is counted, so both counts stay at 0.
    if (load.error) {
        result.error = *load.error;
        return result;
    }
    const MibRows rows = mibRowsFrom(load.doc);
    // The counts are filled before the check, so the caller has them even when a row is refused.
    result.readEnabled = enabledRowCount<snmp::ReadColumn>(load.doc.read);
    result.writeEnabled = enabledRowCount<snmp::WriteColumn>(load.doc.write);
    // A refused row returns before the write, so target is left as it was.
    result.refusal = checkMibRows(rows);
    if (result.refusal)
        return result;
    // A failed write is reported through the write's error text; refusal stays empty in that case.
    if (const platform::Status written = platform::writeFileAtomic(target, mibBytes(rows)); !written.ok())
        result.error = written.error();
    return result;
}

} // namespace uc::generators
