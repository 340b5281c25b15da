/*
 * Checks the GSDML generator in stages: the output file name and its user part, the values read
 * from a ParGen.xml, the escaping of the station name, and the written file itself. valuesOf
 * writes a ParGen body into a temporary folder, loads it with loadParGen and hands the document to
 * gsdmlValuesFrom, as a project's file would be read. The writer tests compare against expected
 * files from the test data folders, check the byte layout, and show that a malformed ParGen.xml
 * leaves the previous output in place.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/comm/pargen_document.hpp"
#include "core/generators/gsdml_file_name.hpp"
#include "core/generators/gsdml_writer.hpp"
#include "support/status_text.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {

constexpr generators::CalendarDay Jan31{2024, 1, 31};

// A blank or all-space user part adds nothing, one leading underscore is not doubled, and other
// spaces are kept. The day is written as eight digits, so {2024, 3, 5} gives 20240305.
TEST(GsdmlFileName, JoinsPrefixUserPartAndDatedSuffix) {
    struct Case {
        const char* userPart;
        generators::CalendarDay day;
        const char* expected;
    } const cases[] = {
        {"", Jan31, "GSDML-V2.31-Korvan-UX51820-20240131.xml"},
        {"   ", Jan31, "GSDML-V2.31-Korvan-UX51820-20240131.xml"},
        {"abc", Jan31, "GSDML-V2.31-Korvan-UX51820_abc-20240131.xml"},
        {"_abc", Jan31, "GSDML-V2.31-Korvan-UX51820_abc-20240131.xml"},
        {" abc", Jan31, "GSDML-V2.31-Korvan-UX51820_ abc-20240131.xml"},
        {"abc ", Jan31, "GSDML-V2.31-Korvan-UX51820_abc -20240131.xml"},
        {"", {2024, 3, 5}, "GSDML-V2.31-Korvan-UX51820-20240305.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(generators::composeGsdmlFileName(c.userPart, c.day), c.expected)
            << "user part \"" << c.userPart << '"';
}

TEST(GsdmlFileName, RefusesPartsThatLeadOutOfTheFolder) {
    // Separators of either kind and control characters, whether single bytes or multi-byte
    // sequences, are refused. Printable multi-byte characters, spaces, dots and brackets pass.
    for (const char* bad :
         {"../x", "a/b", "a\\b", "a\tb", "a\nb", "\x7f", "a\xc2\x80", "csi\xc2\x9b", "\xc2\x85"})
        EXPECT_FALSE(generators::isSafeGsdmlUserPart(bad)) << bad;
    for (const char* good : {"", "abc", " line 2", "caf\xc3\xa9", "v1.0_(test)", "\xc2\xa0nbsp", "\xc2\xa9"})
        EXPECT_TRUE(generators::isSafeGsdmlUserPart(good)) << good;
}

generators::GsdmlValues valuesOf(const std::string& parGenBody) {
    test::TempDir dir;
    // The body is wrapped in a Par_Gen root and read through loadParGen, as a project's file would
    // be.
    test::writeFile(dir / "ParGen.xml", "<Par_Gen>" + parGenBody + "</Par_Gen>");
    const comm::ParGenLoad load = comm::loadParGen(dir / "ParGen.xml");
    EXPECT_FALSE(load.error);
    return generators::gsdmlValuesFrom(load.doc);
}

// With no usable value the defaults are 1024, 1024 and SERIAL. Counts with a letter, a trailing
// space or a child element fall back, while $20 reads as 32 and -5 is kept. A blank station name
// falls back, one with spaces around it is kept as is, and of two station elements the first wins.
TEST(GsdmlValues, TakeTheGeneratorsOwnDefaults) {
    struct Case {
        const char* body;
        int32_t in, out;
        const char* station;
    } const cases[] = {
        {"", 1024, 1024, "SERIAL"},
        {"<PROFINET_NB_IN>32</PROFINET_NB_IN><PROFINET_NB_OUT>64</PROFINET_NB_OUT>", 32, 64, "SERIAL"},
        {"<PROFINET_NB_IN>abc</PROFINET_NB_IN><PROFINET_NB_OUT>12 </PROFINET_NB_OUT>", 1024, 1024, "SERIAL"},
        // Written back in decimal, without a range check.
        {"<PROFINET_NB_IN>$20</PROFINET_NB_IN><PROFINET_NB_OUT>-5</PROFINET_NB_OUT>", 32, -5, "SERIAL"},
        {"<PROFINET_NB_IN><x>1</x></PROFINET_NB_IN>", 1024, 1024, "SERIAL"},
        {"<PROFINET_NAME_STA></PROFINET_NAME_STA>", 1024, 1024, "SERIAL"},
        {"<PROFINET_NAME_STA>   </PROFINET_NAME_STA>", 1024, 1024, "SERIAL"},
        {"<PROFINET_NAME_STA> dev1 </PROFINET_NAME_STA>", 1024, 1024, " dev1 "},
        {"<PROFINET_NAME_STA>first</PROFINET_NAME_STA><PROFINET_NAME_STA>second</PROFINET_NAME_STA>", 1024,
         1024, "first"},
    };
    for (const Case& c : cases) {
        const generators::GsdmlValues v = valuesOf(c.body);
        EXPECT_EQ(v.nbIn, c.in) << c.body;
        EXPECT_EQ(v.nbOut, c.out) << c.body;
        EXPECT_EQ(v.stationName, c.station) << c.body;
    }
}

TEST(GsdmlStationName, IsEscapedAndKeptToAscii) {
    // Markup characters become named entities; other non-ASCII characters, tab and newline become
    // hexadecimal references. A control byte becomes the replacement reference, and an existing
    // reference is escaped again.
    const std::pair<const char*, const char*> cases[] = {
        {"devicename1", "devicename1"},    {"a&b<c>\"d'e", "a&amp;b&lt;c&gt;&quot;d&apos;e"},
        {"caf\xc3\xa9", "caf&#xE9;"},      {"\xe2\x82\xac", "&#x20AC;"},
        {"\xf0\x9f\x98\x80", "&#x1F600;"}, {"a\tb\nc", "a&#x9;b&#xA;c"},
        {"a\x01z", "a&#xFFFD;z"},          {"&#38;", "&amp;#38;"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(generators::escapeGsdmlAttribute(in), out) << in;
}

// Each tests/data/gsdml_<case>/ folder holds the project's ParGen.xml (or none) and the file expected.
TEST(GsdmlWriter, WritesTheExpectedFiles) {
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(test::testDataDir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("gsdml_", 0) != 0)
            continue;
        ++cases;
        test::TempDir out;
        ASSERT_FALSE(
            uc::test::errorOf(generators::writeGsdmlFile(entry.path() / "ParGen.xml", out / "out.xml")))
            << name;
        EXPECT_EQ(test::readFile(out / "out.xml"), test::readFile(entry.path() / "expected.xml")) << name;
    }
    // At least three data folders must match, so a missing test data folder cannot pass with no
    // cases.
    EXPECT_GE(cases, 3);
}

TEST(GsdmlWriter, FileIsBomThen167CrLfLines) {
    // Built from default values: after the three-byte mark the file must declare iso-8859-1, stay
    // below 0x80 and end every one of its lines with CR LF.
    const std::string bytes = generators::gsdmlBytes(generators::GsdmlValues{});
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(3, bytes.find("\r\n") - 3), R"(<?xml version="1.0" encoding="iso-8859-1"?>)");
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++lines;
            EXPECT_EQ(bytes[i - 1], '\r') << "line " << lines;
        }
        if (i >= 3) {
            EXPECT_LT(static_cast<unsigned char>(bytes[i]), 0x80) << "byte " << i;
        }
    }
    EXPECT_EQ(lines, 167u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(GsdmlWriter, MalformedParGenWritesNothing) {
    test::TempDir dir;
    // PROFINET_NB_IN is never closed, so the load fails; the error must name ParGen.xml and the
    // existing output must keep its bytes.
    test::writeFile(dir / "ParGen.xml", "<Par_Gen><PROFINET_NB_IN>32</Par_Gen>");
    test::writeFile(dir / "old.xml", "previous");
    const auto error = uc::test::errorOf(generators::writeGsdmlFile(dir / "ParGen.xml", dir / "old.xml"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("ParGen.xml"), std::string::npos) << *error;
    EXPECT_EQ(test::readFile(dir / "old.xml"), "previous");
}

} // namespace
