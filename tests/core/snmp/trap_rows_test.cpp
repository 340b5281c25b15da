/*
 * Tests row editing on trap tables. Insert and delete shift whole rows within the fixed 256 rows,
 * and Index_Row_Build numbers only the enabled rows. Copy, check and paste move one row through a
 * clipboard vector, with flags that remember which grid the row came from; checkTrapPaste must be
 * asked before pasteTrapRow writes.
 */
#include <gtest/gtest.h>

#include "core/snmp/trap_rows.hpp"

namespace {

using uc::snmp::TrapKind;
using uc::snmp::TrapTable;
using rd = uc::snmp::ReadColumn;
using wr = uc::snmp::WriteColumn;

// Row r holds "r" in its community name and its hidden cells.
TrapTable numberedReadTable() {
    // Each row gets its own hidden On_Command and Conversion values, so a shift that moved only
    // the shown cells would fail the checks.
    TrapTable t = uc::snmp::blankTrapTable(TrapKind::Read);
    for (int r = 1; r <= 256; ++r) {
        t.cell(r, rd::Community_Name) = std::to_string(r);
        t.cell(r, rd::On_Command) = "Y";
        t.cell(r, rd::Conversion) = "c" + std::to_string(r);
    }
    return t;
}

// All cells empty, unlike a blank table's row, which has Enable set.
const uc::snmp::TrapRow Empty_Read_Row(uc::snmp::trapCellCount(TrapKind::Read));

TEST(TrapRows, InsertMovesWholeRowsDownAndLeavesNumbersAlone) {
    TrapTable t = numberedReadTable();
    const std::vector<int> numbers = t.numbers;
    // Inserting does not renumber; numbers stay as they were until Index_Row_Build runs.
    uc::snmp::insertTrapRow(t, 5);
    EXPECT_EQ(t.rows[4], Empty_Read_Row);
    EXPECT_EQ(t.cell(4, rd::Community_Name), "4");
    EXPECT_EQ(t.cell(6, rd::Community_Name), "5");
    EXPECT_EQ(t.cell(6, rd::Conversion), "c5");
    EXPECT_EQ(t.cell(256, rd::Community_Name), "255"); // the old row 256 is lost
    EXPECT_EQ(t.numbers, numbers);
}

TEST(TrapRows, DeleteMovesWholeRowsUpAndClearsTheLast) {
    TrapTable t = numberedReadTable();
    // Row 6 moves up to row 5, and row 256 is left empty.
    uc::snmp::deleteTrapRow(t, 5);
    EXPECT_EQ(t.cell(5, rd::Community_Name), "6");
    EXPECT_EQ(t.cell(5, rd::Conversion), "c6");
    EXPECT_EQ(t.cell(255, rd::Community_Name), "256");
    EXPECT_EQ(t.rows[255], Empty_Read_Row);
}

TEST(TrapRows, InsertOrDeleteAtTheLastRowOnlyClearsIt) {
    // At row 256 neither operation has anything to shift, so each one only empties that row.
    for (auto op : {&uc::snmp::insertTrapRow, &uc::snmp::deleteTrapRow}) {
        TrapTable t = numberedReadTable();
        op(t, 256);
        EXPECT_EQ(t.rows[255], Empty_Read_Row);
        EXPECT_EQ(t.cell(255, rd::Community_Name), "255");
        EXPECT_EQ(t.cell(1, rd::Community_Name), "1");
    }
}

TEST(TrapRows, RenumberingCountsOnlyEnabledRows) {
    TrapTable t = uc::snmp::blankTrapTable(TrapKind::Write);
    t.cell(2, wr::Enable) = "N";
    t.cell(4, wr::Enable) = "y";
    t.cell(5, wr::Enable) = "";
    // Enable N and empty give 0, while lowercase y counts. The other 253 rows keep the blank
    // table's enabled Enable, so 254 rows are on and row 256 gets 254.
    uc::snmp::Index_Row_Build(t);
    EXPECT_EQ((std::vector<int>(t.numbers.begin(), t.numbers.begin() + 6)),
              (std::vector<int>{1, 0, 2, 3, 0, 4}));
    EXPECT_EQ(t.numbers[255], 254);
}

// The checks run in this order. First comes an empty clipboard or one copied from the other grid,
// then a clipboard of the wrong length, then a target row with content. So the short clipboard
// against a row with content gives WrongClipboard, not AskOverwrite.
TEST(TrapRows, PasteChecksInOrder) {
    TrapTable read = numberedReadTable();
    TrapTable write = uc::snmp::blankTrapTable(TrapKind::Write);
    std::vector<std::string> clipboard;
    uc::snmp::TrapCopyFlags flags;
    EXPECT_EQ(uc::snmp::checkTrapPaste(read, 1, clipboard, flags), uc::snmp::PasteCheck::NothingCopied);

    uc::snmp::copyTrapRow(read, 3, clipboard, flags);
    EXPECT_TRUE(flags.Do_Copy_In_Read);
    EXPECT_FALSE(flags.Do_Copy_In_Write);
    EXPECT_EQ(clipboard, read.rows[2]);
    EXPECT_EQ(uc::snmp::checkTrapPaste(write, 1, clipboard, flags),
              uc::snmp::PasteCheck::NothingCopied); // other grid
    EXPECT_EQ(uc::snmp::checkTrapPaste(read, 1, clipboard, flags), uc::snmp::PasteCheck::AskOverwrite);

    // A row whose only content is its check boxes is free.
    read.rows[0] = Empty_Read_Row;
    read.rows[0][uc::snmp::cellOf(rd::Enable)] = read.rows[0][uc::snmp::cellOf(rd::On_Change)] =
        read.rows[0][uc::snmp::cellOf(rd::On_Timer)] = "Y";
    // Blanks alone do not count as content.
    read.rows[0][uc::snmp::cellOf(rd::Mnemonic)] = "  ";
    EXPECT_EQ(uc::snmp::checkTrapPaste(read, 1, clipboard, flags), uc::snmp::PasteCheck::Ready);
    // A hidden cell that is not a check box counts as content.
    read.rows[0][uc::snmp::cellOf(rd::Conversion)] = "None";
    EXPECT_EQ(uc::snmp::checkTrapPaste(read, 1, clipboard, flags), uc::snmp::PasteCheck::AskOverwrite);

    std::vector<std::string> shortClipboard(clipboard.begin(), clipboard.end() - 1);
    EXPECT_EQ(uc::snmp::checkTrapPaste(read, 1, shortClipboard, flags), uc::snmp::PasteCheck::WrongClipboard);

    uc::snmp::copyTrapRow(write, 1, clipboard, flags);
    EXPECT_FALSE(flags.Do_Copy_In_Read);
    EXPECT_TRUE(flags.Do_Copy_In_Write);
    EXPECT_EQ(uc::snmp::checkTrapPaste(read, 1, clipboard, flags), uc::snmp::PasteCheck::NothingCopied);
    // Each refusal has its own string table entry.
    EXPECT_EQ(uc::snmp::pasteCheckEntry(uc::snmp::PasteCheck::NothingCopied), 1102);
    EXPECT_EQ(uc::snmp::pasteCheckEntry(uc::snmp::PasteCheck::WrongClipboard), 1101);
    EXPECT_EQ(uc::snmp::pasteCheckEntry(uc::snmp::PasteCheck::AskOverwrite), 1100);
}

// Paste copies hidden cells and Enable too, and leaves the clipboard as it was, so the same row
// can be pasted twice.
TEST(TrapRows, PasteCopiesEveryCellAndKeepsTheClipboard) {
    TrapTable read = numberedReadTable();
    std::vector<std::string> clipboard;
    uc::snmp::TrapCopyFlags flags;
    read.cell(7, rd::Enable) = "N";
    uc::snmp::copyTrapRow(read, 7, clipboard, flags);
    uc::snmp::pasteTrapRow(read, 1, clipboard);
    uc::snmp::pasteTrapRow(read, 2, clipboard);
    EXPECT_EQ(read.rows[0], read.rows[6]);
    EXPECT_EQ(read.rows[1], read.rows[6]);
    EXPECT_EQ(read.cell(1, rd::Conversion), "c7");
    EXPECT_EQ(read.cell(1, rd::Enable), "N");
}

} // namespace
