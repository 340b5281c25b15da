// Every text a writer puts into one of the program's XML documents comes back unchanged from that
// document's reader, or the writer refuses it and writes nothing. Checked for the four documents
// with the same table of texts, and each written document is shown to xmllint.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/app/settings.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_fields.hpp"
#include "core/comm/pargen_writer.hpp"
#include "core/device/update_job.hpp"
#include "core/platform/xml.hpp"
#include "core/snmp/trap_table.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::TempDir;

// One row of the table shared by all four documents: a label for failure messages, the bytes to
// store, and whether every writer must keep them or refuse them.
struct TextCase {
    const char* name;
    std::string text;
    bool writable; // false: XML 1.0 cannot hold it, so every writer refuses it
};

// Writable rows cover what a writer must escape or keep exactly: markup characters, carriage
// returns that XML line-end handling would otherwise turn into line feeds, blanks at the ends, and
// multi-byte UTF-8. Refused rows are either characters outside XML 1.0 or byte sequences that are
// not valid UTF-8.
const TextCase Text_Cases[] = {
    {"plain", "Plant 1", true},
    {"empty", "", true},
    {"markup characters", "a <&> \"b\" 'c' ]]> --", true},
    {"carriage return alone and before a line feed", "a\rb\r\nc\r", true},
    {"line feed and tab", "\tfirst\nsecond\t", true},
    {"blanks at both ends", "  x  ", true},
    {"only blanks", "   ", true},
    {"only a line break", "\n", true},
    {"non-ASCII letters, euro sign, emoji", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
    {"a C1 control character (XML 1.0 holds it)", "a\xC2\x85z", true},
    {"control character U+0001", "a\x01z", false},
    {"control character U+001F", "\x1F", false},
    {"NUL", std::string("a\0z", 3), false},
    {"U+FFFE", "a\xEF\xBF\xBEz", false},
    {"U+FFFF", "\xEF\xBF\xBF", false},
    {"a byte that is not UTF-8", "caf\xE9", false},
    {"an overlong form", "\xC0\xAF", false},
    {"a surrogate", "\xED\xA0\x80", false},
    {"a truncated sequence", "\xE2\x82", false},
    {"a code point above U+10FFFF", "\xF4\x90\x80\x80", false},
};

bool haveXmllint() {
    // `command -v` exits with 0 only when the shell finds xmllint.
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

void expectXmllintAccepts(const fs::path& file, const std::string& label) {
    // Without xmllint the check is skipped rather than failed, so the test still runs where the
    // tool is absent.
    if (!haveXmllint())
        return;
    // The path is single-quoted for the shell. Only xmllint's exit status counts, and the file's
    // content is printed when it fails.
    const std::string command = "xmllint --noout '" + file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << label << ": " << uc::test::readFile(file);
}

// One writer and its reader: `write` saves the text into `file`, `readBack` returns what the reader
// takes from the file.
struct Document {
    // File the writer creates in the directory; a refusal message must also name it.
    const char* file;
    // Returns the writer's error message, or nothing when the save worked.
    std::function<std::optional<std::string>(const fs::path& dir, const std::string& text)> write;
    std::function<std::string(const fs::path& dir)> readBack;
};

// Each writer stores the text in one string field, and its reader takes that same field back. A
// change made by the writer, the parser or the reader shows up as a mismatch.
const Document Documents[] = {
    {"ParGen.xml",
     [](const fs::path& dir, const std::string& text) {
         uc::comm::ParGenFields f;
         f.E_SNMP_Location = text;
         return uc::test::errorOf(uc::comm::saveParGen(dir / "ParGen.xml", f));
     },
     [](const fs::path& dir) {
         const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
         // EXPECT rather than ASSERT, because ASSERT cannot be used in a lambda that returns a
         // value. A failed load is reported, and the field is still compared.
         EXPECT_FALSE(load.error);
         return uc::comm::parGenFieldsFrom(load.doc).E_SNMP_Location;
     }},
    {"SNMP_Trap.xml",
     [](const fs::path& dir, const std::string& text) {
         uc::snmp::TrapTable read = uc::snmp::blankTrapTable(uc::snmp::TrapKind::Read);
         // Row 0 gets a community name so that it is a written row. The refusal test below shows
         // that a row past an empty community name is neither written nor checked.
         read.rows[0][uc::snmp::cellOf(uc::snmp::ReadColumn::Community_Name)] = "Harbor";
         read.rows[0][uc::snmp::cellOf(uc::snmp::ReadColumn::Mnemonic)] = text;
         // The write table stays blank, so only the read table's mnemonic carries the text.
         return uc::test::errorOf(uc::snmp::saveTrapTables(
             dir / "SNMP_Trap.xml", read, uc::snmp::blankTrapTable(uc::snmp::TrapKind::Write)));
     },
     [](const fs::path& dir) {
         const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(dir / "SNMP_Trap.xml");
         EXPECT_FALSE(load.error);
         return load.read.rows[0][uc::snmp::cellOf(uc::snmp::ReadColumn::Mnemonic)];
     }},
    {"Travio.xml",
     [](const fs::path& dir, const std::string& text) {
         uc::app::AppState state;
         // Save_Setting writes Travio.xml into Workspace_Path, so the reader is given the same
         // folder.
         state.Workspace_Path = dir;
         state.Last_IP_Address = text;
         return uc::test::errorOf(uc::app::Save_Setting(state));
     },
     [](const fs::path& dir) {
         uc::app::AppState state;
         state.Workspace_Path = dir;
         // readSettings fills the state in place; only its error is checked.
         EXPECT_FALSE(uc::app::readSettings(state).error);
         return state.Last_IP_Address;
     }},
    {"Ethernet_Update.xml",
     [](const fs::path& dir, const std::string& text) {
         // The text goes in as the first field of the parameter set and must come back as
         // IP_Address_Dev in the Ethernet_Update.xml written into dir.
         return uc::test::errorOf(
             uc::device::Compile_XML_Parameter({text, dir / "MASTER", dir / "PROJECTS" / "P", {}}, dir));
     },
     [](const fs::path& dir) {
         pugi::xml_document doc;
         EXPECT_TRUE(uc::platform::loadXmlFile(dir / "Ethernet_Update.xml", doc).ok);
         // A missing element gives "(missing)". No case's text equals that, so the comparison
         // fails.
         return uc::platform::childText(uc::platform::documentRoot(doc), "IP_Address_Dev")
             .value_or("(missing)");
     }},
};

TEST(DocumentTexts, EveryWriterGivesBackItsTextOrRefusesIt) {
    for (const Document& d : Documents) {
        for (const TextCase& c : Text_Cases) {
            const std::string label = std::string(d.file) + ", " + c.name;
            // A fresh directory for every pair, so a refused case can show that no file was left
            // behind.
            TempDir dir;
            const std::optional<std::string> error = d.write(dir.path(), c.text);
            if (c.writable) {
                // The streamed message, and with it *error, is evaluated only when the assertion
                // fails, that is, when error holds a value.
                ASSERT_FALSE(error) << label << ": " << *error;
                EXPECT_EQ(d.readBack(dir.path()), c.text) << label;
                expectXmllintAccepts(dir / d.file, label);
            } else {
                // A refusal must name the document and use the shared wording. The file must not
                // exist at all, not even partly written.
                ASSERT_TRUE(error) << label;
                EXPECT_NE(error->find(d.file), std::string::npos) << label << ": " << *error;
                EXPECT_NE(error->find("XML document cannot hold"), std::string::npos)
                    << label << ": " << *error;
                EXPECT_FALSE(fs::exists(dir / d.file)) << label;
            }
        }
    }
}

// Checks the exact refusal wording of three writers: the value, or the table, row and column,
// together with the character, or the fact that the text is not UTF-8.
TEST(DocumentTexts, RefusalNamesTheValueAndTheCharacter) {
    TempDir dir;
    uc::comm::ParGenFields f;
    f.E_SNMP_Contact = "a\x02";
    EXPECT_EQ(
        uc::test::errorOf(uc::comm::saveParGen(dir / "ParGen.xml", f)),
        "ParGen.xml: the value of SNMP_Contact holds the control character U+0002, which an XML document "
        "cannot hold");
    uc::snmp::TrapTable write = uc::snmp::blankTrapTable(uc::snmp::TrapKind::Write);
    write.rows[0][uc::snmp::cellOf(uc::snmp::WriteColumn::Community_Name)] = "Harbor";
    // Rows are numbered from 1 in the message, so rows[1] is reported as row 2.
    write.rows[1][uc::snmp::cellOf(uc::snmp::WriteColumn::Community_Name)] = "Tan\xEF\xBF\xBFgelo";
    EXPECT_EQ(
        uc::test::errorOf(uc::snmp::saveTrapTables(
            dir / "SNMP_Trap.xml", uc::snmp::blankTrapTable(uc::snmp::TrapKind::Read), write)),
        "SNMP_Trap.xml: write table, row 2, Community_Name holds U+FFFF, which an XML document cannot hold");
    // Rows past the end of the table are not written, so they cannot be refused.
    write.rows[1][uc::snmp::cellOf(uc::snmp::WriteColumn::Community_Name)] = "";
    // U+0001 is refused in a written row. The save succeeding therefore shows that row 2 was
    // skipped once row 1's community name was emptied.
    write.rows[2][uc::snmp::cellOf(uc::snmp::WriteColumn::Mnemonic)] = "\x01";
    EXPECT_FALSE(uc::test::errorOf(uc::snmp::saveTrapTables(
        dir / "SNMP_Trap.xml", uc::snmp::blankTrapTable(uc::snmp::TrapKind::Read), write)));
    uc::app::AppState state;
    state.Workspace_Path = dir.path();
    // The byte 0xFF never occurs in UTF-8, so the language is refused as invalid UTF-8 rather than
    // for a particular character.
    state.Language = "Deutsch\xFF";
    EXPECT_EQ(uc::test::errorOf(uc::app::Save_Setting(state)),
              "Travio.xml: the language is not valid UTF-8, which an XML document cannot hold");
    // The refusal comes before anything is written, so no settings file exists afterwards.
    EXPECT_FALSE(fs::exists(dir / "Travio.xml"));
}

} // namespace
