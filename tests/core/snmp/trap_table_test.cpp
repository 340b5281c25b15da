/*
 * Tests saving and loading the two trap tables as one XML document. trapTablesToXml writes a root
 * element with a read and a write section, each holding rows up to the first blank community name,
 * followed by a comment after the root. loadTrapTables reads the file back into 256-row tables,
 * fills missing attributes with the editor's defaults, renumbers, and reports a parse error or a
 * cut section. saveTrapTables refuses control characters that XML cannot carry and then leaves the
 * file as it was.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/snmp/trap_table.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

using uc::snmp::TrapKind;
using uc::snmp::TrapTable;
using rd = uc::snmp::ReadColumn;
using wr = uc::snmp::WriteColumn;

// A full read row in the order of the fourteen read attributes.
uc::snmp::TrapRow readRow(const char* community, const char* description) {
    return {"Y",  community, "Int", "Y",         "Y",        "N",          "",
            "12", "3",       "8",   description, "10.0.0.1", "Float * 10", "m"};
}

// Element names of the section's children, in document order.
std::vector<std::string> rowNames(const pugi::xml_node& section) {
    std::vector<std::string> names;
    for (pugi::xml_node n = section.first_child(); n; n = n.next_sibling())
        names.emplace_back(n.name());
    return names;
}

// Attribute names in document order, to check the order of writing.
std::vector<std::string> attributeNames(const pugi::xml_node& row) {
    std::vector<std::string> names;
    for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute())
        names.emplace_back(a.name());
    return names;
}

// Cells are written without trimming, an empty Enable stays empty, and markup characters, quotes
// and a tab survive. Numbers come back 1, 0, 2: row 2's empty Enable is off and row 3 is an
// enabled blank row. The lowercase n in write row 1 leaves it at 0.
TEST(TrapTableDocument, RoundTripKeepsEveryCellUntrimmedAndHiddenCells) {
    uc::test::TempDir dir;
    TrapTable read = uc::snmp::blankTrapTable(TrapKind::Read);
    TrapTable write = uc::snmp::blankTrapTable(TrapKind::Write);
    read.rows[0] = readRow("Harbor", " lead");
    read.rows[1] = readRow("Tangelo", "second ");
    read.rows[1][uc::snmp::cellOf(rd::Enable)] = ""; // inserted and never ticked
    read.rows[1][uc::snmp::cellOf(rd::Mnemonic)] = "a <&> \"b\"\ttab";
    write.rows[0] = {"n", "Harbor", "String", "4", "0", "16", "out", "Int * 1000", "written"};

    ASSERT_FALSE(uc::test::errorOf(uc::snmp::saveTrapTables(dir / "SNMP_Trap.xml", read, write)));
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
    ASSERT_FALSE(load.error);
    EXPECT_EQ(load.read.rows[0], read.rows[0]);
    EXPECT_EQ(load.read.rows[1], read.rows[1]);
    EXPECT_EQ(load.write.rows[0], write.rows[0]);
    // Rows past the written ones are the editor's blank rows.
    EXPECT_EQ(load.read.rows[2], uc::snmp::blankTrapTable(TrapKind::Read).rows[2]);
    EXPECT_EQ((std::vector<int>{load.read.numbers[0], load.read.numbers[1], load.read.numbers[2]}),
              (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(load.write.numbers[0], 0);
}

TEST(TrapTableDocument, WritesRootCommentBothSectionsAndAttributesInOrder) {
    TrapTable read = uc::snmp::blankTrapTable(TrapKind::Read);
    TrapTable write = uc::snmp::blankTrapTable(TrapKind::Write);
    write.rows[0][uc::snmp::cellOf(wr::Community_Name)] = "Harbor";
    // The new-project case: every row ticked but nothing else filled writes two empty sections.
    pugi::xml_document empty;
    // Blank tables still write both sections, each empty because row 1 has no community name.
    ASSERT_TRUE(empty.load_string(uc::snmp::trapTablesToXml(uc::snmp::blankTrapTable(TrapKind::Read),
                                                            uc::snmp::blankTrapTable(TrapKind::Write))
                                      .c_str()));
    EXPECT_TRUE(rowNames(empty.child("SNMP_Trap")) ==
                (std::vector<std::string>{"SNMP_Trap_Read", "SNMP_Trap_Write"}));
    EXPECT_FALSE(empty.child("SNMP_Trap").child("SNMP_Trap_Read").first_child());

    read.rows[0] = readRow("Harbor", "a");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(uc::snmp::trapTablesToXml(read, write).c_str(),
                                pugi::parse_default | pugi::parse_comments));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "SNMP_Trap");
    // parse_comments keeps the comment after the root element in the parsed document.
    ASSERT_EQ(root.next_sibling().type(), pugi::node_comment);
    EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.200");
    EXPECT_EQ(attributeNames(root.child("SNMP_Trap_Read").first_child()),
              (std::vector<std::string>{"Enable", "Community_Name", "Type", "On_Change", "On_Command",
                                        "On_Timer", "Time", "Position", "Bit", "NumBits", "Description",
                                        "IP_Address", "Conversion", "Mnemonic"}));
    EXPECT_EQ(attributeNames(root.child("SNMP_Trap_Write").first_child()),
              (std::vector<std::string>{"Enable", "Community_Name", "Type", "Position", "Bit", "NumBits",
                                        "Description", "Conversion", "Mnemonic"}));
    // An empty cell is still written, as an empty attribute.
    EXPECT_STREQ(root.child("SNMP_Trap_Write").first_child().attribute("Type").value(), "");
}

TEST(TrapTableDocument, WalkEndsAtFirstBlankCommunityName) {
    // Each section stops at its first community name that is empty or only blanks. Read rows 1 and
    // 2 are written and row 4 is not, and the write section stays empty although its row 2 has a
    // name.
    for (const char* blank : {"", "   "}) {
        TrapTable read = uc::snmp::blankTrapTable(TrapKind::Read);
        TrapTable write = uc::snmp::blankTrapTable(TrapKind::Write);
        read.rows[0] = readRow("Harbor", "a");
        read.rows[1] = readRow(" Tangelo ", "b"); // blanks around a name do not end the table
        read.rows[2] = readRow(blank, "c");
        read.rows[3] = readRow("Harbor", "d");
        write.rows[0][uc::snmp::cellOf(wr::Community_Name)] = blank;
        write.rows[1][uc::snmp::cellOf(wr::Community_Name)] = "Harbor";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(uc::snmp::trapTablesToXml(read, write).c_str()));
        const pugi::xml_node root = doc.child("SNMP_Trap");
        EXPECT_EQ(rowNames(root.child("SNMP_Trap_Read")).size(), 2u) << '"' << blank << '"';
        EXPECT_STREQ(root.child("SNMP_Trap_Read").last_child().attribute("Community_Name").value(),
                     " Tangelo ");
        EXPECT_EQ(rowNames(root.child("SNMP_Trap_Write")).size(), 0u);
    }
}

TEST(TrapTableDocument, ReadsAnyChildElementAndAppliesTheEditorsDefaults) {
    uc::test::TempDir dir;
    // Neither the root nor the row element names matter, and comments are skipped. Loading does
    // not stop at the blank community name of the second row.
    uc::test::writeFile(dir / "SNMP_Trap.xml",
                        "<!-- before --><Whatever><SNMP_Trap_Read>\n"
                        "  <row Community_Name='Harbor'/>\n"
                        "  <!-- not a row -->\n"
                        "  <item Enable='' Community_Name='' On_Change='' Conversion=''/>\n"
                        "  <row Enable='y' Community_Name='x'/>\n"
                        "</SNMP_Trap_Read><SNMP_Trap_Write><w Type='String'/></SNMP_Trap_Write></Whatever>");
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
    ASSERT_FALSE(load.error);
    // A missing attribute takes a default: Enable Y, the three On_ check boxes N, and Conversion
    // None. Type and the text cells become empty.
    EXPECT_EQ(load.read.rows[0],
              (uc::snmp::TrapRow{"Y", "Harbor", "", "N", "N", "N", "", "", "", "", "", "", "None", ""}));
    // Empty attributes stay empty: the row is switched off and gets no number.
    EXPECT_EQ(load.read.rows[1],
              (uc::snmp::TrapRow{"", "", "", "", "N", "N", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(load.read.rows[2][uc::snmp::cellOf(rd::Enable)], "y");
    // Row 2 is off, lowercase y counts for row 3, and row 4 is a default row.
    EXPECT_EQ((std::vector<int>{load.read.numbers[0], load.read.numbers[1], load.read.numbers[2],
                                load.read.numbers[3]}),
              (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(load.write.rows[0], (uc::snmp::TrapRow{"Y", "", "String", "", "", "", "", "None", ""}));
    EXPECT_FALSE(load.readCut);
}

// A missing file is not an error: each row is the blank row with Enable Y, numbered 1 to 256.
TEST(TrapTableDocument, MissingFileGivesBlankTablesNumberedThrough) {
    uc::test::TempDir dir;
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
    EXPECT_FALSE(load.error);
    ASSERT_EQ(load.read.rows.size(), 256u);
    ASSERT_EQ(load.write.rows.size(), 256u);
    EXPECT_EQ(load.read.rows[255],
              (uc::snmp::TrapRow{"Y", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(load.read.numbers[255], 256);
    EXPECT_EQ(load.write.numbers[0], 1);
}

TEST(TrapTableDocument, MalformedDocumentGivesErrorAndBlankTables) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // A missing section or unparsable text gives an error that names the file and, for a missing
    // section, that section. The tables are then blank.
    for (const Case& c :
         {Case{"<SNMP_Trap><SNMP_Trap_Read><row Community_Name='a'/></SNMP_Trap_Read></SNMP_Trap>",
               "SNMP_Trap_Write"},
          Case{"<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>", "SNMP_Trap_Read"},
          Case{"<SNMP_Trap><SNMP_Trap_Read>", "SNMP_Trap.xml"}}) {
        uc::test::TempDir dir;
        uc::test::writeFile(dir / "SNMP_Trap.xml", c.text);
        const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
        ASSERT_TRUE(load.error) << c.text;
        EXPECT_NE(load.error->find("SNMP_Trap.xml"), std::string::npos) << *load.error;
        EXPECT_NE(load.error->find(c.mentions), std::string::npos) << *load.error;
        EXPECT_EQ(load.read.rows[0], uc::snmp::blankTrapTable(TrapKind::Read).rows[0]);
    }
}

TEST(TrapTableDocument, TakesTheFirst256RowsOfALongerSection) {
    uc::test::TempDir dir;
    std::string text = "<SNMP_Trap><SNMP_Trap_Read>";
    for (int i = 1; i <= 300; ++i)
        text += "<row Community_Name='c" + std::to_string(i) + "'/>";
    text += "</SNMP_Trap_Read><SNMP_Trap_Write><row/></SNMP_Trap_Write></SNMP_Trap>";
    uc::test::writeFile(dir / "SNMP_Trap.xml", text);
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
    ASSERT_FALSE(load.error);
    // Only the first 256 rows are kept, and readCut tells the caller that the read section was
    // cut.
    EXPECT_TRUE(load.readCut);
    EXPECT_FALSE(load.writeCut);
    ASSERT_EQ(load.read.rows.size(), 256u);
    EXPECT_EQ(load.read.rows[255][uc::snmp::cellOf(rd::Community_Name)], "c256");
}

TEST(TrapTableDocument, ControlCharactersThatXmlCannotCarryAreRefusedOnSave) {
    uc::test::TempDir dir;
    // The old contents let the test see that a refused save does not touch the file.
    uc::test::writeFile(dir / "SNMP_Trap.xml", "before");
    TrapTable read = uc::snmp::blankTrapTable(TrapKind::Read);
    read.rows[0] = readRow("Harbor", "a");
    read.rows[0][uc::snmp::cellOf(rd::Mnemonic)] = std::string("x\x01y\x1Fz\r\n", 8);
    const auto error = uc::test::errorOf(
        uc::snmp::saveTrapTables(dir / "SNMP_Trap.xml", read, uc::snmp::blankTrapTable(TrapKind::Write)));
    ASSERT_TRUE(error);
    // The error names the first refused character, the table, the row counted from 1 and the
    // column.
    EXPECT_EQ(*error,
              "SNMP_Trap.xml: read table, row 1, Mnemonic holds the control character U+0001, which an XML "
              "document cannot hold");
    EXPECT_EQ(uc::test::readFile(dir / "SNMP_Trap.xml"), "before");

    // Carriage return, line feed and tab are accepted and come back unchanged.
    read.rows[0][uc::snmp::cellOf(rd::Mnemonic)] = "xyz\r\n\t";
    ASSERT_FALSE(uc::test::errorOf(
        uc::snmp::saveTrapTables(dir / "SNMP_Trap.xml", read, uc::snmp::blankTrapTable(TrapKind::Write))));
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
    ASSERT_FALSE(load.error);
    EXPECT_EQ(load.read.rows[0][uc::snmp::cellOf(rd::Mnemonic)], "xyz\r\n\t");
}

} // namespace
