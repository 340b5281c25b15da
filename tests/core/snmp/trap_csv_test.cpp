/*
 * Tests reading and writing trap tables as CSV text. readTrapCsv turns bytes in several encodings,
 * separators and header layouts into rows of cell text, or into a list of problems by line and
 * column. writeTrapCsv turns a table back into text, and applyTrapRows puts read rows into a
 * table. The read cases form one table driven by a single test: each case expects either exact
 * problems and no rows, or a count of rows with given cells. The round trip fills a table with
 * awkward text, exports it, reads it back and applies it, and expects the same rows and numbers.
 */
#include <gtest/gtest.h>

#include "core/i18n/string_table.hpp"
#include "core/snmp/trap_csv.hpp"

namespace {

using uc::snmp::CsvProblem;
using uc::snmp::TrapKind;
using uc::snmp::TrapRow;
using uc::snmp::TrapTable;
using rd = uc::snmp::ReadColumn;
using wr = uc::snmp::WriteColumn;
namespace snmp = uc::snmp;

} // namespace

namespace uc::snmp {
// Lets GoogleTest print a CsvProblem in failure messages. It sits in the problem's own namespace
// so that argument-dependent lookup finds it.
void PrintTo(const CsvProblem& p, std::ostream* os) {
    *os << "{line " << p.line << ", column " << p.column << " (" << p.columnName << "), entry " << p.entry
        << ", " << p.detail << "}";
}
} // namespace uc::snmp

namespace {

// Expected at the start of every export, and put in front of one read case to show that the reader
// skips it.
const std::string Bom = "\xEF\xBB\xBF";
// The nine write columns in their own order and spelling, used as the header of most read cases.
const std::string Write_Header =
    "Enable,Community_Name,Type,Position,Bit,NumBits,Description,Conversion,Mnemonic";

// A UTF-16 text of the ASCII and Latin-1 characters of `latin1`.
std::string utf16(std::string_view latin1, bool bigEndian, bool bom) {
    // Each character becomes two bytes, with the zero byte first for big endian: 'A' gives a zero
    // byte then 'A' big endian, and 'A' then a zero byte little endian. The order mark is put
    // first only when bom is set.
    std::string out = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : latin1) {
        const char zero = '\0';
        out += bigEndian ? zero : c;
        out += bigEndian ? c : zero;
    }
    return out;
}

// What a case expects of the write table: a cell of a row (from 0) holding a text.
struct CellIs {
    size_t row;
    wr column;
    std::string text;
};

struct ReadCase {
    // Passed to SCOPED_TRACE so that a failure names its case.
    const char* name;
    std::string bytes;
    size_t rows;                      // rows read when there is no problem
    std::vector<CellIs> cells;        // checked when there is no problem
    std::vector<CsvProblem> problems; // exactly these (then no rows)
};

std::vector<ReadCase> readCases() {
    // A valid write row of nine fields, reused after the header in UTF-8 and UTF-16 cases.
    const std::string row = "Y,public,Int,5,0,16,temp1,None,Pump 1\r\n";
    // The mnemonic holds single bytes that are not valid UTF-8, so the reader must take them as
    // Windows-1252 and hand back their UTF-8 form.
    const std::string latin1 = Write_Header + "\r\nY,public,Int,5,0,16,temp1,None,Pompe \xE0 \x80\r\n";
    // In the semicolon case the comma in x,y stays inside the mnemonic. Columns missing from a
    // header take defaults: Enable Y, Conversion None and Type empty. List values take the list's
    // spelling, so y becomes Y, FLOAT * 10 becomes Float * 10, and 007 becomes 7. A quoted ="0123"
    // cell stands for 0123. A record of only separators is skipped, and empty fields past the
    // header's count are accepted, while a nonempty extra field is a problem.
    return {
        {"utf8 with bom, crlf",
         Bom + Write_Header + "\r\n" + row,
         1,
         {{0, wr::Community_Name, "public"}, {0, wr::Position, "5"}, {0, wr::Mnemonic, "Pump 1"}},
         {}},
        {"utf8 without bom, lf, no final break",
         Write_Header + "\nY,public,Int,5,0,16,temp1,None,Pump 1",
         1,
         {{0, wr::Mnemonic, "Pump 1"}},
         {}},
        {"semicolons detected",
         "Enable;Community_Name;Mnemonic\r\nN;a;x,y\r\n",
         1,
         {{0, wr::Enable, "N"}, {0, wr::Mnemonic, "x,y"}, {0, wr::Conversion, "None"}},
         {}},
        {"quotes, embedded separator, quote and line break",
         "Notes," + Write_Header + "\r\n\"two\r\nlines\",Y,public,Int,5,0,16,temp1,None,\"a,\"\"b\"\";\"\r\n",
         1,
         {{0, wr::Mnemonic, "a,\"b\";"}, {0, wr::Description, "temp1"}},
         {}},
        {"utf16 little endian with bom",
         utf16(Write_Header + "\r\n" + row, false, true),
         1,
         {{0, wr::Mnemonic, "Pump 1"}},
         {}},
        {"utf16 big endian with bom",
         utf16(Write_Header + "\r\n" + row, true, true),
         1,
         {{0, wr::Mnemonic, "Pump 1"}},
         {}},
        {"utf16 little endian without bom",
         utf16(Write_Header + "\r\n" + row, false, false),
         1,
         {{0, wr::Description, "temp1"}},
         {}},
        {"windows-1252", latin1, 1, {{0, wr::Mnemonic, "Pompe \xC3\xA0 \xE2\x82\xAC"}}, {}},
        {"header in another order and case, blanks around",
         " mnemonic ,DESCRIPTION,community_name\r\nm,d,c\r\n",
         1,
         {{0, wr::Mnemonic, "m"},
          {0, wr::Description, "d"},
          {0, wr::Community_Name, "c"},
          {0, wr::Enable, "Y"},
          {0, wr::Conversion, "None"},
          {0, wr::Type, ""}},
         {}},
        {"values take the spelling of the list",
         "Enable,Type,Conversion,Bit,Position\r\ny,string,FLOAT * 10, 3 ,007\r\n",
         1,
         {{0, wr::Enable, "Y"},
          {0, wr::Type, "String"},
          {0, wr::Conversion, "Float * 10"},
          {0, wr::Bit, "3"},
          {0, wr::Position, "7"}},
         {}},
        {"text formulas stand for their text, blanks kept",
         "Community_Name,Mnemonic,Description\r\n\"=\"\"0123\"\"\",\"=\"\"  1/2\"\"\",\"=\"\"x\"\"\"\r\n",
         1,
         {{0, wr::Community_Name, "0123"}, {0, wr::Mnemonic, "  1/2"}, {0, wr::Description, "x"}},
         {}},
        {"empty records skipped, trailing empty fields taken",
         Write_Header + "\r\n\r\n,,,,,,,,\r\n" + "Y,a,Int,1,0,8,d,None,m,,\r\n",
         1,
         {{0, wr::Community_Name, "a"}},
         {}},
        {"unknown column ignored",
         "Community_Name,Colour\r\na,red\r\n",
         1,
         {{0, wr::Community_Name, "a"}},
         {}},
        {"empty file", "", 0, {}, {{1, 0, {}, snmp::Entry_No_Header, {}}}},
        {"no known column", "Foo,Bar\r\n1,2\r\n", 0, {}, {{1, 0, {}, snmp::Entry_No_Known_Column, {}}}},
        {"column named twice",
         "Mnemonic,MNEMONIC\r\na,b\r\n",
         0,
         {},
         {{1, 2, "MNEMONIC", snmp::Entry_Column_Twice, {}}}},
        {"quote not closed names the line it opened on",
         "Mnemonic\r\na\r\n\"b\r\nc\r\n",
         0,
         {},
         {{3, 1, {}, snmp::Entry_Quote_Not_Closed, {}}}},
        {"text after a closing quote",
         "Community_Name,Mnemonic\r\na,\"b\"c\r\n",
         0,
         {},
         {{2, 2, {}, snmp::Entry_Text_After_Quote, {}}}},
        {"stray quote",
         "Community_Name,Mnemonic\r\na,b\"c\r\n",
         0,
         {},
         {{2, 2, {}, snmp::Entry_Stray_Quote, {}}}},
        {"every bad value by line and column, nothing taken",
         Write_Header + "\r\n" + row +
             "X,public,Long,1024,8,16,temp2,Float*10,m\r\nY,abcdefghijklmnop,Int,5,0,16,temp3,None,m\r\n",
         0,
         {},
         {{3, 1, "Enable", snmp::Entry_Not_Yes_No, "\"X\""},
          {3, 3, "Type", snmp::Entry_Not_List_Item, "Int, String: \"Long\""},
          {3, 4, "Position", snmp::Entry_Not_Position, "1023: \"1024\""},
          {3, 5, "Bit", snmp::Entry_Not_List_Item, "0, 1, 2, 3, 4, 5, 6, 7: \"8\""},
          {3, 8, "Conversion", snmp::Entry_Not_List_Item,
           "None, Float, Float * 10, Float * 100, Float * 1000, Float / 10, Float / 100, Float / 1000, Int * "
           "1000: "
           "\"Float*10\""},
          {4, 2, "Community_Name", snmp::Entry_Too_Long, "15: \"abcdefghijklmnop\""}}},
        {"control character in a cell",
         "Community_Name,Mnemonic\r\na,\"x\ty\"\r\n",
         0,
         {},
         {{2, 2, "Mnemonic", snmp::Entry_Control_Character, "\"x\ty\""}}},
        {"too many and too few fields",
         "Community_Name,Mnemonic\r\na,b,c\r\na\r\n",
         0,
         {},
         {{2, 3, {}, snmp::Entry_Too_Many_Fields, "2"}, {3, 1, {}, snmp::Entry_Too_Few_Fields, "2"}}},
    };
}

// Problems are compared first. A case with problems must give no rows at all, so a file is taken
// whole or not at all. cellOf maps a column to its index in a row, and attributeOf names the
// column in a failure.
TEST(TrapCsv, ReadsTheCases) {
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        const snmp::TrapCsvRead read = snmp::readTrapCsv(TrapKind::Write, c.bytes);
        EXPECT_EQ(read.problems, c.problems);
        if (!c.problems.empty()) {
            EXPECT_TRUE(read.rows.empty());
            continue;
        }
        // ASSERT ends the case before cells are indexed past the rows read.
        ASSERT_EQ(read.rows.size(), c.rows);
        for (const CellIs& cell : c.cells)
            EXPECT_EQ(read.rows[cell.row][snmp::cellOf(cell.column)], cell.text)
                << snmp::attributeOf(cell.column);
    }
}

TEST(TrapCsv, UnknownColumnsAreReportedAndRowsKnowTheirLines) {
    const snmp::TrapCsvRead read = snmp::readTrapCsv(
        TrapKind::Read, "Colour,Community_Name\r\nred,a\r\n\r\n\"blue\r\nsky\",b\r\ngreen,d\r\n");
    ASSERT_EQ(read.ignoredColumns.size(), 1u);
    EXPECT_EQ(read.ignoredColumns[0].columnName, "Colour");
    EXPECT_EQ(read.ignoredColumns[0].column, 1);
    EXPECT_EQ(read.lines, (std::vector<int>{2, 4, 6}));
}

// A default StringTable supplies the wording. A problem with column 0 leaves out the column and
// header part of the text.
TEST(TrapCsv, ProblemTextNamesLineColumnAndHeader) {
    const uc::i18n::StringTable strings;
    EXPECT_EQ(snmp::csvProblemText({3, 4, "Position", snmp::Entry_Not_Position, "1023: \"x\""}, strings),
              "Line 3, column 4 (Position): not a byte position from 0 to 1023: \"x\"");
    EXPECT_EQ(snmp::csvProblemText({1, 0, {}, snmp::Entry_No_Header, {}}, strings),
              "Line 1: the file holds no header row");
}

// Every row used, with cells a spreadsheet or a CSV reader could get wrong.
TrapTable fullTable(TrapKind kind) {
    TrapTable t = snmp::blankTrapTable(kind);
    // Texts that a spreadsheet would turn into numbers, dates, booleans or formulas, or that need
    // CSV quoting, along with an empty text. Row r takes entry r % 16.
    const std::vector<std::string> awkward = {"0123",
                                              "1/2",
                                              "1e5",
                                              "  lead",
                                              "trail ",
                                              "a,b",
                                              "say \"hi\"",
                                              "=1+1",
                                              "-5",
                                              "TRUE",
                                              "Dec-5",
                                              "3pm",
                                              "\xC3\xBC\xE2\x82\xAC",
                                              "x;y",
                                              "",
                                              "line\r\nbreak"};
    const auto columns = snmp::trapTableFacts(kind).columns;
    // Every row from 1 to 256 and every column gets a value chosen by the column's editor kind.
    for (int r = 1; r <= 256; ++r) {
        const std::string& odd = awkward[static_cast<size_t>(r) % awkward.size()];
        for (size_t c = 0; c < columns.size(); ++c) {
            std::string& cell = t.cell(r, c);
            switch (columns[c].editor) {
            case snmp::CellEditor::CheckBox:
                // Y unless r + c is a multiple of 3, so both values occur in every check box
                // column.
                cell = (r + static_cast<int>(c)) % 3 ? "Y" : "N";
                break;
            case snmp::CellEditor::List:
                // Cycles through the list's own items, so every item gets written.
                cell = std::string(columns[c].items[static_cast<size_t>(r) % columns[c].items.size()]);
                break;
            case snmp::CellEditor::PositionList:
                // Positions stay within 0 to 1023: row 200 gives 1400 % 1024 = 376.
                cell = std::to_string((r * 7) % 1024);
                break;
            default:
                // Columns with a length limit get at most 15 characters of the odd text plus the
                // last digit of r. Other columns get the odd text plus the whole row number. For
                // example, row 21 gets a,b1 in a limited column and a,b21 in an unlimited one.
                cell = columns[c].maxLength > 0 ? odd.substr(0, 15) + std::to_string(r % 10)
                                                : odd + std::to_string(r);
            }
        }
    }
    // A mnemonic with a line break cannot be typed; keep the table to what an editor can hold.
    for (TrapRow& row : t.rows)
        for (std::string& cell : row)
            if (cell.find('\r') != std::string::npos)
                cell = "break";
    // Numbers are built after filling, so the table's numbers are the ones applying the read rows
    // must reproduce.
    snmp::Index_Row_Build(t);
    return t;
}

TEST(TrapCsv, AnExportReadBackIsTheSameTable) {
    for (const TrapKind kind : {TrapKind::Read, TrapKind::Write}) {
        const TrapTable table = fullTable(kind);
        const std::string csv = snmp::writeTrapCsv(table);
        // Every export starts with Bom.
        ASSERT_EQ(csv.substr(0, 3), Bom);
        const snmp::TrapCsvRead read = snmp::readTrapCsv(kind, csv);
        // read.problems[0] is only formatted when ok() is false, because GoogleTest streams the
        // message only on failure.
        ASSERT_TRUE(read.ok()) << snmp::csvProblemText(read.problems[0], uc::i18n::StringTable());
        // The rows are applied into a fresh blank table, so nothing of the source table can hide a
        // difference.
        TrapTable back = snmp::blankTrapTable(kind);
        // A result with no problem means success. The lines from the read let a problem name its
        // CSV line.
        ASSERT_FALSE(snmp::applyTrapRows(back, read.rows, snmp::ImportMode::Replace, read.lines));
        EXPECT_EQ(back.rows, table.rows);
        EXPECT_EQ(back.numbers, table.numbers);
    }
}

TEST(TrapCsv, ExportKeepsSpreadsheetsFromReinterpretingText) {
    struct Field {
        std::string value;
        std::string written;
    };
    const std::vector<Field> fields = {
        {"", ""},
        {"public", "public"},
        {"temp12", "temp12"},
        {"1024", "1024"},
        {"0123", "\"=\"\"0123\"\"\""},
        {"1/2", "\"=\"\"1/2\"\"\""},
        {"1e5", "\"=\"\"1e5\"\"\""},
        {"  lead", "\"=\"\"  lead\"\"\""},
        {"=SUM(A1)", "\"=\"\"=SUM(A1)\"\"\""},
        {"true", "\"=\"\"true\"\"\""},
        {"a\"b", "\"=\"\"a\"\"\"\"b\"\"\""},
    };
    // With false, text that a spreadsheet could reread as a number, date, boolean or formula, or
    // that starts with blanks, is written as a quoted ="..." formula. Inner quotes are doubled
    // twice, once for the formula and once for CSV, so a"b becomes "=""a""""b""". Plain words, the
    // empty text and a bare number like 1024 stay as they are.
    for (const Field& f : fields)
        EXPECT_EQ(snmp::csvField(f.value, false), f.written) << f.value;
    // With true, the list value is written as it stands.
    EXPECT_EQ(snmp::csvField("Float * 10", true), "Float * 10");
}

TEST(TrapCsv, ImportReplacesOrAppendsAndRefusesRowsPastTheEnd) {
    // Rows 1 to 3 are used. The other rows keep the blank table's cells, including its enabled
    // Enable.
    TrapTable t = snmp::blankTrapTable(TrapKind::Write);
    for (int r = 1; r <= 3; ++r)
        t.cell(r, wr::Community_Name) = "old" + std::to_string(r);
    TrapRow row(snmp::trapCellCount(TrapKind::Write));
    row[snmp::cellOf(wr::Enable)] = "N";
    row[snmp::cellOf(wr::Community_Name)] = "new";

    TrapTable appended = t;
    // Append puts the two rows after the last used row, here rows 4 and 5. numbers[5] is row 6, a
    // blank but still enabled row, numbered 4 because the two new rows are off.
    ASSERT_FALSE(snmp::applyTrapRows(appended, {row, row}, snmp::ImportMode::Append));
    EXPECT_EQ(appended.cell(3, wr::Community_Name), "old3");
    EXPECT_EQ(appended.cell(4, wr::Community_Name), "new");
    EXPECT_EQ(appended.numbers[2], 3);
    EXPECT_EQ(appended.numbers[3], 0); // renumbered: the new rows are not enabled
    EXPECT_EQ(appended.numbers[5], 4);

    TrapTable replaced = t;
    // Replace clears every row first, so row 2 loses old2 and equals a blank row.
    ASSERT_FALSE(snmp::applyTrapRows(replaced, {row}, snmp::ImportMode::Replace));
    EXPECT_EQ(replaced.cell(1, wr::Community_Name), "new");
    EXPECT_EQ(replaced.rows[1], snmp::blankTrapTable(TrapKind::Write).rows[1]);

    std::vector<int> lines;
    for (int i = 0; i < 254; ++i)
        lines.push_back(i + 2);
    TrapTable full = t;
    const std::optional<CsvProblem> noRoom =
        snmp::applyTrapRows(full, std::vector<TrapRow>(254, row), snmp::ImportMode::Append, lines);
    ASSERT_TRUE(noRoom);
    EXPECT_EQ(noRoom->line, 255); // the 254th row has no room: three rows are used
    EXPECT_EQ(noRoom->entry, snmp::Entry_No_Room);
    // A refused import leaves the table unchanged rather than partly filled.
    EXPECT_EQ(full.rows, t.rows);
}

} // namespace
