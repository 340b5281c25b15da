/*
 * Checks the functions that put integers and byte strings into a fixed-size byte array at a
 * record's position, start bit and bit count, read them back, clip them to the 32-bit answer a GET
 * gives, and turn typed text into a RecordInput. Records come from the two helpers below, and each
 * store goes into a zeroed or 0xFF-filled array. Whole arrays are compared, so a stray byte
 * written anywhere fails the test. Stores that are refused are also checked to leave the array
 * exactly as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/image/record_value.hpp"

namespace {

using namespace uc::image;

// An integer record, marked only by the Record_Integer flag.
AccessRecord intRecord(uint16_t position, uint16_t startBit, uint16_t sizeBits) {
    AccessRecord r;
    r.position = position;
    r.startBit = startBit;
    r.sizeBits = sizeBits;
    r.flags = Record_Integer;
    return r;
}

// A record with no flags, which these tests use as a string record; 4 bytes give sizeBits 32.
AccessRecord stringRecord(uint16_t position, uint16_t bytes, uint16_t startBit = 0) {
    AccessRecord r;
    r.position = position;
    r.startBit = startBit;
    r.sizeBits = static_cast<uint16_t>(bytes * 8);
    return r;
}

using Array = std::array<uint8_t, Record_Array_Bytes>;

struct IntCase {
    const char* what;
    AccessRecord record;
    int64_t value;
    std::vector<std::pair<size_t, uint8_t>> bytes; // the array bytes that hold it (all others zero)
    int32_t snmp;                                  // what a GET answers
};

// Each case stores a value, then compares every array byte, the value read back and the GET
// answer. For example, 0x3FF at start bit 3 of byte 2 becomes 0x3FF << 3 = 0x1FF8, so byte 2 holds
// 0xF8 and byte 3 holds 0x1F.
TEST(RecordValue, IntegersSitLeastSignificantBitFirst) {
    const IntCase cases[] = {
        {"byte-aligned 16 bits are little-endian",
         intRecord(10, 0, 16),
         0x1234,
         {{10, 0x34}, {11, 0x12}},
         0x1234},
        {"a start bit shifts the value up", intRecord(2, 3, 10), 0x3FF, {{2, 0xF8}, {3, 0x1F}}, 0x3FF},
        {"one bit", intRecord(0, 7, 1), 1, {{0, 0x80}}, 1},
        {"31 bits are unsigned",
         intRecord(0, 0, 31),
         0x7FFFFFFF,
         {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0x7F}},
         0x7FFFFFFF},
        {"32 bits are signed", intRecord(4, 0, 32), -1, {{4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}}, -1},
        {"a negative value is sign-extended into 40 bits",
         intRecord(0, 0, 40),
         -2,
         {{0, 0xFE}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}},
         -2},
        {"64 bits at the last byte boundary", intRecord(1016, 0, 64), 5, {{1016, 5}}, 5},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A zeroed array, so only the listed bytes may differ from zero.
        Array array{};
        ASSERT_TRUE(storeRecordInteger(array, c.record, c.value).ok());
        Array expected{};
        for (const auto& [at, b] : c.bytes)
            expected[at] = b;
        EXPECT_EQ(array, expected);
        EXPECT_EQ(recordInteger(array, c.record), c.value);
        EXPECT_EQ(recordSnmpInteger(array, c.record), c.snmp);
    }
}

TEST(RecordValue, NeighbouringBitsAreKept) {
    Array array;
    array.fill(0xFF);
    ASSERT_TRUE(storeRecordInteger(array, intRecord(5, 2, 4), 0).ok());
    // Four bits from bit 2 are mask 0x3C; clearing them in 0xFF leaves 0xC3 and keeps the other
    // bits and bytes.
    EXPECT_EQ(array[5], 0xC3);
    EXPECT_EQ(array[4], 0xFF);
    EXPECT_EQ(array[6], 0xFF);
}

TEST(RecordValue, WiderThan32BitsAnswersClippedToInteger) {
    Array array{};
    const AccessRecord r = intRecord(0, 0, 48);
    // Raw bits are written straight in, so a 48-bit value wider than any GET answer can be set up.
    writeRecordBits(array, r, 0x7FFF00000000ull); // a large positive 48-bit number
    EXPECT_EQ(recordInteger(array, r), 0x7FFF00000000ll);
    // 0x7FFF00000000 is above INT32_MAX, so the answer is clipped to 2147483647; with bit 47 set
    // the 48-bit value is negative and clips to INT32_MIN.
    EXPECT_EQ(recordSnmpInteger(array, r), 2147483647);
    writeRecordBits(array, r, 0x800000000000ull); // the most negative one
    EXPECT_EQ(recordSnmpInteger(array, r), -2147483647 - 1);
}

TEST(RecordValue, RangesAndTypesAreCheckedBeforeAnythingIsStored) {
    struct Case {
        AccessRecord record;
        int64_t value;
        bool ok;
    } const cases[] = {
        {intRecord(0, 0, 8), 255, true},
        {intRecord(0, 0, 8), 256, false},
        {intRecord(0, 0, 8), -1, false},
        {intRecord(0, 0, 31), 2147483647, true},
        {intRecord(0, 0, 32), -2147483648LL, true},
        {intRecord(0, 0, 32), 2147483648LL, false},
        {intRecord(0, 0, 64), -2147483649LL, false},
        {intRecord(0, 0, 0), 0, false},
        {stringRecord(0, 4), 1, false},
    };
    // The cases show the limits: 8 bits take 0..255, 31 bits are unsigned, 32 bits take the full
    // int32 range, 64 bits still refuse values below INT32_MIN, and a zero width or a string
    // record refuses any integer.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.record.sizeBits) + " bits, " + std::to_string(c.value));
        Array array{};
        EXPECT_EQ(storeRecordInteger(array, c.record, c.value).ok(), c.ok);
        if (!c.ok) {
            // A refused store writes nothing, so the array is still all zeros.
            EXPECT_EQ(array, Array{});
        }
    }
}

TEST(RecordValue, StringsAreBytesInOrderPaddedWithZeros) {
    Array array{};
    const AccessRecord r = stringRecord(100, 4);
    ASSERT_TRUE(storeRecordOctets(array, r, "ab").ok());
    EXPECT_EQ(recordOctets(array, r), std::string("ab\0\0", 4));
    EXPECT_EQ(array[100], 'a');
    EXPECT_FALSE(storeRecordOctets(array, r, "abcde").ok());
    EXPECT_EQ(recordOctets(array, r), std::string("ab\0\0", 4)); // refused: unchanged

    // Start bit 4 moves 0xFF to 0xFF0, which spans bytes 0 and 1 as 0xF0 and 0x0F.
    const AccessRecord shifted = stringRecord(0, 1, 4); // a hand-edited start bit: the byte straddles two
    ASSERT_TRUE(storeRecordOctets(array, shifted, "\xFF").ok());
    EXPECT_EQ(array[0], 0xF0);
    EXPECT_EQ(array[1], 0x0F);
}

TEST(RecordValue, BitsPastTheArrayReadAsZeroAndAreNeverWritten) {
    // The storage runs 4 bytes past the span and is filled with 0xAA, so any write past the end
    // would show there.
    std::vector<uint8_t> storage(Record_Array_Bytes + 4, 0xAA);
    const std::span<uint8_t> array(storage.data(), Record_Array_Bytes);
    const AccessRecord r = intRecord(1022, 0, 64);
    ASSERT_TRUE(storeRecordInteger(array, r, -1).ok());
    EXPECT_EQ(array[1022], 0xFF);
    EXPECT_EQ(array[1023], 0xFF);
    EXPECT_EQ(storage[Record_Array_Bytes], 0xAA);
    // Only bytes 1022 and 1023 lie inside the array; the bits past the end read as zero, so the
    // 64-bit -1 reads back as 0xFFFF.
    EXPECT_EQ(recordInteger(array, r), 0xFFFF);
    // A record lying wholly past the array reads as 0.
    AccessRecord far = intRecord(0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(recordInteger(array, far), 0);
}

TEST(RecordValue, TypedInput) {
    struct Case {
        AccessRecord record;
        const char* text;
        bool ok;
        std::optional<int64_t> integer;
        std::string octets;
    } const cases[] = {
        {intRecord(0, 0, 16), "42", true, 42, ""},
        {intRecord(0, 0, 16), "0x1F", true, 31, ""},
        {intRecord(0, 0, 32), "-7", true, -7, ""},
        {intRecord(0, 0, 16), "-7", false, {}, ""},
        {intRecord(0, 0, 16), "4x", false, {}, ""},
        {intRecord(0, 0, 16), "", false, {}, ""},
        {intRecord(0, 0, 16), "99999999999999999999999", false, {}, ""},
        {stringRecord(0, 4), "abc", true, {}, "abc"},
        {stringRecord(0, 4), "0x00ff", true, {}, std::string("\0\xff", 2)},
        {stringRecord(0, 4), "0x0", false, {}, ""},
        {stringRecord(0, 2), "abc", false, {}, ""},
    };
    // For integer records, "0x" marks hex and a minus sign is accepted only at 32 bits. For string
    // records, "0x00ff" gives the bytes 00 FF, while "0x0" and text longer than the record are
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordInput input;
        const uc::platform::Status parsed = parseRecordInput(c.record, c.text, input);
        EXPECT_EQ(parsed.ok(), c.ok) << parsed.error();
        if (c.ok) {
            EXPECT_EQ(input.integer, c.integer);
            EXPECT_EQ(input.octets, c.octets);
        }
    }
}

} // namespace
