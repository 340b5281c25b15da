#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/string_table.hpp"
#include "core/snmp/trap_table.hpp"

// The access tables as delimited text: CSV files for spreadsheets (import and export) and the
// tab-separated text spreadsheets put on the clipboard. Every value goes through the limits a
// typed value meets (fitTrapCell); nothing is taken from a text that has a problem.
namespace uc::snmp {

// The byte positions the editor offers: 0 to this less one.
inline constexpr int Default_Position_Count = 1024;

// How a value fits a cell of the editor.
enum class CellFit {
    Fits,
    NotYesNo,         // a check box takes Y or N
    NotListItem,      // a list column takes one of its items
    NotPosition,      // a byte position of the data area
    TooLong,          // more characters than the column takes
    ControlCharacter, // a line break, a tab or another control character
};

// Puts `text` through the limits of a cell, as typing into it does: a check box takes Y or N in any
// case; a list column one of its items compared ignoring case, or nothing; the position column a
// whole number from 0 to positionCount less one, or nothing; every other column any text up to its
// length limit (in characters). Blanks around a check box, list item or position are ignored; the
// text of any other column is kept as it is. No cell takes a control character. On Fits `text`
// is the value as the cell stores it ("y" becomes "Y", "string" becomes "String", " 007" "7").
CellFit fitTrapCell(TrapKind kind, size_t cell, std::string& text,
                    int positionCount = Default_Position_Count);
// The string-table entry that describes a misfit, and what follows it (the limit, the list...).
int cellFitEntry(CellFit fit);
std::string cellFitDetail(TrapKind kind, size_t cell, CellFit fit,
                          int positionCount = Default_Position_Count);

// One record of delimited text and the file line it starts on (from 1).
struct DelimitedRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// A problem with a text, where it is: the file line (from 1) and the column (from 1; 0 when it
// concerns the whole line), the column's header when known, the string-table entry saying what is
// wrong and what follows the entry's text (the value, the limit).
struct CsvProblem {
    int line = 0;
    int column = 0;
    std::string columnName;
    int entry = 0;
    std::string detail;
    bool operator==(const CsvProblem&) const = default;
};

struct DelimitedParse {
    std::vector<DelimitedRecord> records;
    std::optional<CsvProblem> error; // the records are empty then
};

// RFC 4180 records: fields separated by `separator`, records by CR LF, LF or CR; a field that
// starts with a quote runs to the next lone quote, holding separators, line breaks and doubled
// quotes. A lone quote inside an unquoted field, text after a closing quote or a quoted field
// that is never closed is a problem. A line break at the very end ends the last record.
DelimitedParse parseDelimited(std::string_view text, char separator);

// The file's bytes as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 is recognised by its
// byte-order mark or by the zero bytes of a first ASCII character, text that is not well-formed
// UTF-8 is read as Windows-1252.
std::string decodeCsvBytes(std::string_view bytes);
// ";" when the first line holds more semicolons than commas outside quotes, else ",".
char detectCsvSeparator(std::string_view text);

struct TrapCsvRead {
    std::vector<TrapRow> rows;              // each of the table's cell count
    std::vector<int> lines;                 // the file line each row starts on
    std::vector<CsvProblem> problems;       // when any: nothing may be taken from the file
    std::vector<CsvProblem> ignoredColumns; // header cells that name no column; reported only
    bool ok() const { return problems.empty(); }
};

// Reads a CSV file of a table: the header row names the document's attributes (every column,
// the hidden ones included), matched ignoring case and blanks around, in any order; a column the
// header lacks takes the value a document row without that attribute gets. Records whose fields
// are all empty are skipped. A field of the form ="text" (how the export keeps text a spreadsheet
// would turn into a number or a date) stands for the text. Every problem is listed.
TrapCsvRead readTrapCsv(TrapKind kind, std::string_view bytes, int positionCount = Default_Position_Count);

// The rows in use: up to the last one holding text outside check boxes and hidden cells.
size_t usedTrapRows(const TrapTable& table);
// A CSV file of the table up to its last row that is not as a new table's rows are (so that the
// file read back is the same table): UTF-8 with byte-order mark, "," and CR LF, a header of all
// attribute names in cell order. A value a spreadsheet would read as something else (a number
// with leading zeros, a date, a formula, blanks at its ends...) is written as ="value", which
// spreadsheets show and save back as the text itself.
std::string writeTrapCsv(const TrapTable& table);
// One cell as written to a CSV file (quoted, and wrapped as above where needed).
std::string csvField(std::string_view value, bool keepAsText);

enum class ImportMode { Replace, Append };
// The table with the imported rows: Replace puts them at row 1 and blank rows after them; Append
// puts them after the last used row. More than 256 rows in all is refused (the problem names the
// line of the first row with no room, or line 0 when `lines` is empty) and the table is unchanged.
// The table is renumbered.
std::optional<CsvProblem> applyTrapRows(TrapTable& table, const std::vector<TrapRow>& rows, ImportMode mode,
                                        const std::vector<int>& lines = {});

// "Line 4, column 7 (Position): a byte position from 0 to 1023: "x"" in the table's language.
std::string csvProblemText(const CsvProblem& problem, const i18n::StringTable& strings);

// The string-table entries of the problems.
inline constexpr int Entry_Not_Yes_No = 1450;
inline constexpr int Entry_Not_List_Item = 1451;
inline constexpr int Entry_Not_Position = 1452;
inline constexpr int Entry_Too_Long = 1453;
inline constexpr int Entry_Control_Character = 1454;
inline constexpr int Entry_Quote_Not_Closed = 1455;
inline constexpr int Entry_Text_After_Quote = 1456;
inline constexpr int Entry_Stray_Quote = 1457;
inline constexpr int Entry_Too_Many_Fields = 1458;
inline constexpr int Entry_Too_Few_Fields = 1459;
inline constexpr int Entry_Column_Twice = 1460;
inline constexpr int Entry_Unknown_Column = 1461;
inline constexpr int Entry_No_Known_Column = 1462;
inline constexpr int Entry_No_Room = 1463;
inline constexpr int Entry_Line = 1464;
inline constexpr int Entry_Column = 1465;
inline constexpr int Entry_No_Header = 1466;

} // namespace uc::snmp
