/*
 * Checks the MIB module generator from document to file. loadSnmpTrap reads an SNMP_Trap.xml,
 * mibRowsFrom keeps the enabled rows of its read and write tables, and checkMibRows refuses
 * descriptions that cannot serve as names. mibLines and mibBytes lay out the module, and
 * writeMibFile runs the whole chain into a file. rowsOf writes a document built with trapDocument
 * into a temporary folder and loads it as a project's file would be read. The tests compare whole
 * modules with data folders, pin the fixed part, and trace numbering, the row limit, each refusal
 * reason and its message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/generators/mib_test_support.hpp"
#include "core/generators/mib_writer.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace uc;
using test::readRow;
using test::splitLines;
using test::trapDocument;

namespace {

// A load error fails the test, but the rows are still taken from the loaded document.
generators::MibRows rowsOf(const std::string& document) {
    test::TempDir dir;
    test::writeFile(dir / "SNMP_Trap.xml", document);
    const snmp::TrapLoad load = snmp::loadSnmpTrap(dir / "SNMP_Trap.xml");
    EXPECT_FALSE(load.error);
    return generators::mibRowsFrom(load.doc);
}

// Each tests/data/mib_<case>/ folder holds the project's SNMP_Trap.xml (or none) and the module expected.
TEST(MibWriter, WritesTheExpectedModules) {
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(test::testDataDir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("mib_", 0) != 0)
            continue;
        ++cases;
        test::TempDir out;
        // A result that is not ok and has no error text is a refusal, hence the fallback word in
        // the message.
        const generators::MibWriteResult r =
            generators::writeMibFile(entry.path() / "SNMP_Trap.xml", out / "out.mib");
        ASSERT_TRUE(r.ok()) << name << ": " << r.error.value_or("refused");
        EXPECT_EQ(test::readFile(out / "out.mib"), test::readFile(entry.path() / "expected.mib")) << name;
    }
    // At least three data folders must match, so a missing data folder cannot pass with no cases.
    EXPECT_GE(cases, 3);
}

// With no rows the module is just its fixed part; a few lines are pinned by index, and every byte
// must be ASCII.
TEST(MibWriter, WithoutRowsHoldsTheWholeFixedPartIn56AsciiLines) {
    const std::string bytes = generators::mibBytes({});
    const auto lines = splitLines(bytes);
    ASSERT_EQ(lines.size(), 56u);
    EXPECT_EQ(lines[0], "GATEWAY DEFINITIONS ::= BEGIN");
    EXPECT_EQ(lines[2], "    MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[13], "\"Korvan Gateways");
    EXPECT_EQ(lines[16], "support@korvan.example\"");
    EXPECT_EQ(lines[26], "korvan OBJECT IDENTIFIER ::= { enterprises 32473 }");
    EXPECT_EQ(lines[42], " bufferinval OBJECT IDENTIFIER ::= { bufferin 9 }");
    EXPECT_EQ(lines[43], "bufferout OBJECT IDENTIFIER ::= { data 5 }");
    EXPECT_EQ(lines[54], " trapsval OBJECT IDENTIFIER ::= { traps 1 }");
    EXPECT_EQ(lines[55], "END");
    for (const char c : bytes)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(MibWriter, NumbersRowsAmongTheEnabledOnes) {
    // Rows 1 and 3 enabled, row 2 disabled, row 4 without Enable: row 3 becomes N = 2.
    const generators::MibRows rows = rowsOf(
        trapDocument(readRow("Y", "Int", "temp1") + readRow("N", "Int", "off") + readRow("y", "String", "") +
                         "<row Community_Name=\"public\" Description=\"noenable\"/>",
                     readRow("Y", "int", "set1")));
    // The lower-case y counts as enabled, while N and a missing Enable both drop the row; the
    // write table's lower-case int still gives INTEGER.
    ASSERT_EQ(rows.read.size(), 2u);
    ASSERT_EQ(rows.write.size(), 1u);
    const auto lines = generators::mibLines(rows);
    // Row 3's empty description falls back to bufferinval plus its number among enabled rows. Each
    // enabled read row also gets a trapvalN notification on its object.
    const std::string expected[] = {
        "temp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" "
        "::= { bufferinval 1 }",
        "bufferinval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION \"\" "
        "::= { bufferinval 2 }",
        "set1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current DESCRIPTION \"set1\" "
        "::= { bufferoutval 1 }",
        "trapval1 NOTIFICATION-TYPE OBJECTS { temp1 } STATUS current DESCRIPTION \"temp1\" ::= { trapsval 1 "
        "}",
        "trapval2 NOTIFICATION-TYPE OBJECTS { bufferinval2 } STATUS current DESCRIPTION \"\" "
        "::= { trapsval 2 }",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // 56 fixed lines, two read objects, one write object and one notification per read row.
    EXPECT_EQ(lines.size(), 56u + 2 + 1 + 2);
}

TEST(MibWriter, TakesTheFirst256EnabledRowsOfATable) {
    std::string rows;
    for (int i = 1; i <= 300; ++i)
        rows += readRow(i == 2 ? "N" : "Y", "Int", "");
    // Row 2 is disabled, so the first 256 enabled rows end at table row 257, and the rows after it
    // are dropped.
    const generators::MibRows taken = rowsOf(trapDocument(rows, ""));
    ASSERT_EQ(taken.read.size(), 256u);
    EXPECT_EQ(taken.read.back().tableRow, 257u);
    const auto lines = generators::mibLines(taken);
    // The fixed part plus 256 objects and 256 notifications; one more line follows the last
    // notification.
    EXPECT_EQ(lines.size(), 56u + 256 + 256);
    EXPECT_EQ(lines[lines.size() - 2],
              "trapval256 NOTIFICATION-TYPE OBJECTS { bufferinval256 } STATUS current "
              "DESCRIPTION \"\" ::= { trapsval 256 }");
}

// A description must start with a lower-case letter and may not hold a hyphen, a quote, a space or
// a non-ASCII letter. It may be at most 64 characters long.
TEST(MibRowCheck, RefusesDescriptionsThatBreakTheModule) {
    // One character over the 64 that another case accepts.
    const std::string long65(65, 'a');
    // tableRow is the row's place in its table counting disabled rows too, as the cases with a
    // disabled first row show. Empty descriptions never count as repeats, and disabled rows are
    // not checked at all.
    struct Case {
        std::string read, write;
        // Descriptions are compared with their letter case, so temp1 and tEMP1 may sit side by
        // side. A repeat may span tables and is reported on the later row, in the write table when
        // the read table held the name first.
        std::optional<generators::MibRefusal> expected;
    } const cases[] = {
        {readRow("Y", "Int", "temp1") + readRow("Y", "Int", "") + readRow("Y", "Int", ""), "", std::nullopt},
        {readRow("Y", "Int", "temp1"), readRow("Y", "Int", "tEMP1"), std::nullopt},
        {readRow("N", "Int", "Bad name"), "", std::nullopt},
        {readRow("Y", "Int", std::string(64, 'a')), "", std::nullopt},
        // A row's own fallback name is free when that row carries a description.
        {readRow("Y", "Int", "bufferinval1"), "", std::nullopt},
        {readRow("Y", "Int", "Temp1"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::NotADescriptor}},
        {readRow("Y", "Int", "1temp"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::NotADescriptor}},
        {readRow("N", "Int", "x") + readRow("Y", "Int", "te-mp"), "",
         generators::MibRefusal{generators::MibTable::Read, 2, generators::MibRefusalReason::NotADescriptor}},
        {readRow("Y", "Int", "a&quot;b"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::NotADescriptor}},
        {readRow("Y", "Int", " temp"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::NotADescriptor}},
        {readRow("Y", "Int", long65), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::NotADescriptor}},
        {"", readRow("Y", "Int", "caf\xc3\xa9"),
         generators::MibRefusal{generators::MibTable::Write, 1,
                                generators::MibRefusalReason::NotADescriptor}},
        {readRow("Y", "Int", "temp1") + readRow("Y", "Int", "temp1"), "",
         generators::MibRefusal{generators::MibTable::Read, 2, generators::MibRefusalReason::Repeated}},
        {readRow("Y", "Int", "temp1"), readRow("N", "Int", "") + readRow("Y", "Int", "temp1"),
         generators::MibRefusal{generators::MibTable::Write, 2, generators::MibRefusalReason::Repeated}},
        {readRow("Y", "Int", "data"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::AlreadyUsed}},
        {"", readRow("Y", "Int", "enterprises"),
         generators::MibRefusal{generators::MibTable::Write, 1, generators::MibRefusalReason::AlreadyUsed}},
        {readRow("Y", "Int", "") + readRow("Y", "Int", "") + readRow("Y", "Int", "bufferinval2"), "",
         generators::MibRefusal{generators::MibTable::Read, 3, generators::MibRefusalReason::AlreadyUsed}},
        {readRow("Y", "Int", "trapval1"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::AlreadyUsed}},
        {readRow("Y", "Int", "x"), readRow("Y", "Int", "trapval1"),
         generators::MibRefusal{generators::MibTable::Write, 1, generators::MibRefusalReason::AlreadyUsed}},
        {"", readRow("Y", "Int", "") + readRow("Y", "Int", "bufferoutval1"),
         generators::MibRefusal{generators::MibTable::Write, 2, generators::MibRefusalReason::AlreadyUsed}},
        // Words of the MIB language: net-snmp cannot load a module that uses them as names.
        {readRow("Y", "Int", "current"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::Keyword}},
        {readRow("Y", "Int", "x") + readRow("Y", "String", "deprecated"), "",
         generators::MibRefusal{generators::MibTable::Read, 2, generators::MibRefusalReason::Keyword}},
        {"", readRow("Y", "Int", "obsolete"),
         generators::MibRefusal{generators::MibTable::Write, 1, generators::MibRefusalReason::Keyword}},
        {"", readRow("Y", "Int", "mandatory"),
         generators::MibRefusal{generators::MibTable::Write, 1, generators::MibRefusalReason::Keyword}},
        {readRow("Y", "Int", "optional"), "",
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::Keyword}},
        {readRow("Y", "Int", "current"), readRow("Y", "Int", "current"),
         generators::MibRefusal{generators::MibTable::Read, 1, generators::MibRefusalReason::Keyword}},
        {readRow("N", "Int", "current"), "", std::nullopt},
        // Keywords are written in capitals; the same word in small letters is a name like any other.
        {readRow("Y", "Int", "integer") + readRow("Y", "Int", "sequence"),
         readRow("Y", "Int", "currentValue"), std::nullopt},
    };
    // AlreadyUsed covers names of the fixed part, other rows' fallback names and notification
    // names. When both tables hold the same keyword, the read table's row is reported.
    for (const Case& c : cases) {
        const auto got = generators::checkMibRows(rowsOf(trapDocument(c.read, c.write)));
        const std::string label = c.read + " | " + c.write;
        // Presence must agree first; the fields are compared only when a refusal was both expected
        // and received.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << label;
        if (!got)
            continue;
        EXPECT_EQ(got->table, c.expected->table) << label;
        EXPECT_EQ(got->tableRow, c.expected->tableRow) << label;
        EXPECT_EQ(got->reason, c.expected->reason) << label;
    }
}

TEST(MibRowCheck, KeywordsAreTheWordsOfTheLanguageWithTheirLetterCase) {
    // Keywords match only with their exact letter case, including mixed-case type names such as
    // Integer32 and IpAddress.
    for (const char* word : {"current", "deprecated", "obsolete", "mandatory", "optional", "read-only",
                             "accessible-for-notify", "OBJECT-TYPE", "INTEGER", "Integer32", "IpAddress",
                             "BEGIN", "END", "MAX-ACCESS", "SEQUENCE", "TRUE", "UTF8String", "IMPLIED"})
        EXPECT_TRUE(generators::isMibKeyword(word)) << word;
    // An empty word, the same word in another letter case and ordinary names are not keywords.
    for (const char* word : {"", "Current", "CURRENT", "integer", "object", "temp1", "currentvalue", "end"})
        EXPECT_FALSE(generators::isMibKeyword(word)) << word;
}

TEST(MibRowCheck, MessageNamesTableAndRow) {
    // The default string table yields this English text, naming the table, the row as given and
    // the reason.
    const i18n::StringTable strings;
    EXPECT_EQ(generators::mibRefusalText(
                  {generators::MibTable::Write, 7, generators::MibRefusalReason::Repeated}, strings),
              "The MIB module was not written: write table, row 7: the description repeats that of another "
              "enabled row");
}

TEST(MibWriter, RefusedOrMalformedDocumentsWriteNothing) {
    test::TempDir dir;
    test::writeFile(dir / "old.mib", "previous");
    // data is a name of the fixed part, so this document loads but is refused.
    test::writeFile(dir / "refused.xml", trapDocument(readRow("Y", "Int", "data"), ""));
    test::writeFile(dir / "malformed.xml", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    test::writeFile(dir / "broken.xml", "<SNMP_Trap>");
    const generators::MibWriteResult refused = generators::writeMibFile(dir / "refused.xml", dir / "old.mib");
    EXPECT_TRUE(refused.refusal);
    // Both documents fail to load, and the error must name the document file.
    for (const char* doc : {"malformed.xml", "broken.xml"}) {
        const generators::MibWriteResult r = generators::writeMibFile(dir / doc, dir / "old.mib");
        ASSERT_TRUE(r.error) << doc;
        EXPECT_NE(r.error->find(doc), std::string::npos) << *r.error;
    }
    // Neither the refusal nor the load errors may touch the existing module.
    EXPECT_EQ(test::readFile(dir / "old.mib"), "previous");
}

} // namespace
