/*
 * Compiles small ParGen.xml and SNMP_Trap.xml texts through compileTexts and checks the bytes
 * stored at chosen image offsets. Each case also checks the number of warnings, and that the
 * stored checksum matches the parameter block. Each Case names one rule of the compiler, from
 * defaults and number parsing to SNMP flags, pass phrases and table records. Further tests cover
 * the checksum, the cut of tables past 256 enabled rows and the wording of warnings. Others cover
 * errors on malformed documents and where writeProjectImage may create folders.
 */
#include <gtest/gtest.h>

#include "core/image/image_compiler.hpp"
#include "image_test_support.hpp"
#include "support/status_text.hpp"

namespace uc::test::image {
namespace {

using uc::image::serializeImage;

struct Case {
    const char* name;
    // nullopt leaves that document out; a string is the text passed to compileTexts, mostly built
    // by parGen or trap.
    std::optional<std::string> parGen;
    std::optional<std::string> trap;
    // Image offset where the compared bytes start; the window is as long as the expected bytes.
    size_t offset;
    const char* expected; // bytes at offset, in hexadecimal
    // Number of warnings the compile must give; zero for most cases.
    size_t warnings = 0;
};

// Test names already say which case runs; print only the name, not the bytes of the case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// One self-closed row element with the given attributes.
std::string row(const std::string& attrs) {
    return "<row " + attrs + "/>";
}

// Fragments shared by the cases below: version 3 on, the Auth Priv level, AES privacy with the
// hexadecimal flag, and an enabled 16-bit integer row at byte 10 bit 0.
const std::string V3 = "<SNMP_VERSION3>1</SNMP_VERSION3>";
const std::string AuthPriv = "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>";
const std::string AesHex =
    "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX>";
const std::string Int16 = R"(Enable="Y" Type="Int" Position="10" Bit="0" NumBits="16")";

const Case Cases[] = {
    // Without documents the parameter block keeps its initial values, except the fixed fields and
    // the table fields.
    {"no documents: addresses and sizes stay zero", std::nullopt, std::nullopt, 40,
     "00 00 00 00 00 00 00 00 00 00 00 00"},
    {"no documents: fixed fields 52 to 58", std::nullopt, std::nullopt, 52,
     "88 13 12 AF 12 AF 00 00 80 25 00 00"},
    {"no documents: counts zero, table addresses set", std::nullopt, std::nullopt, 416,
     "00 00 00 00 00 00 00 00 00 88 06 00 00 B8 06 00 00 00 00 00"},
    {"no documents: sizes stay zero", std::nullopt, std::nullopt, 116, "00 00 00 00 00 00 00 00"},
    // Missing keys take their defaults; gateways are off unless PROFINET_EN_GAT is "1".
    {"empty ParGen: PROFINET side", parGen(""), std::nullopt, 40, "C0 A8 00 05 FF FF FF 00 FF FF FF FF"},
    {"empty ParGen: SNMP side, fourth octet 10", parGen(""), std::nullopt, 304,
     "C0 A8 00 0A FF FF FF 00 FF FF FF FF"},
    {"empty ParGen: names", parGen(""), std::nullopt, 80, "64 65 76 69 63 65 6E 61 6D 65 31 00 00 00 00 00"},
    {"empty ParGen: sizes 1024", parGen(""), std::nullopt, 116, "00 04 00 00 00 04 00 00"},
    {"ParGen without an element: sizes 1024", std::string("<!-- nothing -->"), std::nullopt, 116,
     "00 04 00 00 00 04 00 00"},
    {"sizes ignore PROFINET_NB_IN", parGen("<PROFINET_NB_IN>100</PROFINET_NB_IN>"), std::nullopt, 116,
     "00 04 00 00 00 04 00 00"},
    {"gateway used", parGen("<PROFINET_GAT1>10</PROFINET_GAT1><PROFINET_EN_GAT>1</PROFINET_EN_GAT>"),
     std::nullopt, 48, "0A A8 00 01"},
    {"gateway 0: 255.255.255.255",
     parGen("<PROFINET_GAT1>10</PROFINET_GAT1><PROFINET_EN_GAT>0</PROFINET_EN_GAT>"), std::nullopt, 48,
     "FF FF FF FF"},
    {"gateway flag with a blank is clear", parGen("<SNMP_GAT1>10</SNMP_GAT1><SNMP_EN_GAT> 1</SNMP_EN_GAT>"),
     std::nullopt, 312, "FF FF FF FF"},
    {"SNMP_IP4 not a number: 5", parGen("<SNMP_IP4>x</SNMP_IP4>"), std::nullopt, 304, "C0 A8 00 05"},
    {"octets keep their low eight bits",
     parGen("<SNMP_IP1>300</SNMP_IP1><SNMP_IP2>-1</SNMP_IP2><SNMP_IP3>0x10</SNMP_IP3>"), std::nullopt, 304,
     "2C FF 10 0A"},
    {"empty octet is not a number", parGen("<PROFINET_SM3></PROFINET_SM3><PROFINET_SM4></PROFINET_SM4>"),
     std::nullopt, 44, "FF FF FF 00"},
    // Texts: one byte per character, cut at the field's end.
    {"text of 16 characters fills its field", parGen("<SNMP_Contact>0123456789abcdef</SNMP_Contact>"),
     std::nullopt, 456, "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 00"},
    {"longer text is cut, the next field untouched",
     parGen("<PROFINET_NAME_STA>abcdefghijklmnopqrstuvwxyz</PROFINET_NAME_STA>"), std::nullopt, 94,
     "6F 70 00 00 00 00", 1},
    {"low eight bits of each character", parGen("<SNMP_Location>\xC3\xA9\xE2\x82\xAC</SNMP_Location>"),
     std::nullopt, 472, "E9 AC 00"},
    {"empty element is the empty text", parGen("<PROFINET_NAME_STA></PROFINET_NAME_STA>"), std::nullopt, 80,
     "00 00"},
    // SNMP agent flags.
    {"v3 Auth Priv SHA DES: 0x1B4",
     parGen(V3 + AuthPriv +
            "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE><SNMP_VER3_PRIVACY_MODE>DES"
            "</SNMP_VER3_PRIVACY_MODE>"),
     std::nullopt, 432, "B4 01 00 00"},
    {"and v1: 0x1B5",
     parGen("<SNMP_VERSION1>1</SNMP_VERSION1>" + V3 + AuthPriv +
            "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"),
     std::nullopt, 432, "B5 01 00 00"},
    {"Auth NoPriv, mode missing: MD5",
     parGen(V3 + "<SNMP_VER3_SECURITY_LEVEL> auth nopriv </SNMP_VER3_SECURITY_LEVEL>"), std::nullopt, 432,
     "54 00 00 00"},
    {"AuthPriv without the blank: no security",
     parGen(V3 + "<SNMP_VER3_SECURITY_LEVEL>AuthPriv</SNMP_VER3_SECURITY_LEVEL>"), std::nullopt, 432,
     "04 00 00 00"},
    {"no v3: SNMPv3 keys ignored",
     parGen("<SNMP_VERSION3>0</SNMP_VERSION3><SNMP_VERSION2>1</SNMP_VERSION2>" + AuthPriv +
            "<SNMP_VER3_USER>u</SNMP_VER3_USER><SNMP_VER3_AUTHORITY>a</SNMP_VER3_AUTHORITY>"),
     std::nullopt, 432, "02 00 00 00"},
    {"no v3: user and pass phrases stay zero",
     parGen(AuthPriv + "<SNMP_VER3_USER>u</SNMP_VER3_USER><SNMP_VER3_AUTHORITY>a</SNMP_VER3_AUTHORITY>"
                       "<SNMP_VER3_PRIVACY>p</SNMP_VER3_PRIVACY>"),
     std::nullopt, 488,
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"Auth NoPriv: privacy pass phrase not copied",
     parGen(V3 + "<SNMP_VER3_SECURITY_LEVEL>Auth NoPriv</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY>a"
                 "</SNMP_VER3_AUTHORITY><SNMP_VER3_PRIVACY>p</SNMP_VER3_PRIVACY>"),
     std::nullopt, 508, "61 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    // The privacy pass phrase in hexadecimal (AES only).
    {"hexadecimal pass phrase, either case",
     parGen(V3 + AuthPriv + AesHex + "<SNMP_VER3_PRIVACY>0a1B</SNMP_VER3_PRIVACY>"), std::nullopt, 524,
     "0A 1B 00"},
    {"odd last digit ignored, bad pair 0",
     parGen(V3 + AuthPriv + AesHex + "<SNMP_VER3_PRIVACY>zz12f</SNMP_VER3_PRIVACY>"), std::nullopt, 524,
     "00 12 00"},
    {"hexadecimal with DES is text",
     parGen(V3 + AuthPriv +
            "<SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX><SNMP_VER3_PRIVACY>0a1B</SNMP_VER3_PRIVACY>"),
     std::nullopt, 524, "30 61 31 42 00"},
    {"hexadecimal cut at 16 bytes",
     parGen(V3 + AuthPriv + AesHex +
            "<SNMP_VER3_PRIVACY>000102030405060708090a0b0c0d0e0f1011</SNMP_VER3_PRIVACY>"),
     std::nullopt, 538, "0E 0F 00 00", 1},
    // Records.
    {"integer record with change traps", std::nullopt, trap(row(Int16 + R"( On_Change="Y")")), 2048,
     "0A 00 00 00 10 00 00 09"},
    {"string of 4 bytes is 32 bits", std::nullopt, trap(row(R"(Enable="Y" Type="String" NumBits="4")")), 2052,
     "20 00"},
    {"string NumBits not a number: 8 bits", std::nullopt, trap(row(R"(Enable="Y" NumBits="four")")), 2052,
     "08 00"},
    {"timer, period and destination", std::nullopt,
     trap(row(Int16 + R"( On_Timer="y" Time="1000000000" IP_Address="192.168.1.125")")), 2055,
     "0C 00 CA 9A 3B"},
    {"trap destination, first octet most significant", std::nullopt,
     trap(row(Int16 + R"( IP_Address="192.168.1.125")")), 2092, "7D 01 A8 C0"},
    {"empty address: 0.0.0.0", std::nullopt, trap(row(Int16 + R"( IP_Address="")")), 2092, "00 00 00 00"},
    {"1.2.3.4.5 gives 1.2.3.0", std::nullopt, trap(row(Int16 + R"( IP_Address="1.2.3.4.5")")), 2092,
     "00 03 02 01"},
    {"disabled rows are skipped", std::nullopt,
     trap(row(R"(Enable="Y" Position="1")") + row(R"(Enable="N" Position="2")") + row(R"(Position="3")") +
          row(R"(Enable="y" Position="4")")),
     2096, "04 00"},
    {"count of enabled rows", std::nullopt,
     trap(row(R"(Enable="Y")") + row(R"(Enable="")") + row(R"(Enable="Y")") + row(R"(Enable="Y")"),
          row(R"(Enable="Y")")),
     416, "03 00 00 00 01 00 00 00"},
    {"write record: no trap fields", std::nullopt,
     trap("", row(Int16 + R"( On_Change="Y" On_Timer="Y" Time="5" IP_Address="1.2.3.4")")), 14336 + 7,
     "08 00 00 00 00"},
    {"write record: no trap destination", std::nullopt, trap("", row(Int16 + R"( IP_Address="1.2.3.4")")),
     14336 + 44, "00 00 00 00"},
    {"community cut, object name untouched", std::nullopt,
     trap(row(R"(Enable="Y" Community_Name="0123456789abcdefXYZ" Description="n")")), 2048 + 26,
     "65 66 6E 00", 1},
};

// Parameterised fixture; each entry of Cases runs as a test of its own.
class CompileCase : public ::testing::TestWithParam<Case> {};

TEST_P(CompileCase, StoresExpectedBytes) {
    const Case& c = GetParam();
    TempDir dir;
    // Compiles the given texts in the temporary folder; a nullopt field means that document is
    // absent.
    const auto result = compileTexts(dir, c.parGen, c.trap);
    ASSERT_TRUE(result.ok()) << result.error;
    // The whole image is serialized, so offsets count from its first byte.
    const std::string image = serializeImage(*result.image);
    const std::string expected = bytesFromHex(c.expected);
    // Every compiled image has the fixed size, whatever the documents hold.
    ASSERT_EQ(image.size(), uc::image::Image_Size);
    // Only the window is compared. For the hexadecimal key of 18 bytes, offset 538 is 524 + 14:
    // the window takes the fifteenth and sixteenth key bytes and then zeros. For the long
    // community, the window from record byte 26 takes its last two kept bytes and the start of the
    // object name.
    EXPECT_EQ(hexOf(std::string_view(image).substr(c.offset, expected.size())), hexOf(expected));
    EXPECT_EQ(result.warnings.size(), c.warnings);
    // Holds for every case: the checksum stored in the image equals the one computed from its
    // parameter block.
    EXPECT_EQ(uc::image::storedChecksum(image), uc::image::parameterChecksum(image));
}

// Builds gtest test names from the case name, turning each character that is not a letter or digit
// into '_'. The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Image, CompileCase, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Three projects, each differing from the first in one place.
TEST(ImageChecksum, FollowsTheParameterBlockOnly) {
    TempDir a, b, c;
    const auto imageA =
        serializeImage(*compileTexts(a, parGen("<SNMP_Name_of_Station>alpha</SNMP_Name_of_Station>"),
                                     trap(row(R"(Enable="Y" Position="1")")))
                            .image);
    const auto imageB =
        serializeImage(*compileTexts(b, parGen("<SNMP_Name_of_Station>blpha</SNMP_Name_of_Station>"),
                                     trap(row(R"(Enable="Y" Position="1")")))
                            .image);
    const auto imageC =
        serializeImage(*compileTexts(c, parGen("<SNMP_Name_of_Station>alpha</SNMP_Name_of_Station>"),
                                     trap(row(R"(Enable="Y" Position="200")")))
                            .image);
    // "alpha" and "blpha" differ only in their first letter, which is one higher, so the byte sum
    // of the parameter block, and with it the checksum, grows by exactly 1.
    EXPECT_EQ(uc::image::storedChecksum(imageB), uc::image::storedChecksum(imageA) + 1);
    EXPECT_NE(imageC, imageA);
    // Position 200 instead of 1 changes only a read record, which the checksum does not cover, so
    // the images differ while their checksums agree.
    EXPECT_EQ(uc::image::storedChecksum(imageC), uc::image::storedChecksum(imageA));
}

TEST(ImageCompile, MoreThan256EnabledRowsCompileTheFirst256) {
    std::string rows;
    // 300 enabled rows, row i at position i.
    for (int i = 0; i < 300; ++i)
        rows += row(R"(Enable="Y" Position=")" + std::to_string(i) + R"(" Description="r")");
    TempDir dir;
    // One enabled write row at position 777 follows the read rows.
    const auto result = compileTexts(dir, std::nullopt, trap(rows, row(R"(Enable="Y" Position="777")")));
    ASSERT_TRUE(result.ok());
    const auto& img = *result.image;
    EXPECT_EQ(img.parameters.readRecordCount, 256u);
    // The last stored read record is row 255, as row i has position i.
    EXPECT_EQ(img.readRecords[255].position, 255);
    // The write table is not reached by the rows beyond 256.
    EXPECT_EQ(img.parameters.writeRecordCount, 1u);
    EXPECT_EQ(img.writeRecords[0].position, 777);
    // Records past the count stay default-constructed.
    EXPECT_EQ(img.writeRecords[1], uc::image::AccessRecord{});
    ASSERT_EQ(result.warnings.size(), 1u);
    // One warning for the cut table, naming the section and, in brackets, the 300 enabled rows
    // found.
    EXPECT_EQ(result.warnings[0].entry(), uc::image::Entry_Table_Cut);
    EXPECT_EQ(result.warnings[0].text(),
              "A table has more than 256 enabled rows (their number in brackets); only the "
              "first 256 were compiled: SNMP_Trap.xml: SNMP_Trap_Read (300)");
}

TEST(ImageCompile, WarningsNameTheDocumentKeyAndRow) {
    TempDir dir;
    const auto result =
        compileTexts(dir, parGen("<SNMP_Location>a location of many characters</SNMP_Location>"),
                     trap(row(R"(Enable="N")") + row(R"(Enable="Y" Description="aVeryLongObjectName")")));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_EQ(result.warnings[0].where, "ParGen.xml: SNMP_Location");
    // Row numbers count every row in the section, the disabled first row too, so the first enabled
    // row is named row 2.
    EXPECT_EQ(result.warnings[1].where, "SNMP_Trap.xml: SNMP_Trap_Read, row 2, Description");
    // text() puts the general message before the place.
    EXPECT_EQ(result.warnings[1].text(),
              "A text is longer than its field in the image and was cut at the field's end: SNMP_Trap.xml: "
              "SNMP_Trap_Read, row 2, Description");
}

struct Malformed {
    const char* name;
    std::optional<std::string> parGen;
    std::optional<std::string> trap;
    // A part the error message must contain, mostly the name of the document at fault.
    const char* errorPart;
};

// Prints only the case name, as for Case.
void PrintTo(const Malformed& m, std::ostream* out) {
    *out << m.name;
}

class MalformedDocument : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedDocument, StopsWithAClearError) {
    const Malformed& m = GetParam();
    TempDir dir;
    // A malformed document must come back as a failed result with an error text; a throw would
    // fail the test.
    const auto result = compileTexts(dir, m.parGen, m.trap);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(m.errorPart), std::string::npos) << result.error;
}

// Cases: an unbalanced ParGen, an unterminated trap document, a trap document with only a comment
// and no root, and a trap root without its write section.
INSTANTIATE_TEST_SUITE_P(
    Image, MalformedDocument,
    ::testing::Values(
        Malformed{"ParGenNotWellFormed", std::string("<Par_Gen><A></Par_Gen>"), trap(""), "ParGen.xml"},
        Malformed{"TrapNotWellFormed", parGen(""), std::string("<SNMP_Trap><x"), "SNMP_Trap.xml"},
        Malformed{"TrapWithoutRoot", std::nullopt, std::string("<!-- c -->"), "SNMP_Trap.xml"},
        Malformed{"TrapWithoutWriteSection", std::nullopt,
                  std::string("<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>"), "SNMP_Trap_Write"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCompile, MissingProjectFolderIsAnError) {
    TempDir dir;
    // This folder is never created, so compileProject must fail and name the path.
    const auto result = uc::image::compileProject(dir / "nowhere");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("nowhere"), std::string::npos);
}

TEST(ImageWrite, CreatesBinOneLevelButNeverTheProjectFolder) {
    TempDir dir;
    // Contents are not checked on writing: any bytes of the image size go to the file as they are.
    const std::string bytes(uc::image::Image_Size, 'x');
    // A project folder without bin: bin is created and the image is written as bin/bank.bin.
    ASSERT_FALSE(uc::test::errorOf(uc::image::writeProjectImage(dir.path(), bytes)));
    EXPECT_EQ(readFile(dir / "bin" / "bank.bin"), bytes);

    // The project folder itself is missing: the write fails and the folder is not made.
    EXPECT_TRUE(uc::test::errorOf(uc::image::writeProjectImage(dir / "gone", bytes)));
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));

    TempDir blocked;
    // A plain file named bin stands where the folder would go.
    writeFile(blocked / "bin", "a file where the folder should be");
    EXPECT_TRUE(uc::test::errorOf(uc::image::writeProjectImage(blocked.path(), bytes)));
    // The failed write leaves that file as it was.
    EXPECT_EQ(readFile(blocked / "bin"), "a file where the folder should be");
}

} // namespace
} // namespace uc::test::image
