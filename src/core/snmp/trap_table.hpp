#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/platform/atomic_file.hpp"
#include "core/snmp/snmp_trap_document.hpp"
#include "core/snmp/trap_columns.hpp"

// The SNMP access table as the editor holds it: two tables of 256 rows whose cells are the
// editor's columns 1 to the last, in column order (hidden columns included). The columns' facts are
// in trap_columns.hpp.
namespace uc::snmp {

// The cell count of a row of the table.
size_t trapCellCount(TrapKind kind);
bool isTrapCheckBoxCell(TrapKind kind, size_t cell);
bool isTrapHiddenCell(TrapKind kind, size_t cell);

using TrapRow = std::vector<std::string>;

struct TrapTable {
    TrapKind kind = TrapKind::Read;
    std::vector<TrapRow> rows; // Max_Table_Rows rows of trapCellCount(kind) cells
    // Column N of each row: its position among the enabled rows at the last renumbering, 0 for none.
    std::vector<int> numbers;

    const std::string& cell(int row, size_t c) const { return rows[static_cast<size_t>(row - 1)][c]; }
    std::string& cell(int row, size_t c) { return rows[static_cast<size_t>(row - 1)][c]; }
    // A cell by its column; the column must be one of this table's kind.
    const std::string& cell(int row, ReadColumn c) const { return cell(row, cellOf(c)); }
    std::string& cell(int row, ReadColumn c) { return cell(row, cellOf(c)); }
    const std::string& cell(int row, WriteColumn c) const { return cell(row, cellOf(c)); }
    std::string& cell(int row, WriteColumn c) { return cell(row, cellOf(c)); }
};

// A table as a new window shows it: every row enabled ("Y") and otherwise empty, numbered 1 to 256.
TrapTable blankTrapTable(TrapKind kind);

// Index_Row_Build: a row whose Enable is "Y" (any case) gets the next number, any other row none.
void Index_Row_Build(TrapTable& table);

struct TrapEditorLoad {
    TrapTable read = blankTrapTable(TrapKind::Read);
    TrapTable write = blankTrapTable(TrapKind::Write);
    // A malformed document: the tables stay blank and this names the file and the fault.
    std::optional<std::string> error;
    // The section held more than 256 rows; only the first 256 were taken.
    bool readCut = false;
    bool writeCut = false;
};

// Fills the tables from raw rows: row n of a section becomes row n, attributes missing from the
// row take their column's missingDefault. Both tables are renumbered.
TrapEditorLoad trapTablesFromDocument(const TrapDocument& doc);
// Loads SNMP_Trap.xml as the editor opens it. A missing file gives blank tables.
TrapEditorLoad loadTrapTables(const std::filesystem::path& path);

// The document for the two tables. Each table is written up to its first row whose community name
// is blank after trimming; every written row carries all its attributes untrimmed. The tables must
// have passed checkTrapTablesText.
std::string trapTablesToXml(const TrapTable& read, const TrapTable& write);
// A cell of a row to be written that the document could not give back unchanged (see
// checkXmlText), named by table, row and attribute; or nothing.
platform::Status checkTrapTablesText(const TrapTable& read, const TrapTable& write);
// Writes the document atomically; a cell that checkTrapTablesText names is refused and nothing is
// written. One that could not be read is first kept as SNMP_Trap.xml.bad when `keep` says so
// (failing that, it is not replaced). The error message, or nothing on success.
platform::Status saveTrapTables(const std::filesystem::path& path, const TrapTable& read,
                                const TrapTable& write, platform::KeepOld keep = platform::KeepOld::No);

} // namespace uc::snmp
