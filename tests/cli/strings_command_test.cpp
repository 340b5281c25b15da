/*
 * Tests the strings command, which reads a language file and prints the full string table it
 * yields: by default as a language file, with --json as an array of texts, and with --lint with
 * findings about doubtful lines on stderr as well. Round trips go through StringTable, where the
 * printed file is applied to a table whose entries are all preset and must equal the table built
 * from the input. Further tests check the shipped language files: all of them lint without
 * findings, English.lng equals the built-in texts, and the Italian and German files name every
 * entry that has a built-in text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli_run.hpp"
#include "core/i18n/string_table.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"
#include "temp_dir.hpp"

namespace {

using uc::test::CliRun;

// Puts the command name in front, so each test passes only the arguments after it.
CliRun strings(std::vector<std::string> args) {
    args.insert(args.begin(), "strings");
    return uc::test::runCliInProcess(std::move(args));
}

// The UTF-8 form of the byte \xB6 that frames texts in the Windows-1252 input; printed lines are
// matched with it on both sides of a text.
const std::string P = "\xC2\xB6";

TEST(StringsCommand, PrintsALanguageFileThatGivesBackTheTable) {
    uc::test::TempDir dir;
    // Windows-1252 input; texts a plain line could not carry: blanks at the ends, an empty text.
    uc::test::writeFile(
        dir / "in.lng",
        "STR 13 = \xB6 Opzioni \xB6\nSTR 14 = \xB6\xB6\nSTR 1899 = a = b\nSTR 20 = \xE9t\xE9");
    const CliRun r = strings({(dir / "in.lng").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The output starts with the UTF-8 byte order mark and ends lines with CR LF; entry 9, absent
    // from the input, is printed with its built-in text.
    EXPECT_EQ(r.out.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(r.out.find("STR 9 =" + P + "None Configuration Opened " + P + "\r\n"), std::string::npos);

    uc::i18n::StringTable expected;
    expected.applyLanguageText(uc::test::readFile(dir / "in.lng"));
    uc::i18n::StringTable readBack;
    // Any entry the printed file left unnamed would keep x, and the comparison of all entries
    // below would then fail.
    for (int n = 0; n < uc::i18n::String_Count; ++n)
        readBack.set(n, "x"); // every entry must be named
    readBack.applyLanguageText(r.out);
    EXPECT_EQ(readBack.entries(), expected.entries());
    EXPECT_EQ(readBack[13], " Opzioni ");
    EXPECT_EQ(readBack[14], "");
    // Entry 20's Windows-1252 input bytes come back in their UTF-8 form, two bytes per character.
    EXPECT_EQ(readBack[20], "\xC3\xA9t\xC3\xA9");

    // One line per entry, in entry order.
    size_t lines = 0;
    for (char c : r.out)
        lines += c == '\n';
    // 1900 lines, one per entry from 0 to 1899, the same range the lint findings below quote.
    EXPECT_EQ(lines, 1900u);
}

TEST(StringsCommand, JsonIsAnArrayOfTheTextsWithEscapes) {
    uc::test::TempDir dir;
    // The literal is split so that \x01 cannot take the following d as another hex digit; the tab,
    // backslash and 0x01 must come out as JSON escapes.
    uc::test::writeFile(dir / "in.lng", "STR 0 = a\\b\tc\x01"
                                        "d");
    const CliRun r = strings({(dir / "in.lng").string(), "--json"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("[\n  \"a\\\\b\\tc\\u0001d\",\n", 0), 0u) << r.out.substr(0, 40);
    // A built-in text containing double quotes shows that quotes inside a text are escaped as
    // well.
    EXPECT_NE(
        r.out.find(
            "\"!! [SNMP Read] Community Name is not correct (allowed characters are \\\"a\\\"..\\\"z\\\""),
        std::string::npos);
    size_t items = 0;
    // Each item starts a new line with two spaces and a quote, so counting those starts counts the
    // items in the array.
    for (size_t p = r.out.find("\n  \""); p != std::string::npos; p = r.out.find("\n  \"", p + 1))
        ++items;
    EXPECT_EQ(items, 1900u);
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n]\n");
}

TEST(StringsCommand, LintReportsDoubtfulLinesWithTheirNumbers) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "it.lng", "[Italiano] header\r\n"
                                        "; a comment\r\n"
                                        "\r\n"
                                        "str 13 = Opzioni\r\n" // 4
                                        "STR 12= Info\r\n"     // 5
                                        "STR 12 Info\r\n"      // 6
                                        "STR x1 = Info\r\n"    // 7
                                        "STR 1900 = Info\r\n"  // 8
                                        "STR -3 = Info\r\n"    // 9
                                        "STR 17 = Nuova\r\n"   // 10
                                        "STR 17 = Nuova 2\r\n" // 11
                                        "STR 5= Passo\r\n"     // 12
                                        "STR 18 = Apri /#/ ok\r\n");
    const CliRun r = strings({(dir / "it.lng").string(), "--lint"});
    ASSERT_EQ(r.code, 0);
    const std::string f = (dir / "it.lng").string();
    const char* expected[] = {
        ":4: begins with \"str\" instead of \"STR\"",
        ":5: has no blank before \"=\": it sets entry 1, not \"12\"",
        ":6: has no \"=\"",
        ":7: the entry number \"x1\" is not a whole number",
        ":8: the entry number 1900 is outside 0 to 1899",
        ":9: the entry number -3 is outside 0 to 1899",
        ":11: sets entry 17 again (first set on line 10)",
        ":12: has no blank before \"=\": the number \"5\" loses its last character and the line is ignored",
    };
    for (const char* e : expected)
        EXPECT_NE(r.err.find(f + e), std::string::npos) << e << "\n" << r.err;
    size_t findings = 0;
    for (char c : r.err)
        findings += c == '\n';
    // stderr holds one finding per line, so exactly the eight listed findings, and no others, are
    // reported.
    EXPECT_EQ(findings, std::size(expected)) << r.err;
    // The table is still printed.
    EXPECT_NE(r.out.find("STR 17 =" + P + "Nuova 2" + P), std::string::npos);
}

TEST(StringsCommand, LintDropsOneCharacterBeforeEquals) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "it.lng", "\xEF\xBB\xBF"
                                        "STR 12\xC2\xA0= Info\r\n"          // a no-break space is a blank
                                        "STR 13\xE2\x82\xAC= Opzioni\r\n"); // a euro sign is not
    const CliRun r = strings({(dir / "it.lng").string(), "--lint"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.err, (dir / "it.lng").string() +
                         ":2: has no blank before \"=\": it sets entry 13, not \"13\xE2\x82\xAC\"\n");
    EXPECT_NE(r.out.find("STR 12 =" + P + "Info" + P), std::string::npos);
    EXPECT_NE(r.out.find("STR 13 =" + P + "Opzioni" + P), std::string::npos);
}

TEST(StringsCommand, RefusesAFileItCannotRead) {
    uc::test::TempDir dir;
    // One byte over the size limit, which the message states as 1 MiB.
    std::string big(uc::i18n::Max_Language_File_Bytes + 1, ' ');
    uc::test::writeFile(dir / "big.lng", big);
    std::filesystem::create_directory(dir / "folder.lng");
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {(dir / "missing.lng").string(), "Cannot read the language file"},
        {(dir / "folder.lng").string(), "Cannot read the language file"},
        {(dir / "big.lng").string(), "more than 1 MiB"},
    };
    // A missing file, a folder and an oversized file each fail before anything is printed, even
    // with --lint.
    for (const Case& c : cases) {
        const CliRun r = strings({c.file, "--lint"});
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(StringsCommand, ShippedLanguageFilesLintClean) {
    const auto folder = std::filesystem::path(UC51820_SOURCE_DIR) / "lang";
    // Counted so that a folder holding no .lng file fails the test instead of passing with nothing
    // checked.
    size_t checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() != ".lng")
            continue;
        ++checked;
        const CliRun r = strings({e.path().string(), "--lint"});
        EXPECT_EQ(r.code, 0) << e.path();
        EXPECT_EQ(r.err, "") << e.path();
    }
    EXPECT_GE(checked, 1u);
}

} // namespace

namespace {

// English.lng is generated from the built-in texts (lang/make_english.sh); it must not drift from
// them, or it would override a corrected text with the old one.
TEST(ShippedEnglishFile, AgreesWithTheBuiltInTexts) {
    const auto file = std::filesystem::path(UC51820_SOURCE_DIR) / "lang" / "English.lng";
    uc::i18n::StringTable fromFile;
    ASSERT_TRUE(fromFile.Read_Lang_File(file));
    // A default-constructed table holds the built-in texts, and every entry from the file must
    // equal the one built in.
    const uc::i18n::StringTable builtIn;
    for (int n = 0; n < uc::i18n::String_Count; ++n)
        EXPECT_EQ(fromFile[n], builtIn[n]) << "entry " << n;
}

} // namespace

namespace {

// Every text this edition shows is translated by each shipped language, so a message added to
// the program later cannot appear in English in the middle of an Italian window unnoticed.
TEST(ShippedTranslations, NameEveryEntryThatHasABuiltInText) {
    const uc::i18n::StringTable builtIn;
    for (const char* language : {"Italiano.lng", "Deutsch.lng"}) {
        const auto file = std::filesystem::path(UC51820_SOURCE_DIR) / "lang" / language;
        const uc::platform::FileRead read =
            uc::platform::readRegularFile(file, uc::i18n::Max_Language_File_Bytes);
        ASSERT_TRUE(read.ok()) << language;
        const std::string* bytes = &read.bytes;
        uc::i18n::StringTable named;
        // A one-byte marker that stays in every entry the file does not name, because applying the
        // file replaces only the entries it sets.
        const std::string unnamed = "\x01";
        for (int n = 0; n < uc::i18n::String_Count; ++n)
            named.set(n, unnamed);
        named.applyLanguageText(*bytes);
        for (int n = 0; n < uc::i18n::String_Count; ++n) {
            // Entries whose built-in text is a single blank are skipped; only entries with an
            // actual built-in text must be translated.
            if (builtIn[n] != " ") {
                EXPECT_NE(named[n], unnamed) << language << " lacks entry " << n;
            }
        }
    }
}

} // namespace
