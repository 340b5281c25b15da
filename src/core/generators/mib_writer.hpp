#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/string_table.hpp"
#include "core/snmp/snmp_trap_document.hpp"

// The MIB module: a fixed module identity and object tree under the maker's enterprise arc, one
// object per enabled row of each table and one notification per enabled read row.
namespace uc::generators {

// String-table entries of the generator's messages.
inline constexpr int Entry_Mib_Overwrite = 1103; // the question before a file is replaced
inline constexpr int Entry_Mib_Refused_Read = 1150;
inline constexpr int Entry_Mib_Refused_Write = 1151;
inline constexpr int Entry_Mib_Not_A_Descriptor = 1152;
inline constexpr int Entry_Mib_Repeated = 1153;
inline constexpr int Entry_Mib_Used_Name = 1154;
inline constexpr int Entry_Mib_Not_Written = 1157;
inline constexpr int Entry_Mib_Keyword = 1158;

enum class MibTable { Read, Write };

struct MibRow {
    std::string description; // empty when the attribute is missing
    bool isInt = false;      // Type, in upper case, is "INT"
    size_t tableRow = 0;     // 1-based row of the table in the document
};

struct MibRows {
    std::vector<MibRow> read; // enabled rows, in table order, at most 256
    std::vector<MibRow> write;
};

// The enabled rows (Enable in upper case is "Y"; a missing Enable is not enabled) of both tables.
// Beyond 256 enabled rows in a table, the first 256 are taken, as the image holds them.
MibRows mibRowsFrom(const snmp::TrapDocument& doc);

// The object's descriptor: the description, or bufferinvalN / bufferoutvalN when it is empty.
std::string mibDescriptor(MibTable table, const MibRow& row, size_t n);

enum class MibRefusalReason {
    NotADescriptor, // not a lowercase letter followed by letters and digits (at most 64)
    Repeated,       // the same description as an earlier enabled row of either table
    AlreadyUsed,    // a descriptor the module defines itself or imports
    Keyword,        // a reserved word of the MIB language (isMibKeyword)
};

struct MibRefusal {
    MibTable table = MibTable::Read;
    size_t tableRow = 0;
    MibRefusalReason reason = MibRefusalReason::NotADescriptor;
};

// A reserved word of SMIv2 or ASN.1, or a value word the MIB language gives a meaning of its own
// (`current`, `deprecated`, `obsolete`, `mandatory`, `optional`, `read-only`, ...). Compared with
// letter case, as MIB parsers do: net-snmp refuses a module that uses `current` as a descriptor.
bool isMibKeyword(std::string_view word);

// The first enabled row whose description would break the module, read table first.
std::optional<MibRefusal> checkMibRows(const MibRows& rows);

// The refusal as shown to the user: the table and its row number, then what is wrong with the row.
std::string mibRefusalText(const MibRefusal& refusal, const i18n::StringTable& strings);

// The lines of the module, without line ends. The rows must have passed checkMibRows.
std::vector<std::string> mibLines(const MibRows& rows);

// The file's bytes: every line ended by CR LF, no byte-order mark, 7-bit ASCII.
std::string mibBytes(const MibRows& rows);

struct MibWriteResult {
    std::optional<MibRefusal> refusal; // a row that would break the module; nothing written
    std::optional<std::string> error;  // malformed SNMP_Trap.xml or failed write; nothing written
    // The enabled rows of each table of the document; beyond 256 only the first 256 are in the module.
    size_t readEnabled = 0;
    size_t writeEnabled = 0;
    bool ok() const { return !refusal && !error; }
};

// Reads SNMP_Trap.xml (a missing file gives no rows), checks the rows and writes the module
// atomically.
MibWriteResult writeMibFile(const std::filesystem::path& trapFile, const std::filesystem::path& target);

} // namespace uc::generators
