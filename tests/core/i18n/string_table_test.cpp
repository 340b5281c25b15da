/*
 * Tests the string table: the built-in English entries, how applyLanguageText reads STR lines, how
 * it detects an encoding, and how Load_Language and Read_Lang_File choose, limit and refuse files.
 * Every case starts from a fresh StringTable holding only the built-in texts, so one file cannot
 * leak into the next case.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/i18n/string_table.hpp"
#include "temp_dir.hpp"

namespace {

using uc::i18n::StringTable;

// A pilcrow marks where a text starts and ends, so blanks inside it survive trimming.
const std::string P = "\xC2\xB6"; // pilcrow

// One line-format case: a label, the file text, the entry to look at and the text it must hold
// afterwards.
struct LineCase {
    const char* name;
    std::string file; // UTF-8 language file without its byte-order mark
    int entry;
    std::string expected; // the entry's text after the file is applied
};

// Entry 13 holds "Options" and entry 1 "Step 1" before any file is applied.
const LineCase lineCases[] = {
    {"plain line", "STR 13 = Opzioni", 13, "Opzioni"},
    {"blanks and tabs around the line", " \t STR 13 = Opzioni \t ", 13, "Opzioni"},
    {"lower-case prefix is ignored", "str 13 = Opzioni", 13, "Options"},
    {"mixed-case prefix is ignored", "Str 13 = Opzioni", 13, "Options"},
    {"no blank before = loses the last digit", "STR 13= Opzioni", 1, "Opzioni"},
    {"... and leaves the meant entry alone", "STR 13= Opzioni", 13, "Options"},
    {"one-digit number without blank is ignored", "STR 1= Passo", 1, "Step 1"},
    {"tab before = counts like a blank", "STR 13\t= Opzioni", 13, "Opzioni"},
    // The character before "=" is dropped whole, however many bytes it takes.
    {"no-break space before =", "STR 13\xC2\xA0= Opzioni", 13, "Opzioni"},
    {"euro sign before = is dropped", "STR 13\xE2\x82\xAC= Opzioni", 13, "Opzioni"},
    {"emoji before = is dropped", "STR 13\xF0\x9F\x98\x80= Opzioni", 13, "Opzioni"},
    {"several blanks around the number", "STR    13    = Opzioni", 13, "Opzioni"},
    {"leading zeros", "STR 0013 = Opzioni", 13, "Opzioni"},
    {"1899 is the last entry", "STR 1899 = last", 1899, "last"},
    {"1900 is ignored", "STR 1900 = x", 1899, " "},
    {"negative is ignored", "STR -1 = x", 0, "Begin"},
    {"not a number is ignored", "STR 1a = x", 1, "Step 1"},
    {"no = is ignored", "STR 13 Opzioni", 13, "Options"},
    {"empty text keeps the entry", "STR 13 =   ", 13, "Options"},
    {"= inside the text is kept", "STR 13 = a=b = c", 13, "a=b = c"},
    {"blanks at the ends are trimmed", "STR 13 =  Opzioni  ", 13, "Opzioni"},
    {"pilcrows keep both blanks", "STR 13 = " + P + " Opzioni " + P, 13, " Opzioni "},
    {"a trailing pilcrow keeps the trailing blank", "STR 13 = Opzioni " + P, 13, "Opzioni "},
    {"text after the closing pilcrow is cut", "STR 13 = " + P + "a" + P + "b", 13, "a"},
    {"two pilcrows give the empty text", "STR 13 = " + P + P, 13, ""},
    {"one pilcrow gives the empty text", "STR 13 = " + P, 13, ""},
    {"remark after the text", "STR 13 = Opzioni /#/ the options button", 13, "Opzioni"},
    {"text that starts with a remark keeps the entry", "STR 13 = /#/ Opzioni", 13, "Options"},
    {"remark inside pilcrows still cuts", "STR 13 = " + P + " a /#/ b" + P, 13, " a"},
    {"last line wins", "STR 13 = one\nSTR 13 = two", 13, "two"},
    {"CR line ends", "STR 12 = a\rSTR 13 = b", 13, "b"},
    {"CR LF line ends", "STR 12 = a\r\nSTR 13 = b\r\n", 12, "a"},
    {"header and comment lines are ignored", "[Italiano]\n; STR 13 = x\n\nSTR 13 = y", 13, "y"},
    {"a line break cannot enter a text", "STR 13 = a\nb", 13, "a"},
};

// The character right before "=" is dropped, so "STR 13= x" reads the number as 1 and writes entry
// 1. "STR 1= x" is left with no digits at all and is ignored.
TEST(LanguageFileLines, FollowTheFormatRules) {
    for (const LineCase& c : lineCases) {
        StringTable t;
        // The UTF-8 byte-order mark makes the text read as UTF-8; without one it would be read as
        // Windows-1252, as the encoding test shows.
        t.applyLanguageText("\xEF\xBB\xBF" + c.file);
        EXPECT_EQ(t[c.entry], c.expected) << c.name;
    }
}

// The file names only entries 13 and 999, so every other entry must still match a fresh table.
TEST(LanguageFileLines, OnlyNamedEntriesChange) {
    StringTable t;
    t.applyLanguageText("STR 13 = Opzioni\nSTR 999 = x");
    StringTable builtIn;
    for (int n = 0; n < uc::i18n::String_Count; ++n) {
        if (n != 13 && n != 999) {
            // ASSERT stops at the first difference instead of reporting up to String_Count
            // failures.
            ASSERT_EQ(t[n], builtIn[n]) << n;
        }
    }
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string expected; // entry 13, UTF-8
};

// Writes the byte-order mark, then each code unit high byte first (big-endian) or low byte first.
// For example, u'A' in little-endian gives 0x41 then 0x00. Characters outside the basic plane are
// already surrogate pairs in the u16string, so they come out as two units.
std::string utf16(const std::u16string& s, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : s) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

TEST(LanguageFileEncoding, ByteOrderMarksAndWindows1252) {
    // Text without a byte-order mark is read as Windows-1252 and stored as UTF-8. The lone
    // surrogate is appended through std::string with an explicit length because its first byte is
    // zero and would end a C string. The result keeps the text before that surrogate and replaces
    // the surrogate itself.
    const EncodingCase cases[] = {
        {"UTF-8 with BOM",
         "\xEF\xBB\xBFSTR 13 = Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC"},
        {"UTF-16 LE", utf16(u"STR 13 = Gr\u00F6\u00DFe \u20AC \U0001F600\r\n", false),
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"UTF-16 BE", utf16(u"STR 13 = Gr\u00F6\u00DFe \u20AC", true),
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC"},
        {"Windows-1252 without BOM",
         "STR 13 = Gr\xF6\xDF"
         "e \x80 \x93x\x94",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"Windows-1252 pilcrow protects blanks", "STR 13 = \xB6 a \xB6", " a "},
        {"UTF-16 pilcrows", utf16(u"STR 13 = \u00B6 a \u00B6", false), " a "},
        {"malformed UTF-8 after a BOM reads byte by byte",
         "\xEF\xBB\xBFSTR 13 = a\xFF"
         "b",
         "a\xC3\xBF"
         "b"},
        {"lone UTF-16 surrogate", utf16(u"STR 13 = a", false) + std::string("\x00\xD8", 2), "a\xEF\xBF\xBD"},
        {"UTF-8 no-break space before =", "\xEF\xBB\xBFSTR 13\xC2\xA0= x", "x"},
        {"UTF-16 LE no-break space before =", utf16(u"STR 13\u00A0= x", false), "x"},
        {"UTF-16 BE no-break space before =", utf16(u"STR 13\u00A0= x", true), "x"},
        {"Windows-1252 no-break space before =", "STR 13\xA0= x", "x"},
        {"Windows-1252 euro sign before =", "STR 13\x80= x", "x"},
    };
    for (const EncodingCase& c : cases) {
        StringTable t;
        t.applyLanguageText(c.bytes);
        EXPECT_EQ(t[13], c.expected) << c.name;
    }
}

struct BuiltInCase {
    int entry;
    const char* text;
};

TEST(BuiltInTexts, HoldTheQuotedEnglishTexts) {
    const BuiltInCase cases[] = {
        {0, "Begin"},
        {6, "Step 6"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {16, "New Version Available. Click Here for more Details"},
        {45, "Error! Name Project is not valid"},
        {55, "Selected Language : "},
        {57, " / "},
        {67, "Do you want to change the Language from "},
        {68, " to "},
        {69, "?"},
        {83, "Device Not Found!"},
        {88, " PROFINET "},
        {152, "Error PROFINET!! IP Address 1 must be between 0 and 255"},
        {187, "Do you want to exit without saving changes?"},
        {196, "File already exists! Do you want to overwrite the file?"},
        {917, " SNMP "},
        {962, "SNMP MIB"},
        {983, "3"},
        {1060, "Error row "},
        {1076,
         "!! [SNMP Read] Community Name is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" "
         "and \"0\"..\"9\")"},
        {1079,
         "!! [SNMP Write] Descrtiption is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" "
         "and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
        {1103, "File already exists. Do you want to overwrite?"},
        {1104, "The settings file could not be read. The default settings are used; before they are saved, "
               "the file is kept as Travio.xml.bad: "},
        {1803, "Error SNMP!! Privacy Password must have at max 15 characters"},
        // Reserved and other families' entries are a single blank.
        {15, " "},
        {999, " "},
        {1087, " "},
        {1899, " "},
    };
    // Each entry must hold its text exactly, blanks at either end included.
    StringTable t;
    for (const BuiltInCase& c : cases)
        EXPECT_EQ(t[c.entry], c.text) << "entry " << c.entry;
    // Entries run from 0 to 1899; an index outside that range gives an empty text.
    EXPECT_EQ(t.entries().size(), 1900u);
    EXPECT_EQ(t[-1], "");
    EXPECT_EQ(t[1900], "");
}

TEST(LoadLanguage, RestoresBuiltInTextsBeforeEachFile) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "Italiano.lng", "STR 13 = Opzioni\nSTR 12 = Informazioni");
    uc::test::writeFile(dir / "Deutsch.lng", "STR 13 = Optionen");
    StringTable t;
    std::string language = "Italiano";
    // Load_Language returns the language that stays selected, and it is stored back for the next
    // call.
    language = uc::i18n::Load_Language(t, dir.path(), language);
    EXPECT_EQ(t[12], "Informazioni");
    language = "Deutsch";
    // Loading Deutsch resets every entry to the built-in text first, so entry 12, which Deutsch
    // does not set, is back to English.
    language = uc::i18n::Load_Language(t, dir.path(), language);
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(t[13], "Optionen");
    EXPECT_EQ(t[12], "Information"); // nothing of the previous language is left
}

TEST(LoadLanguage, MissingFileFallsBackToEnglish) {
    struct Case {
        // In each case entry 13 holds "stale" beforehand, so the expected text shows that the
        // table was reset. A name reaching outside the folder, such as "../Italiano", is treated
        // as missing even though the file exists one level up. When a file is missing, English.lng
        // is applied if the folder has one.
        const char* name;
        const char* language;
        bool englishFile;
        const char* entry13;
    } cases[] = {
        {"missing file, no English.lng", "Klingon", false, "Options"},
        {"missing file, English.lng applied", "Klingon", true, "Choices"},
        {"English with an empty folder", "English", false, "Options"},
        {"name that leads outside the folder", "../Italiano", true, "Choices"},
        {"empty name", "", false, "Options"},
    };
    for (const Case& c : cases) {
        uc::test::TempDir dir;
        std::filesystem::create_directory(dir / "LANGUAGE");
        uc::test::writeFile(dir / "Italiano.lng", "STR 13 = Opzioni");
        if (c.englishFile)
            uc::test::writeFile(dir / "LANGUAGE" / "English.lng", "STR 13 = Choices");
        StringTable t;
        t.set(13, "stale");
        std::string language = c.language;
        language = uc::i18n::Load_Language(t, dir / "LANGUAGE", language);
        EXPECT_EQ(language, "English") << c.name;
        EXPECT_EQ(t[13], c.entry13) << c.name;
    }
}

TEST(LoadLanguage, FileOverOneMebibyteIsNotReadAndLanguageStays) {
    uc::test::TempDir dir;
    std::string big = "STR 13 = Opzioni\n";
    // resize pads with blanks after the STR line, so the line stays whole while the file grows to
    // one byte over the limit.
    big.resize(uc::i18n::Max_Language_File_Bytes + 1, ' ');
    uc::test::writeFile(dir / "Big.lng", big);
    std::string exact = "STR 13 = Opzioni\n";
    exact.resize(uc::i18n::Max_Language_File_Bytes, ' ');
    uc::test::writeFile(dir / "Exact.lng", exact);

    StringTable t;
    std::string language = "Big";
    language = uc::i18n::Load_Language(t, dir.path(), language);
    // Unlike a missing file, a file that is too big keeps the chosen language name and leaves the
    // built-in texts in place.
    EXPECT_EQ(language, "Big");
    EXPECT_EQ(t[13], "Options");
    EXPECT_FALSE(t.Read_Lang_File(dir / "Big.lng"));

    language = "Exact";
    // A file of exactly Max_Language_File_Bytes is still read.
    language = uc::i18n::Load_Language(t, dir.path(), language);
    EXPECT_EQ(t[13], "Opzioni");
}

TEST(ReadLangFile, RefusesWhatIsNotARegularFile) {
    uc::test::TempDir dir;
    std::filesystem::create_directory(dir / "Folder.lng");
    StringTable t;
    // A directory named like a language file and a missing path are both refused, and the table
    // keeps its built-in texts.
    EXPECT_FALSE(t.Read_Lang_File(dir / "Folder.lng"));
    EXPECT_FALSE(t.Read_Lang_File(dir / "Missing.lng"));
    EXPECT_EQ(t[13], "Options");
}

} // namespace
