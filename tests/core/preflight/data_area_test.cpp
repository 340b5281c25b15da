/*
 * Tests of the preflight data map. recordBits turns an access record's byte position, start bit
 * and size into an absolute bit range. dataMap lays the trap document's rows over the read and
 * write areas whose byte sizes come from ParGen, and reports rows, free ranges and pairwise
 * overlaps. rowsAt answers which rows cover a given bit.
 */
#include <gtest/gtest.h>

#include "core/preflight/data_area.hpp"
#include "project_builder.hpp"

namespace {

using namespace uc::preflight;
using uc::comm::ParGenLoad;
using uc::snmp::TrapLoad;
using namespace uc::test::preflight;

TEST(DataArea, ARecordCoversItsBitsFromPositionAndStartBit) {
    uc::image::AccessRecord r;
    r.position = 2;
    r.startBit = 3;
    r.sizeBits = 10;
    ASSERT_TRUE(recordBits(r));
    // Byte 2, bit 3 is bit 19, and 10 bits end at bit 28, which is byte 3, bit 4.
    EXPECT_EQ(rangeName(*recordBits(r)), "2.3-3.4"); // runs on from bit 7 of byte 2 into byte 3
    r.sizeBits = 0;
    // A zero size gives no range at all.
    EXPECT_FALSE(recordBits(r));
    r.position = 0xFFFF;
    r.startBit = 0xFFFF;
    r.sizeBits = 0xFFFF;
    // All three maximums are summed without wrapping, so the arithmetic is done wider than 16
    // bits.
    EXPECT_EQ(recordBits(r)->last, 0xFFFFu * 8 + 0xFFFF + 0xFFFF - 1); // no wrap-around
}

TEST(DataArea, SizesAreTheImagesBitsForIntegersAndBytesForStrings) {
    const TrapLoad trap = trapLoad(
        {{{"Position", "4"}, {"NumBits", "12"}}, {{"Position", "6"}, {"Type", "String"}, {"NumBits", "2"}}},
        {{{"Enable", "N"}}, {{"Position", "0"}, {"Bit", "7"}, {"NumBits", "1"}}});
    const DataMap map = dataMap(parGenLoad({{"PROFINET_NB_OUT", "8"}, {"PROFINET_NB_IN", "2"}}), trap);

    EXPECT_EQ(map.read.areaBytes, 8u);
    ASSERT_EQ(map.read.rows.size(), 2u);
    // Row 1 is 12 bits at byte 4, covering bits 32–43. Row 2 is a string whose NumBits of 2 counts
    // bytes, giving 16 bits from bit 48 to 63.
    EXPECT_EQ(map.read.rows[0], (MapRow{1, "rd1", BitRange{32, 43}}));
    EXPECT_EQ(map.read.rows[1], (MapRow{2, "rd2", BitRange{48, 63}}));
    // Free ranges are the gaps inside the 8-byte area, that is 64 bits, in ascending order.
    EXPECT_EQ(map.read.free, (std::vector<BitRange>{{0, 31}, {44, 47}}));
    EXPECT_TRUE(map.read.overlaps.empty());

    EXPECT_EQ(map.write.areaBytes, 2u);
    ASSERT_EQ(map.write.rows.size(), 1u); // the disabled row 1 is not in the image
    // Byte 0, bit 7, one bit long, gives the single bit 7 of the 2-byte area.
    EXPECT_EQ(map.write.rows[0], (MapRow{2, "wr2", BitRange{7, 7}}));
    EXPECT_EQ(map.write.free, (std::vector<BitRange>{{0, 6}, {8, 15}}));
}

TEST(DataArea, OverlapsPairEveryTwoRowsThatShareBits) {
    const TrapLoad trap = trapLoad({}, {{{"Position", "0"}, {"NumBits", "16"}},
                                        {{"Position", "1"}, {"NumBits", "4"}},
                                        {{"Position", "1"}, {"Bit", "2"}, {"NumBits", "8"}},
                                        {{"Position", "2"}, {"Bit", "1"}}});
    const TableMap map = dataMap(parGenLoad({}), trap).write;
    EXPECT_EQ(map.overlaps, (std::vector<MapOverlap>{
                                {1, 2, {8, 11}}, {1, 3, {10, 15}}, {2, 3, {10, 11}}, {3, 4, {17, 17}}}));
    // With no NB_IN given, the free range runs from just past row 4's bit 24 to bit 255.
    EXPECT_EQ(map.free, (std::vector<BitRange>{{25, 32 * 8 - 1}}));
}

TEST(DataArea, WithoutAValidAreaTheFreeRangesSpanTheArray) {
    const DataMap map = dataMap(parGenLoad({{"PROFINET_NB_OUT", "0"}}), trapLoad({{{"Position", "0"}}}, {}));
    EXPECT_FALSE(map.read.areaBytes);
    // NB_OUT of 0 gives no area size, so the free ranges run to the end of the data array. They
    // start at 8 because row 1 at byte 0 covers bits 0–7.
    EXPECT_EQ(map.read.free, (std::vector<BitRange>{{8, Data_Array_Bits - 1}}));
}

TEST(DataArea, RowsBeyondTheAreaLeaveNoFreeRangeThere) {
    const DataMap map = dataMap(parGenLoad({{"PROFINET_NB_OUT", "2"}}),
                                trapLoad({{{"Position", "1"}, {"NumBits", "16"}}}, {}));
    // The row covers bits 8–23 of a 16-bit area. Only bits 0–7 are free, and nothing is reported
    // past the area's end.
    EXPECT_EQ(map.read.free, (std::vector<BitRange>{{0, 7}}));
}

TEST(DataArea, HitTestFindsTheRowsAtABit) {
    const TrapLoad trap =
        trapLoad({{{"Position", "0"}, {"NumBits", "12"}}, {{"Position", "1"}, {"Bit", "2"}}}, {});
    const TableMap map = dataMap(parGenLoad({}), trap).read;
    // Row 1 covers bits 0–11 and row 2 covers 10–17. Bits 10 and 11 return both rows in ascending
    // order, and bit 18 returns none.
    EXPECT_EQ(rowsAt(map, 0), (std::vector<int>{1}));
    EXPECT_EQ(rowsAt(map, 9), (std::vector<int>{1}));
    EXPECT_EQ(rowsAt(map, 10), (std::vector<int>{1, 2}));
    EXPECT_EQ(rowsAt(map, 11), (std::vector<int>{1, 2}));
    EXPECT_EQ(rowsAt(map, 12), (std::vector<int>{2}));
    EXPECT_EQ(rowsAt(map, 17), (std::vector<int>{2}));
    EXPECT_TRUE(rowsAt(map, 18).empty());
}

} // namespace
