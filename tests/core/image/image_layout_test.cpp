/*
 * Checks the byte layout of serialized images. A round trip through serializeImage and
 * deserializeImage keeps every field, chosen fields land at fixed offsets least significant byte
 * first, and the stored checksum is the byte sum of the parameter block.
 */
#include <gtest/gtest.h>

#include "core/image/image_dump.hpp"
#include "core/image/image_layout.hpp"
#include "image_test_support.hpp"

namespace uc::test::image {
namespace {

using namespace uc::image;

// Every field of the record gets a value of its own, so a field written to the wrong place or
// read back from another shows up.
ConfigImage distinctImage() {
    ConfigImage img;
    uint32_t next = 1;
    // Integral fields get next × 0x01010101 + 0x00204060, so neighbouring fields differ in every
    // byte; for next = 1 that is 0x01214161. Each array element gets a value of its own.
    auto fill = [&next](size_t, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_integral_v<T>) {
            field = static_cast<T>(next * 0x01010101u + 0x00204060u);
            ++next;
        } else {
            for (auto& v : field) {
                v = static_cast<std::decay_t<decltype(v)>>(next * 0x01030507u);
                ++next;
            }
        }
    };
    forEachField(img.parameters, fill);
    // Both tables, every record, whether in use or not.
    for (auto* table : {&img.readRecords, &img.writeRecords})
        for (AccessRecord& r : *table)
            forEachRecordField(r, fill);
    return img;
}

TEST(ImageLayout, SerialisedImageReadsBackFieldForField) {
    const ConfigImage img = distinctImage();
    const std::string bytes = serializeImage(img);
    ASSERT_EQ(bytes.size(), Image_Size);
    // Equal means no field was lost, moved or swapped with another.
    EXPECT_EQ(deserializeImage(bytes), img);
}

TEST(ImageLayout, FieldsLandAtTheirImageOffsetsLittleEndian) {
    ConfigImage img;
    img.parameters.reserved0 = 0x11223344;
    img.parameters.snmpFlags = 0x1B4;
    img.parameters.reserved556[7] = 0xA1A2A3A4; // record bytes 584 to 587, the last before the gap
    img.parameters.reserved588[0] = 0x5A;       // record byte 588
    img.parameters.reserved716 = 0xCAFEBABE;    // record bytes 716 to 719
    img.readRecords[0].trapDestination = 0xC0A8017D;
    img.writeRecords[255].trapDestination = 0x01020304;
    const std::string b = serializeImage(img);
    EXPECT_EQ(hexOf(b.substr(0, 4)), "44 33 22 11");
    EXPECT_EQ(hexOf(b.substr(432, 4)), "B4 01 00 00");
    EXPECT_EQ(hexOf(b.substr(584, 4)), "A4 A3 A2 A1");
    // The 1324 bytes from 588 to 1911 must all be zero.
    EXPECT_EQ(b.substr(588, 1912 - 588), std::string(1324, '\0'));
    // reserved588 begins at image byte 1912.
    EXPECT_EQ(hexOf(b.substr(1912, 1)), "5A");
    EXPECT_EQ(hexOf(b.substr(2040, 4)), "BE BA FE CA");
    // The trap destination sits at record byte 44, least significant byte first.
    EXPECT_EQ(hexOf(b.substr(2048 + 44, 4)), "7D 01 A8 C0");
    // The last write record ends the image, so its trap destination fills the last four bytes.
    EXPECT_EQ(hexOf(b.substr(Image_Size - 4, 4)), "04 03 02 01");
}

TEST(ImageLayout, ChecksumIsTheByteSumOfTheParameterBlock) {
    ConfigImage img;
    img.parameters.reserved588.fill(0xFF);
    img.readRecords[3].position = 0xFFFF; // the tables are not covered
    const std::string b = serializeImage(img);
    uint32_t sum = 0;
    // The parameter block before the checksum: bytes 0 to 2043.
    for (size_t i = 0; i < 2044; ++i)
        sum += static_cast<unsigned char>(b[i]);
    EXPECT_EQ(storedChecksum(b), sum);
    // Stored at 2044 with the least significant byte first. The top byte is always zero, since at
    // most 2044 × 255 = 521220, below 2^24.
    EXPECT_EQ(hexOf(b.substr(2044, 4)),
              hexOf(std::string{static_cast<char>(sum & 0xFF), static_cast<char>(sum >> 8),
                                static_cast<char>(sum >> 16), '\0'}));
}

} // namespace
} // namespace uc::test::image
