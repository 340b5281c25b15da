/*
 * Imports and exports one SNMP access table as delimited text. readTrapCsv decodes the bytes with
 * decodeCsvBytes, picks the separator from the first record, splits records with parseDelimited,
 * maps header names to cells and passes each field through fitTrapCell. It gathers every problem
 * instead of stopping, and any problem leaves no rows. applyTrapRows then places accepted rows
 * into the table, replacing or appending. writeTrapCsv goes the other way: a byte-order mark, a
 * header of attribute names, then rows up to the last non-blank one, each field chosen by csvField
 * so a spreadsheet keeps it unchanged.
 */
#include "core/snmp/trap_csv.hpp"

#include <algorithm>
#include <charconv>

#include "core/i18n/string_table.hpp"
#include "core/platform/text.hpp"
#include "core/snmp/trap_rows.hpp"

namespace uc::snmp {

namespace {

// No bounds check here; fitTrapCell and cellFitDetail compare cell with trapCellCount before
// calling it.
const ColumnFact& factOf(TrapKind kind, size_t cell) {
    return trapTableFacts(kind).columns[cell];
}

// A whole number of at most nine digits, or -1.
int smallNumber(std::string_view text) {
    // The nine-digit cap keeps every accepted value inside int; "-5" parses but fails the sign
    // test, and "12a" fails the end test.
    if (text.empty() || text.size() > 9)
        return -1;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return -1;
    return value;
}

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Text every spreadsheet keeps as it is: nothing; a whole number without leading zeros short
// enough to stay exact; or a letter followed by letters and digits that is not a truth value.
bool spreadsheetKeeps(std::string_view value) {
    if (value.empty())
        return true;
    // For example, "0" and "123" are kept, while "007" and a 16-digit number are not.
    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return value.size() <= 15 && (value.size() == 1 || value[0] != '0');
    const char first = value[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return false;
    if (!std::all_of(value.begin(), value.end(), isAsciiAlnum))
        return false;
    return !platform::equalsIgnoreAsciiCase(value, "TRUE") &&
           !platform::equalsIgnoreAsciiCase(value, "FALSE");
}

// ="text" with the text's quotes doubled, as a spreadsheet formula writes a text constant; the
// text, or nothing when the field is not of that form.
std::optional<std::string> unwrapTextFormula(std::string_view field) {
    // The field needs at least the three characters of ="; for example, ="0012" gives 0012 and
    // ="a""b" gives a"b, while a lone quote inside gives nothing and the field is taken literally.
    if (field.size() < 3 || field.substr(0, 2) != "=\"" || field.back() != '"')
        return std::nullopt;
    const std::string_view inner = field.substr(2, field.size() - 3);
    std::string text;
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            if (i + 1 >= inner.size() || inner[i + 1] != '"')
                return std::nullopt;
            ++i;
        }
        text += inner[i];
    }
    return text;
}

bool allEmpty(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

std::string quotedField(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Only cells other than check boxes and hidden columns count, the same test the check uses for
// rows below the end.
bool holdsVisibleText(TrapKind kind, const TrapRow& row) {
    for (size_t c = 0; c < row.size(); ++c)
        if (!isTrapCheckBoxCell(kind, c) && !isTrapHiddenCell(kind, c) &&
            !platform::trimControl(row[c]).empty())
            return true;
    return false;
}

} // namespace

CellFit fitTrapCell(TrapKind kind, size_t cell, std::string& text, int positionCount) {
    // A cell past the column list is reported as NotListItem instead of indexing past it.
    if (cell >= trapCellCount(kind))
        return CellFit::NotListItem;
    // Tested on the raw text, before any trimming, so control characters are refused in every kind
    // of cell.
    if (platform::holdsControlCharacter(text))
        return CellFit::ControlCharacter;
    const ColumnFact& fact = factOf(kind, cell);
    switch (fact.editor) {
    case CellEditor::CheckBox: {
        const std::string value = platform::trimBlanks(text);
        if (!platform::equalsIgnoreAsciiCase(value, "Y") && !platform::equalsIgnoreAsciiCase(value, "N"))
            return CellFit::NotYesNo;
        // The text is rewritten in place: " y " becomes "Y".
        text = platform::upperAscii(value);
        return CellFit::Fits;
    }
    case CellEditor::List: {
        const std::string value = platform::trimBlanks(text);
        if (value.empty()) {
            text.clear();
            return CellFit::Fits;
        }
        for (const std::string_view item : fact.items)
            if (platform::equalsIgnoreAsciiCase(item, value)) {
                // The list's own spelling replaces the typed one, so "float * 10" becomes "Float *
                // 10"; only blanks around the value are forgiven, so "Float*10" is NotListItem.
                text = std::string(item);
                return CellFit::Fits;
            }
        return CellFit::NotListItem;
    }
    case CellEditor::PositionList: {
        const std::string value = platform::trimBlanks(text);
        if (value.empty()) {
            text.clear();
            return CellFit::Fits;
        }
        const int n = smallNumber(value);
        // With positionCount 32 the values 0 to 31 fit, and "07" is stored as "7"; a positionCount
        // of 0 refuses every number.
        if (n < 0 || n >= positionCount)
            return CellFit::NotPosition;
        text = std::to_string(n);
        return CellFit::Fits;
    }
    case CellEditor::Text:
    case CellEditor::EditableList:
        // Length counts code points, not bytes, so a limit of 15 admits 15 accented letters; these
        // cells are not trimmed.
        if (fact.maxLength > 0 && platform::codePointCount(text) > static_cast<size_t>(fact.maxLength))
            return CellFit::TooLong;
        return CellFit::Fits;
    }
    return CellFit::Fits;
}

int cellFitEntry(CellFit fit) {
    switch (fit) {
    case CellFit::Fits:
        return 0;
    case CellFit::NotYesNo:
        return Entry_Not_Yes_No;
    case CellFit::NotListItem:
        return Entry_Not_List_Item;
    case CellFit::NotPosition:
        return Entry_Not_Position;
    case CellFit::TooLong:
        return Entry_Too_Long;
    case CellFit::ControlCharacter:
        return Entry_Control_Character;
    }
    return 0;
}

std::string cellFitDetail(TrapKind kind, size_t cell, CellFit fit, int positionCount) {
    if (cell >= trapCellCount(kind))
        return {};
    const ColumnFact& fact = factOf(kind, cell);
    switch (fit) {
    case CellFit::NotListItem: {
        std::string list;
        for (const std::string_view item : fact.items)
            list += (list.empty() ? "" : ", ") + std::string(item);
        return list;
    }
    case CellFit::NotPosition:
        // The highest allowed position: positionCount 32 gives "31".
        return std::to_string(positionCount - 1);
    case CellFit::TooLong:
        return std::to_string(fact.maxLength);
    default:
        return {};
    }
}

DelimitedParse parseDelimited(std::string_view text, char separator) {
    DelimitedParse result;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    // Steps over a line break at i, if any; true when there was one.
    const auto lineBreak = [&] {
        if (i < n && text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n')
                ++i;
            ++line;
            return true;
        }
        if (i < n && text[i] == '\n') {
            ++i;
            ++line;
            return true;
        }
        return false;
    };
    // Any error drops the records gathered so far, so the result holds either all records or one
    // problem.
    const auto fail = [&](int atLine, int column, int entry) {
        result.records.clear();
        result.error = CsvProblem{atLine, column, {}, entry, {}};
        return result;
    };
    // Each pass reads one record. A final line break ends the text without an extra record, but a
    // blank line in the middle gives a record of one empty field.
    while (i < n) {
        DelimitedRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            // Columns count fields within the record from 1, so errors name the field's position.
            const int column = static_cast<int>(record.fields.size()) + 1;
            if (i < n && text[i] == '"') {
                // The opening line is kept so an unclosed quote is reported where its field began,
                // not at the end of the text.
                const int startLine = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        return fail(startLine, column, Entry_Quote_Not_Closed);
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\r' || text[i] == '\n') {
                        // A line break inside the field is kept as it was written.
                        const size_t from = i;
                        lineBreak();
                        field.append(text.substr(from, i - from));
                        continue;
                    }
                    field += text[i++];
                }
                // After the closing quote only a separator, a line break or the end may follow:
                // "ab"c is refused.
                if (i < n && text[i] != separator && text[i] != '\r' && text[i] != '\n')
                    return fail(line, column, Entry_Text_After_Quote);
            } else {
                while (i < n && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                    // A quote inside an unquoted field is refused rather than taken literally, so
                    // a"b fails.
                    if (text[i] == '"')
                        return fail(line, column, Entry_Stray_Quote);
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            // An unquoted \r\n, \r or \n ends the record and advances the line count by one.
            lineBreak();
            break;
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

std::string decodeCsvBytes(std::string_view bytes) {
    // Text with a UTF-8 or UTF-16 byte-order mark goes straight to the language-file decoder,
    // which handles the mark.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return i18n::decodeLanguageFile(bytes);
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF"))
        return i18n::decodeLanguageFile(bytes);
    // Only an even byte count can be UTF-16. The mark is supplied to match the zero byte: FF FE
    // (little-endian) when the zero is second, FE FF when it is first.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0) {
        // UTF-16 without a byte-order mark: an ASCII first character has a zero byte beside it.
        if (bytes[0] != '\0' && bytes[1] == '\0')
            return i18n::decodeLanguageFile(std::string("\xFF\xFE") + std::string(bytes));
        if (bytes[0] == '\0' && bytes[1] != '\0')
            return i18n::decodeLanguageFile(std::string("\xFE\xFF") + std::string(bytes));
    }
    // Plain ASCII is valid UTF-8 too, so it comes back unchanged.
    if (platform::isValidUtf8(bytes))
        return std::string(bytes);
    return i18n::decodeLanguageFile(bytes); // Windows-1252
}

char detectCsvSeparator(std::string_view text) {
    size_t commas = 0, semicolons = 0;
    bool inQuotes = false;
    // Only separators outside quotes in the first record count: a,b;c;d picks ';', and a tie,
    // including none at all, picks ','.
    for (const char c : text) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == '\r' || c == '\n'))
            break;
        else if (!inQuotes && c == ',')
            ++commas;
        else if (!inQuotes && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

TrapCsvRead readTrapCsv(TrapKind kind, std::string_view bytes, int positionCount) {
    TrapCsvRead result;
    const std::string text = decodeCsvBytes(bytes);
    const DelimitedParse parse = parseDelimited(text, detectCsvSeparator(text));
    if (parse.error) {
        result.problems.push_back(*parse.error);
        return result;
    }
    const auto columns = trapTableFacts(kind).columns;
    auto record = parse.records.begin();
    // Blank lines parse as records of empty fields; skipping them makes the header the first
    // record holding any text.
    while (record != parse.records.end() && allEmpty(record->fields))
        ++record;
    if (record == parse.records.end()) {
        result.problems.push_back({1, 0, {}, Entry_No_Header, {}});
        return result;
    }

    // The header: which cell each field fills, or none.
    const DelimitedRecord& header = *record++;
    std::vector<std::optional<size_t>> cellOfField(header.fields.size());
    std::vector<bool> named(columns.size(), false);
    for (size_t f = 0; f < header.fields.size(); ++f) {
        const std::string name = platform::trimBlanks(header.fields[f]);
        const int column = static_cast<int>(f) + 1;
        const auto known = std::find_if(columns.begin(), columns.end(), [&](const ColumnFact& c) {
            return platform::equalsIgnoreAsciiCase(c.attribute, name);
        });
        if (known == columns.end()) {
            // An unknown name is only noted in ignoredColumns and its field is never read; an
            // empty header name is passed over silently.
            if (!name.empty())
                result.ignoredColumns.push_back({header.line, column, name, Entry_Unknown_Column, {}});
            continue;
        }
        const auto cell = static_cast<size_t>(known - columns.begin());
        // A second field naming the same column is a problem, and its values are never read.
        if (named[cell]) {
            result.problems.push_back({header.line, column, name, Entry_Column_Twice, {}});
            continue;
        }
        named[cell] = true;
        cellOfField[f] = cell;
    }
    if (std::none_of(named.begin(), named.end(), [](bool b) { return b; })) {
        result.problems.push_back({header.line, 0, {}, Entry_No_Known_Column, {}});
        return result;
    }

    // Cells whose column the header does not name take the column's missingDefault, such as Enable
    // "Y" and Conversion "None".
    TrapRow defaults(columns.size());
    for (size_t c = 0; c < columns.size(); ++c)
        defaults[c] = std::string(columns[c].missingDefault);
    for (; record != parse.records.end(); ++record) {
        if (allEmpty(record->fields))
            continue;
        const size_t count = record->fields.size();
        // A longer record is accepted only if every field past the header's count is empty;
        // otherwise the first extra field is named.
        if (count > header.fields.size()) {
            // Empty fields past the header's end are what some spreadsheets write.
            if (!std::all_of(record->fields.begin() + static_cast<std::ptrdiff_t>(header.fields.size()),
                             record->fields.end(), [](const std::string& f) { return f.empty(); })) {
                result.problems.push_back({record->line,
                                           static_cast<int>(header.fields.size()) + 1,
                                           {},
                                           Entry_Too_Many_Fields,
                                           std::to_string(header.fields.size())});
                continue;
            }
        } else if (count < header.fields.size()) {
            // The last field present is named, and the short record is skipped as a whole.
            result.problems.push_back({record->line,
                                       static_cast<int>(count),
                                       {},
                                       Entry_Too_Few_Fields,
                                       std::to_string(header.fields.size())});
            continue;
        }
        TrapRow row = defaults;
        for (size_t f = 0; f < header.fields.size(); ++f) {
            if (!cellOfField[f])
                continue;
            const size_t cell = *cellOfField[f];
            std::string value = record->fields[f];
            // A field written as a text formula is unwrapped before fitting, so ="007" from
            // writeTrapCsv reads back as 007.
            if (std::optional<std::string> text = unwrapTextFormula(value))
                value = std::move(*text);
            // Kept because fitTrapCell rewrites value; the problem quotes what the file held.
            const std::string original = value;
            if (const CellFit fit = fitTrapCell(kind, cell, value, positionCount); fit != CellFit::Fits) {
                std::string detail = cellFitDetail(kind, cell, fit, positionCount);
                // For example, a Bit field of 9 gives the detail 0, 1, 2, 3, 4, 5, 6, 7: "9".
                detail += (detail.empty() ? "" : ": ") + quotedField(original);
                result.problems.push_back({record->line, static_cast<int>(f) + 1,
                                           std::string(columns[cell].attribute), cellFitEntry(fit), detail});
                // Only the field is skipped, so the record's later fields are still checked; the
                // row itself is dropped at the end along with every other row.
                continue;
            }
            row[cell] = std::move(value);
        }
        result.rows.push_back(std::move(row));
        // lines runs parallel to rows, so applyTrapRows can name the source line of the first row
        // that has no room.
        result.lines.push_back(record->line);
    }
    // All or nothing: any problem, even one found only in the header, leaves rows and lines empty,
    // while ignoredColumns survive.
    if (!result.problems.empty()) {
        result.rows.clear();
        result.lines.clear();
    }
    return result;
}

size_t usedTrapRows(const TrapTable& table) {
    size_t used = 0;
    // used is one past the last row with visible text, so blank rows in between count: text in
    // rows 1 and 4 gives 4.
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (holdsVisibleText(table.kind, table.rows[r]))
            used = r + 1;
    return used;
}

std::string csvField(std::string_view value, bool keepAsText) {
    if (keepAsText || spreadsheetKeeps(value)) {
        // A kept value is quoted only when it holds either separator, a quote or a line break.
        if (value.find_first_of(",;\"\r\n") == std::string_view::npos)
            return std::string(value);
        return quotedField(value);
    }
    // Otherwise it becomes a quoted text formula: 007 is written as "=""007""", which
    // parseDelimited and unwrapTextFormula turn back into 007.
    return quotedField("=" + quotedField(value));
}

std::string writeTrapCsv(const TrapTable& table) {
    const auto columns = trapTableFacts(table.kind).columns;
    // A UTF-8 byte-order mark, which decodeCsvBytes recognises when the file is read back.
    std::string out = "\xEF\xBB\xBF";
    for (size_t c = 0; c < columns.size(); ++c)
        out += (c ? "," : "") + std::string(columns[c].attribute);
    out += "\r\n";
    // Only trailing rows equal to a blank table's row are left out, so a row that differs just in
    // a check box or a hidden cell is still written, unlike in usedTrapRows.
    const TrapRow blank = blankTrapTable(table.kind).rows.front();
    size_t used = table.rows.size();
    while (used > 0 && table.rows[used - 1] == blank)
        --used;
    for (size_t r = 0; r < used; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string& value = table.rows[r][c];
            // A list's own items ("Float * 10", "Int") are read back as they are by every spreadsheet.
            const bool item =
                std::find(columns[c].items.begin(), columns[c].items.end(), value) != columns[c].items.end();
            out += (c ? "," : "") + csvField(value, item || value == "Y" || value == "N");
        }
        out += "\r\n";
    }
    return out;
}

std::optional<CsvProblem> applyTrapRows(TrapTable& table, const std::vector<TrapRow>& rows, ImportMode mode,
                                        const std::vector<int>& lines) {
    // Append starts right after the last row holding visible text; Replace starts at row 0.
    const size_t first = mode == ImportMode::Append ? usedTrapRows(table) : 0;
    // The import is refused as a whole when it does not fit: with 250 rows used, appending 10
    // names the line of the seventh row, the first without room.
    if (first + rows.size() > Max_Table_Rows) {
        const size_t fitting = Max_Table_Rows - first;
        const int line = fitting < lines.size() ? lines[fitting] : 0;
        return CsvProblem{line, 0, {}, Entry_No_Room, {}};
    }
    // The table is cleared only after the room test, so a refused import leaves it untouched.
    if (mode == ImportMode::Replace)
        table.rows = blankTrapTable(table.kind).rows;
    // Copies over existing rows and never grows the table, so it relies on the table holding at
    // least first + rows.size() rows.
    std::copy(rows.begin(), rows.end(), table.rows.begin() + static_cast<std::ptrdiff_t>(first));
    Index_Row_Build(table);
    return std::nullopt;
}

std::string csvProblemText(const CsvProblem& problem, const i18n::StringTable& strings) {
    std::string text;
    if (problem.line > 0)
        text = strings[Entry_Line] + std::to_string(problem.line);
    if (problem.column > 0)
        text += strings[Entry_Column] + std::to_string(problem.column);
    if (!problem.columnName.empty())
        text += " (" + problem.columnName + ")";
    if (!text.empty())
        text += ": ";
    text += strings[problem.entry];
    if (!problem.detail.empty())
        text += " " + problem.detail;
    return text;
}

} // namespace uc::snmp
