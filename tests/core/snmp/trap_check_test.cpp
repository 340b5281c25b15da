/*
 * Drives Controllo_dati over a read and a write table that start blank except for one valid first
 * row each. Every case changes some cells and expects either no failure or the first failure,
 * given as a string-table entry and a row. The cases fix the order of checking: each read row's
 * rules, then the end of the read table, then the write rows, then descriptions across both
 * tables. Further tests check which cell a failure names and how trapCheckMessage builds its text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "core/snmp/trap_check.hpp"
#include "core/snmp/trap_rows.hpp"

namespace {

using uc::snmp::TrapKind;
using uc::snmp::TrapTable;
using rd = uc::snmp::ReadColumn;
using wr = uc::snmp::WriteColumn;

// A fresh pair is built for each case, so changes never carry over.
struct Tables {
    TrapTable read = uc::snmp::blankTrapTable(TrapKind::Read);
    TrapTable write = uc::snmp::blankTrapTable(TrapKind::Write);
    Tables() {
        // One value per cell, in the table's column order; as the first case shows, the starting
        // tables pass every check.
        read.rows[0] = {"Y", "Harbor", "Int",           "N",    "N", "N", "", "0", "0",
                        "8", "temp",   "192.168.1.125", "None", ""};
        write.rows[0] = {"Y", "Tangelo", "Int", "1", "0", "16", "setp", "None", ""};
    }
};

struct CheckCase {
    const char* name;
    std::function<void(Tables&)> change;
    int entry; // 0: the check passes
    // Counted from 1, as cell() takes it; 0 with a non-zero entry marks a rule over both tables,
    // such as duplicate descriptions.
    int row;
};

const CheckCase Check_Cases[] = {
    {"valid rows pass", [](Tables&) {}, 0, 0},
    // Read table, in the order of its rules.
    {"community with a blank", [](Tables& t) { t.read.cell(1, rd::Community_Name) = "Har bor"; }, 1076, 1},
    {"community with an underscore", [](Tables& t) { t.read.cell(1, rd::Community_Name) = "Har_bor"; }, 1076,
     1},
    {"community with a leading blank", [](Tables& t) { t.read.cell(1, rd::Community_Name) = " Harbor"; },
     1076, 1},
    {"community rule comes before type",
     [](Tables& t) {
         // Both cells are wrong, but the community rule runs first and is the one reported.
         t.read.cell(1, rd::Community_Name) = "a-b";
         t.read.cell(1, rd::Type) = "";
     },
     1076, 1},
    {"type blank", [](Tables& t) { t.read.cell(1, rd::Type) = "  "; }, 1061, 1},
    {"timer with time 0",
     [](Tables& t) {
         t.read.cell(1, rd::On_Timer) = "Y";
         t.read.cell(1, rd::Time) = "0";
     },
     1062, 1},
    {"timer with empty time",
     [](Tables& t) {
         // A lower-case "y" still ticks the timer, so the empty time fails.
         t.read.cell(1, rd::On_Timer) = "y";
         t.read.cell(1, rd::Time) = "";
     },
     1062, 1},
    {"timer with time too large",
     [](Tables& t) {
         t.read.cell(1, rd::On_Timer) = "Y";
         // 1000000000 passes and 1000000001 fails, so the bound is inclusive.
         t.read.cell(1, rd::Time) = "1000000001";
     },
     1062, 1},
    {"timer with the largest time",
     [](Tables& t) {
         t.read.cell(1, rd::On_Timer) = "Y";
         t.read.cell(1, rd::Time) = "1000000000";
     },
     0, 0},
    {"no timer, empty time passes", [](Tables& t) { t.read.cell(1, rd::Time) = ""; }, 0, 0},
    {"position blank", [](Tables& t) { t.read.cell(1, rd::Position) = " "; }, 1063, 1},
    {"start bit empty", [](Tables& t) { t.read.cell(1, rd::Bit) = ""; }, 1064, 1},
    {"string row with start bit 3",
     [](Tables& t) {
         t.read.cell(1, rd::Type) = "String";
         t.read.cell(1, rd::Bit) = "3";
     },
     1065, 1},
    {"a type other than int is a string row",
     [](Tables& t) {
         // Any type other than Int is a string row, so start bit 1 breaks the string rule.
         t.read.cell(1, rd::Type) = "Integer";
         t.read.cell(1, rd::Bit) = "1";
     },
     1065, 1},
    {"string row with 17 bytes",
     [](Tables& t) {
         // A string row's size is in bytes, up to 16. For an int row, 64 passes while 0 and 65
         // fail.
         t.read.cell(1, rd::Type) = "String";
         t.read.cell(1, rd::NumBits) = "17";
     },
     1067, 1},
    {"string row with 16 bytes",
     [](Tables& t) {
         t.read.cell(1, rd::Type) = "String";
         t.read.cell(1, rd::NumBits) = "16";
     },
     0, 0},
    {"int row with 64 bits", [](Tables& t) { t.read.cell(1, rd::NumBits) = "64"; }, 0, 0},
    {"int row with 65 bits", [](Tables& t) { t.read.cell(1, rd::NumBits) = "65"; }, 1066, 1},
    {"lower-case int with 0 bits",
     [](Tables& t) {
         // Lower-case "int" is still an int row, so the bit-size rule applies and 0 bits fails it.
         t.read.cell(1, rd::Type) = "int";
         t.read.cell(1, rd::NumBits) = "0";
     },
     1066, 1},
    {"size that is not a number", [](Tables& t) { t.read.cell(1, rd::NumBits) = "eight"; }, 1066, 1},
    {"description starting upper case", [](Tables& t) { t.read.cell(1, rd::Description) = "Temp"; }, 1077, 1},
    {"description starting with a digit", [](Tables& t) { t.read.cell(1, rd::Description) = "1temp"; }, 1077,
     1},
    {"description with a blank", [](Tables& t) { t.read.cell(1, rd::Description) = "te mp"; }, 1077, 1},
    {"empty description passes", [](Tables& t) { t.read.cell(1, rd::Description) = ""; }, 0, 0},
    {"address with three parts", [](Tables& t) { t.read.cell(1, rd::IP_Address) = "192.168.1"; }, 1068, 1},
    {"empty address", [](Tables& t) { t.read.cell(1, rd::IP_Address) = ""; }, 1068, 1},
    {"fault in row 3 reports row 3",
     [](Tables& t) {
         // Rows 2 and 3 copy row 1 and get their own descriptions so no duplicate is raised; row
         // 3's blank type then names row 3.
         t.read.rows[2] = t.read.rows[0];
         t.read.rows[1] = t.read.rows[0];
         t.read.cell(2, rd::Description) = "second";
         t.read.cell(3, rd::Description) = "third";
         t.read.cell(3, rd::Type) = "";
     },
     1061, 3},
    {"switched-off rows are not checked",
     [](Tables& t) {
         // An Enable of "N" or empty skips the row whatever else it holds, so row 3's bad
         // community is not reported.
         t.read.rows[1] = {"N", "Harbor", "", "", "", "Y", "", "", "", "", "Bad", "bad", "", ""};
         t.read.rows[2] = {"", "x y", "", "", "", "", "", "", "", "", "", "", "", ""};
     },
     0, 0},
    // A row without a community name ends the table when it is saved: rows below it that hold text
    // would be dropped, so the row is named; an all-blank one is simply the end.
    {"text below a blank community name names the blank row",
     [](Tables& t) {
         // Row 2's blank community ends the table while row 3 still holds text, so row 2 is named.
         // The following cases show the same for a blank row inserted at the top, for text in the
         // last row at index 255, and, with entry 1133, for the write table.
         t.read.rows[1][uc::snmp::cellOf(rd::Community_Name)] = "  ";
         t.read.rows[2] = {"Y", "Harbor", "", "", "", "", "", "", "", "", "Bad", "", "", ""};
     },
     1132, 2},
    {"an inserted row above the table names row 1", [](Tables& t) { uc::snmp::insertTrapRow(t.read, 1); },
     1132, 1},
    {"text far below counts: the mnemonic of row 256",
     [](Tables& t) { t.read.rows[255][uc::snmp::cellOf(rd::Mnemonic)] = "m"; }, 1132, 2},
    {"write table: text below a blank community name",
     [](Tables& t) { t.write.rows[2][uc::snmp::cellOf(wr::Description)] = "lost"; }, 1133, 2},
    {"ticked check boxes below are no text",
     [](Tables& t) {
         // Check-box values are not text, so row 6 below the blank row 2 passes even with its
         // ticks set.
         t.read.rows[5] = {"Y", "", "", "Y", "Y", "Y", "", "", "", "", "", "", "", ""};
         t.write.rows[7][uc::snmp::cellOf(wr::Enable)] = "N";
     },
     0, 0},
    {"hidden cells below are no text",
     [](Tables& t) {
         // Conversion cells hold values below the end without counting as text.
         t.read.rows[3][uc::snmp::cellOf(rd::Conversion)] = "None";
         t.write.rows[3][uc::snmp::cellOf(wr::Conversion)] = "Float";
     },
     0, 0},
    {"blanks and control characters below are no text",
     [](Tables& t) {
         // Cells holding only blanks, tabs or CR/LF count as empty.
         t.read.rows[3][uc::snmp::cellOf(rd::Description)] = " \t ";
         t.read.rows[4][uc::snmp::cellOf(rd::Mnemonic)] = "\r\n";
     },
     0, 0},
    {"the blank row's own text does not count",
     [](Tables& t) { t.read.rows[1][uc::snmp::cellOf(rd::Description)] = "alone"; }, 0, 0},
    {"rows above the blank row are checked first",
     [](Tables& t) {
         // The fault in row 1 is found before the end-of-table check reaches the text in row 3.
         t.read.cell(1, rd::Type) = "";
         t.read.rows[2][uc::snmp::cellOf(rd::Mnemonic)] = "m";
     },
     1061, 1},
    {"the read table's end comes before the write table's rules",
     [](Tables& t) {
         // The read table's end is checked before any write row.
         t.read.rows[2][uc::snmp::cellOf(rd::Mnemonic)] = "m";
         t.write.cell(1, wr::Type) = "";
     },
     1132, 2},
    // Write table.
    {"write community with a blank", [](Tables& t) { t.write.cell(1, wr::Community_Name) = "a b"; }, 1078, 1},
    {"write type empty", [](Tables& t) { t.write.cell(1, wr::Type) = ""; }, 1069, 1},
    {"write position empty", [](Tables& t) { t.write.cell(1, wr::Position) = ""; }, 1070, 1},
    {"write start bit empty", [](Tables& t) { t.write.cell(1, wr::Bit) = ""; }, 1071, 1},
    {"write string row with start bit 1",
     [](Tables& t) {
         t.write.cell(1, wr::Type) = "String";
         t.write.cell(1, wr::Bit) = "1";
     },
     1072, 1},
    {"write int row with 65 bits", [](Tables& t) { t.write.cell(1, wr::NumBits) = "65"; }, 1073, 1},
    {"write string row with 17 bytes",
     [](Tables& t) {
         t.write.cell(1, wr::Type) = "String";
         t.write.cell(1, wr::NumBits) = "17";
     },
     1074, 1},
    {"write description with an underscore", [](Tables& t) { t.write.cell(1, wr::Description) = "set_p"; },
     1079, 1},
    {"read faults come before write faults",
     [](Tables& t) {
         // Both type cells are blank; the read one is reported.
         t.read.cell(1, rd::Type) = "";
         t.write.cell(1, wr::Type) = "";
     },
     1061, 1},
    // Descriptions of both tables.
    {"same description in both tables", [](Tables& t) { t.write.cell(1, wr::Description) = "temp"; }, 1080,
     0},
    {"descriptions differing in case pass", [](Tables& t) { t.write.cell(1, wr::Description) = "tEmp"; }, 0,
     0},
    {"two empty descriptions",
     [](Tables& t) {
         // Empty descriptions are compared like any other, and the comparison is case-sensitive,
         // as the "tEmp" case passes.
         t.read.cell(1, rd::Description) = "";
         t.write.cell(1, wr::Description) = "";
     },
     1080, 0},
    {"a switched-off row's description does not count",
     [](Tables& t) {
         // A disabled write row is left out of the duplicate check.
         t.write.cell(1, wr::Description) = "temp";
         t.write.cell(1, wr::Enable) = "N";
     },
     0, 0},
    {"row rules of the write table come before duplicates",
     [](Tables& t) {
         // Row 2 repeats the "temp" of the read row and of write row 1 and also has a blank start
         // bit; its row rule is reported first.
         t.write.cell(1, wr::Description) = "temp";
         t.write.rows[1] = t.write.rows[0];
         t.write.cell(2, wr::Bit) = "";
     },
     1071, 2},
};

TEST(TrapCheck, FirstFailureInRuleOrder) {
    for (const CheckCase& c : Check_Cases) {
        Tables t;
        c.change(t);
        const auto failure = uc::snmp::Controllo_dati(t.read, t.write);
        if (c.entry == 0) {
            // gtest evaluates the streamed message only when the expectation fails, so failure is
            // dereferenced only when it holds a value.
            EXPECT_FALSE(failure) << c.name << ": " << failure->entry << " row " << failure->row;
        } else {
            // ASSERT ends the whole test on a missing failure, skipping the later cases, and keeps
            // the comparison below from reading an empty result.
            ASSERT_TRUE(failure) << c.name;
            EXPECT_EQ(std::make_pair(failure->entry, failure->row), std::make_pair(c.entry, c.row))
                << c.name << ": " << failure->entry << " row " << failure->row;
        }
    }
}

// A failure names the cell its rule is about, so that a caller can point at it; the rules on a
// whole row or on both tables name none.
TEST(TrapCheck, FailureNamesTheCellOfItsRule) {
    using uc::snmp::cellOf;
    using uc::snmp::TrapCell;
    // Each case gives the cell the failure must name, or nullopt for a rule on a whole table or on
    // both tables.
    const struct {
        const char* name;
        std::function<void(Tables&)> change;
        std::optional<TrapCell> cell;
    } cases[] = {
        {"read type blank", [](Tables& t) { t.read.cell(1, rd::Type) = ""; },
         TrapCell{TrapKind::Read, cellOf(rd::Type)}},
        {"read timer names the time, not the tick",
         [](Tables& t) {
             // The timer rule is about the tick and the time together, but the failure names the
             // Time cell.
             t.read.cell(1, rd::On_Timer) = "Y";
             t.read.cell(1, rd::Time) = "0";
         },
         TrapCell{TrapKind::Read, cellOf(rd::Time)}},
        {"read trap destination", [](Tables& t) { t.read.cell(1, rd::IP_Address) = "1.2.3"; },
         TrapCell{TrapKind::Read, cellOf(rd::IP_Address)}},
        {"write string row not at bit 0",
         [](Tables& t) {
             t.write.cell(1, wr::Type) = "String";
             t.write.cell(1, wr::Bit) = "2";
         },
         TrapCell{TrapKind::Write, cellOf(wr::Bit)}},
        {"text below the end of a table",
         [](Tables& t) { t.write.rows[2][cellOf(wr::Description)] = "lost"; }, std::nullopt},
        {"duplicate descriptions", [](Tables& t) { t.write.cell(1, wr::Description) = "temp"; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        Tables t;
        c.change(t);
        const auto failure = uc::snmp::Controllo_dati(t.read, t.write);
        ASSERT_TRUE(failure) << c.name;
        // The optional is compared as a whole, so a cell where none is expected fails, and so does
        // the reverse.
        EXPECT_EQ(failure->cell, c.cell) << c.name << ": entry " << failure->entry;
    }
}

// The texts are set here, so the test does not depend on the built-in wording.
TEST(TrapCheck, MessageJoinsRowPrefixNumberAndRule) {
    uc::i18n::StringTable strings;
    strings.set(1060, "Error row ");
    strings.set(1061, "!! [SNMP Read] Type must be selected");
    strings.set(1080, "Error!! The Descriptions must be all differents");
    // With row 3, the message is entry 1060, the number 3 and entry 1061 joined with no added
    // spaces.
    EXPECT_EQ(uc::snmp::trapCheckMessage({1061, 3}, strings),
              "Error row 3!! [SNMP Read] Type must be selected");
    // Row 0 leaves out the prefix and the number, giving entry 1080 alone.
    EXPECT_EQ(uc::snmp::trapCheckMessage({1080, 0}, strings),
              "Error!! The Descriptions must be all differents");
}

} // namespace
