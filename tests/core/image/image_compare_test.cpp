/*
 * Checks the comparison of two configuration images built from the golden full image. Each test
 * copies the image, deserializes it, changes one field, serializes it again and compares it with
 * the original. Each difference becomes a readable line through differenceLine and a JSON entry
 * through comparisonToJson, and side labels can replace the default words device and project.
 * Other tests cover the checksum state, that a flipped bit in any byte is seen, and that an image
 * of another size is refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/image/image_compare.hpp"
#include "core/image/image_layout.hpp"
#include "support/temp_dir.hpp"

namespace uc::test {
namespace {

using image::ConfigImage;

// The golden image every test here starts from; the expected lines below quote its values.
std::string fullImage() {
    return readFile(testDataDir() / "image_full" / "bank.bin");
}

// Formats every difference in the order compareImages gives them; empty labels give the words
// device and project seen in the expected lines.
std::vector<std::string> lines(const image::ImageComparison& c, const image::SideLabels& labels = {}) {
    std::vector<std::string> out;
    for (const auto& d : c.differences)
        out.push_back(image::differenceLine(d, labels));
    return out;
}

template <size_t N> void setText(image::TextField<N>& field, std::string_view text) {
    // Zeroes the whole field first, so no byte of the old text stays after the new one.
    field.fill(0);
    std::copy(text.begin(), text.end(), field.begin());
}

TEST(ImageCompare, AnImageEqualsItself) {
    const std::string bytes = fullImage();
    const auto c = image::compareImages(bytes, bytes);
    EXPECT_TRUE(c.equal());
    EXPECT_TRUE(c.a.ok());
    // rfind with position 0 can only match at the start, so this checks that the JSON begins with
    // the equal flag and an empty list.
    EXPECT_EQ(image::comparisonToJson(c).rfind("{\"equal\":true,\"differences\":[],", 0), 0u);
}

// One change to the project side of the full image, and the lines the comparison gives for it.
struct Case {
    const char* name;
    // Applied to a deserialized copy of the device image before that copy is serialized again.
    std::function<void(ConfigImage&)> change;
    std::vector<std::string> expected;
};

TEST(ImageCompare, NamesEachDifferenceAsAPersonReadsIt) {
    const std::string device = fullImage();
    // Records past a table's count are compared as raw bytes. Record 256 is 48 bytes, shown as 96
    // hex digits. reserved6 sits at record byte 6, so its 07 follows 12 zero digits and is
    // followed by the remaining 82.
    const std::vector<Case> cases = {
        {"system name",
         [](ConfigImage& i) { setText(i.parameters.snmpSystemName, "hall 3"); },
         {"SNMP system name: device 'pumpsnmp', project 'hall 3'"}},
        {"read position",
         [](ConfigImage& i) { i.readRecords[2].position = 42; },
         {"read row 3 position: device 1023, project 42"}},
        {"string size",
         [](ConfigImage& i) { i.writeRecords[1].sizeBits = 8; },
         {"write row 2 size: device 128 bits, project 8"}},
        {"gateway",
         [](ConfigImage& i) {
             // With all four octets at 255, the comparison prints the project gateway as none
             // rather than as an address.
             i.parameters.profinetGateway = {255, 255, 255, 255};
         },
         {"PROFINET gateway: device 172.16.4.1, project none"}},
        {"versions",
         [](ConfigImage& i) { i.parameters.snmpFlags |= image::Snmp_Version1; },
         {"SNMP versions: device 3, project 1, 3"}},
        {"privacy protocol",
         [](ConfigImage& i) { i.parameters.snmpFlags ^= image::Snmp_Priv_Des | image::Snmp_Priv_Aes; },
         {"SNMPv3 privacy protocol: device DES, project AES"}},
        {"trap destination",
         [](ConfigImage& i) { i.readRecords[0].trapDestination = 0; },
         {"read row 1 trap destination: device 192.168.1.125, project 0.0.0.0"}},
        {"control character",
         [](ConfigImage& i) { i.readRecords[0].objectName[1] = 0x01; },
         {"read row 1 description: device 'temp', project 't\\x01mp'"}},
        {"bytes after the text",
         [](ConfigImage& i) { i.parameters.snmpLocation[15] = 'x'; },
         {"SNMP location (bytes after the end of the text): device 48616C6C2042000000000000000000"
          "00, project 48616C6C204200000000000000000078"}},
        {"row removed",
         [](ConfigImage& i) {
             // With the count at one, row 2 is in use only on the device side. It is printed whole
             // for the device and as none for the project, after the line for the table count.
             i.parameters.writeRecordCount = 1;
             // Clearing the record as well leaves the project's unused record all zero.
             i.writeRecords[1] = {};
         },
         {"write table: device 2 rows, project 1",
          "write row 2: device 'label', community 'private', position 300 bit 0, 128 bits String, project "
          "none"}},
        {"reserved field",
         [](ConfigImage& i) { i.parameters.reserved52 = 1; },
         {"reserved field at offset 52: device 0x8813, project 0x0100"}},
        {"record not in use",
         [](ConfigImage& i) { i.readRecords[255].reserved6 = 7; },
         {"read record 256 (not in use): device 0x" + std::string(96, '0') + ", project 0x000000000000" +
          "07" + std::string(82, '0')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so each change is compared on its own.
        ConfigImage project = image::deserializeImage(device);
        c.change(project);
        // serializeImage writes a checksum that matches the changed parameter block. Neither side
        // therefore has a wrong checksum, and the expected lines hold only the changed field.
        const auto result = image::compareImages(device, image::serializeImage(project));
        EXPECT_EQ(lines(result), c.expected);
    }
}

TEST(ImageCompare, SideLabelsAndJson) {
    const std::string a = fullImage();
    ConfigImage changed = image::deserializeImage(a);
    // Row 1 position goes from 10 to 11, and the contact text holds a double quote to test
    // escaping in the JSON.
    changed.readRecords[0].position = 11;
    setText(changed.parameters.snmpContact, "Q\"");
    const auto c = image::compareImages(a, image::serializeImage(changed));
    // The labels replace device and project; the parameter-block field is listed before the read
    // row.
    EXPECT_EQ(lines(c, {"a", "b"}), (std::vector<std::string>{"SNMP contact: a 'Ops Desk 4411', b 'Q\"'",
                                                              "read row 1 position: a 10, b 11"}));
    const std::string json = image::comparisonToJson(c);
    // Text values are quoted with the inner quote escaped, and numeric values are bare. find is
    // used rather than a full match because the checksum part follows.
    EXPECT_NE(json.find("{\"equal\":false,\"differences\":[{\"field\":\"SNMP contact\",\"a\":\"Ops Desk "
                        "4411\",\"b\":\"Q\\\"\"},{\"field\":\"read row 1 position\",\"a\":10,\"b\":11}],"),
              std::string::npos)
        << json;
    // The JSON also carries each side's checksum state.
    EXPECT_NE(json.find("\"checksum\":{\"a\":{\"stored\":"), std::string::npos);
}

TEST(ImageCompare, AWrongChecksumIsNamedAndShownInTheState) {
    const std::string a = fullImage();
    std::string b = a;
    // Adds one to the first stored checksum byte of b only, so b's checksum no longer matches its
    // unchanged parameter block.
    b[image::Checksum_Offset] = static_cast<char>(b[image::Checksum_Offset] + 1);
    const auto c = image::compareImages(a, b);
    EXPECT_TRUE(c.a.ok());
    EXPECT_FALSE(c.b.ok());
    // The parameter bytes are equal, so the checksum is the only difference.
    ASSERT_EQ(c.differences.size(), 1u);
    EXPECT_EQ(c.differences[0].field, "checksum");
    // checksumText begins with this prefix when the stored checksum is wrong.
    EXPECT_EQ(image::checksumText(c.b).substr(0, 14), "WRONG: stored ");
}

// Every byte of the image is covered: a change of any one byte is a difference. Every byte of the
// parameter block, and every byte of records in use and not in use of both tables (all records
// are compared alike).
TEST(ImageCompare, EveryByteIsCovered) {
    const std::string a = fullImage();
    std::vector<size_t> offsets;
    // Every byte of the parameter block, including the stored checksum, which lies before the read
    // table.
    for (size_t at = 0; at < image::Read_Table_Offset; ++at)
        offsets.push_back(at);
    for (size_t table : {image::Read_Table_Offset, image::Write_Table_Offset})
        for (size_t record : {0, 1, 2, 3, 254, 255})
            for (size_t k = 0; k < image::Access_Record_Size; ++k)
                offsets.push_back(table + record * image::Access_Record_Size + k);
    for (size_t at : offsets) {
        std::string b = a;
        // XOR with 0x40 changes the byte whatever its value.
        b[at] = static_cast<char>(b[at] ^ 0x40);
        ASSERT_FALSE(image::compareImages(a, b).equal()) << "offset " << at;
    }
}

TEST(ImageCompare, RefusesAnotherSize) {
    // The first image is 10 bytes long, so the sizes differ and compareImages throws instead of
    // comparing.
    EXPECT_THROW((void)image::compareImages(std::string(10, '\0'), fullImage()), std::invalid_argument);
}

} // namespace
} // namespace uc::test
