/*
 * Tests the fill helpers. countOn steps the number at the end of a text, and fillTrapSeries copies
 * row 1 into the rows below, continuing position and bit and counting descriptions on.
 */
#include <gtest/gtest.h>

#include "core/snmp/trap_fill.hpp"

namespace {

namespace snmp = uc::snmp;
using wr = snmp::WriteColumn;

TEST(TrapFill, CountOnKeepsTheNumbersWidth) {
    // A trailing number grows by step and keeps at least its digit count: t007 plus 3 is t010, and
    // temp9 plus 1 widens to temp10. Text with no trailing digits, the empty text, and the
    // ten-digit run in a1234567890 come back unchanged.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"temp1", 1, "temp2"}, {"temp9", 1, "temp10"},
        {"t09", 1, "t10"},     {"t007", 3, "t010"},
        {"x", 4, "x"},         {"", 1, ""},
        {"12", 2, "14"},       {"a1234567890", 1, "a1234567890"},
    };
    for (const auto& [text, step, next] : cases)
        EXPECT_EQ(snmp::countOn(text, step), next) << text;
}

// Rows continue where the row above ends: Int rows by bits, String rows by whole bytes.
TEST(TrapFill, SeriesContinuesPositionsAndCountsDescriptions) {
    struct Case {
        const char* type;
        const char* position;
        const char* bit;
        const char* numBits;
        std::vector<std::pair<std::string, std::string>> next; // position, bit of rows 2 and 3
    };
    // Int example: position 10, bit 2 and 12 bits end at bit offset 14. So row 2 starts at
    // position 10 + 14 / 8 = 11, bit 14 % 8 = 6, and row 3 at offset 6 + 12 = 18, which is
    // position 13, bit 2. The type is matched without case. String rows add NumBits to the
    // position and keep bit 0.
    const std::vector<Case> cases = {
        {"Int", "0", "0", "1", {{"0", "1"}, {"0", "2"}}},
        {"Int", "10", "2", "12", {{"11", "6"}, {"13", "2"}}},
        {"INT", "3", "7", "16", {{"5", "7"}, {"7", "7"}}},
        {"String", "20", "0", "4", {{"24", "0"}, {"28", "0"}}},
        {"Int", "1022", "0", "16", {{"", ""}, {"", ""}}}, // beyond the data area: left empty
        {"Int", "", "", "8", {{"", ""}, {"", ""}}},       // nothing to continue from
    };
    const std::vector<size_t> cells = {snmp::cellOf(wr::Type), snmp::cellOf(wr::Position),
                                       snmp::cellOf(wr::Bit), snmp::cellOf(wr::NumBits),
                                       snmp::cellOf(wr::Description)};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.position);
        snmp::TrapTable t = snmp::blankTrapTable(snmp::TrapKind::Write);
        t.cell(1, wr::Type) = c.type;
        t.cell(1, wr::Position) = c.position;
        t.cell(1, wr::Bit) = c.bit;
        t.cell(1, wr::NumBits) = c.numBits;
        t.cell(1, wr::Description) = "sig1";
        t.cell(2, wr::Mnemonic) = "kept";
        // Fills rows 2 and 3 from row 1 with 1024 as the end of the data area. Only the listed
        // cells are written.
        snmp::fillTrapSeries(t, 0, 2, cells, 1024);
        for (int r = 2; r <= 3; ++r) {
            EXPECT_EQ(t.cell(r, wr::Position), c.next[static_cast<size_t>(r - 2)].first);
            EXPECT_EQ(t.cell(r, wr::Bit), c.next[static_cast<size_t>(r - 2)].second);
            EXPECT_EQ(t.cell(r, wr::Type), c.type);
            EXPECT_EQ(t.cell(r, wr::Description), "sig" + std::to_string(r));
        }
        EXPECT_EQ(t.cell(2, wr::Mnemonic), "kept"); // not among the filled cells
        // The row after the filled ones is left alone.
        EXPECT_EQ(t.cell(4, wr::Description), "");
    }
}

} // namespace
