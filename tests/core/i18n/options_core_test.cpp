/*
 * Tests the options page logic and the update check. Update_Lang_Page is given a list of language
 * file names, a page and folders, and it must return the page label, button visibility, slot names
 * and flag pictures. The page buttons, slot choice and file listing are tested on their own. The
 * version tests cover reading a version text, comparing a server answer with it, the query address
 * and the two update checkboxes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/version_check.hpp"
#include "core/i18n/language_pages.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::TempDir;
using uc::test::writeFile;

// languages(3) gives L10.lng, L11.lng and L12.lng; the slots show names without .lng, as firstName
// "L10" shows.
std::vector<std::string> languages(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("L" + std::to_string(10 + i) + ".lng");
    return names;
}

// One paging case: how many files, the page asked for, and the label, button visibility, number of
// slots shown and first slot name expected back.
struct PageCase {
    int files;
    int page;
    const char* pageText;
    bool previous, next;
    int shown;             // slots shown, from slot 1
    const char* firstName; // name in slot 1 (when shown)
};

TEST(LanguagePages, ArithmeticAndSlotContents) {
    // A page holds six slots: 7 files make 2 pages and page 2 shows only L16 in slot 1. With 0
    // files the label reads Page 1 / 0 and Next stays visible.
    const PageCase cases[] = {
        {0, 1, "Page 1 / 0", false, true, 0, ""},     {1, 1, "Page 1 / 1", false, false, 1, "L10"},
        {6, 1, "Page 1 / 1", false, false, 6, "L10"}, {7, 1, "Page 1 / 2", false, true, 6, "L10"},
        {7, 2, "Page 2 / 2", true, false, 1, "L16"},  {13, 1, "Page 1 / 3", false, true, 6, "L10"},
        {13, 2, "Page 2 / 3", true, true, 6, "L16"},  {13, 3, "Page 3 / 3", true, false, 1, "L22"},
    };
    const uc::i18n::StringTable strings;
    TempDir dir;
    for (const PageCase& c : cases) {
        const auto view =
            uc::i18n::Update_Lang_Page(strings, languages(c.files), c.page, "Italiano", dir.path());
        const std::string where = std::to_string(c.files) + " files, page " + std::to_string(c.page);
        EXPECT_EQ(view.pageText, c.pageText) << where;
        EXPECT_EQ(view.selectedText, "Selected Language : Italiano") << where;
        EXPECT_EQ(view.previousVisible, c.previous) << where;
        EXPECT_EQ(view.nextVisible, c.next) << where;
        // Every slot from shown onwards must be hidden, across all Language_Slots.
        for (int i = 0; i < uc::i18n::Language_Slots; ++i)
            EXPECT_EQ(view.languageSlots[static_cast<size_t>(i)].shown, i < c.shown)
                << where << ", slot " << i + 1;
        if (c.shown > 0) {
            EXPECT_EQ(view.languageSlots[0].name, c.firstName) << where;
        }
    }
}

TEST(LanguagePages, PageButtonsStayWithinThePages) {
    struct Case {
        // show and count go to nextLanguagePage, show alone to previousLanguagePage. For example,
        // {2, 3, 3, 1} moves from page 2 of 3 to 3 and back to 1. Neither result ever goes below
        // page 1 or past the last page.
        int show, count, next, previous;
    } cases[] = {
        {1, 0, 1, 1}, // no files: Next does nothing
        {1, 1, 1, 1}, {1, 2, 2, 1}, {2, 2, 2, 1}, {2, 3, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uc::i18n::nextLanguagePage(c.show, c.count), c.next) << c.show << "/" << c.count;
        EXPECT_EQ(uc::i18n::previousLanguagePage(c.show), c.previous) << c.show;
    }
}

TEST(LanguagePages, ChosenLanguageOfASlot) {
    const auto names = languages(13);
    // The slot index is (page - 1) * 6 + slot - 1, so page 2 slot 6 is index 11, L21. Page 3 slot
    // 2 is index 13, past the 13 names, and gives an empty name.
    EXPECT_EQ(uc::i18n::chosenLanguage(names, 1, 1), "L10");
    EXPECT_EQ(uc::i18n::chosenLanguage(names, 2, 6), "L21");
    EXPECT_EQ(uc::i18n::chosenLanguage(names, 3, 1), "L22");
    EXPECT_EQ(uc::i18n::chosenLanguage(names, 3, 2), ""); // an empty slot
    EXPECT_EQ(uc::i18n::chosenLanguage({}, 1, 1), "");
}

TEST(LanguagePages, FlagIsOwnPictureElseDefaultElseNone) {
    TempDir dir;
    const auto names = std::vector<std::string>{"Deutsch.lng", "Italiano.lng"};
    const uc::i18n::StringTable strings;
    writeFile(dir / "Italiano.bmp", "BM");
    // Deutsch has neither its own picture nor DefaultFlag, so its flag path is empty. Once
    // DefaultFlag.bmp exists Deutsch takes it, while Italiano keeps its own.
    auto view = uc::i18n::Update_Lang_Page(strings, names, 1, "English", dir.path());
    EXPECT_EQ(view.languageSlots[0].flag, fs::path());
    EXPECT_TRUE(view.languageSlots[0].shown); // the name stays without a picture
    EXPECT_EQ(view.languageSlots[1].flag, dir / "Italiano.bmp");
    writeFile(dir / "DefaultFlag.bmp", "BM");
    view = uc::i18n::Update_Lang_Page(strings, names, 1, "English", dir.path());
    EXPECT_EQ(view.languageSlots[0].flag, dir / "DefaultFlag.bmp");
    EXPECT_EQ(view.languageSlots[1].flag, dir / "Italiano.bmp");
}

TEST(LanguagePages, DrawingBeforeBitmapWithinAFolderAndTheFirstFolderFirst) {
    TempDir mine, shipped;
    const auto names = std::vector<std::string>{"Deutsch.lng", "Italiano.lng", "English.lng"};
    const uc::i18n::StringTable strings;
    for (const char* f : {"Deutsch.svg", "Deutsch.bmp", "Italiano.svg", "DefaultFlag.svg", "DefaultFlag.bmp"})
        writeFile(shipped / f, "x");
    writeFile(mine / "Italiano.bmp", "BM"); // the user's own picture of a shipped language
    // The first folder is searched before the second. Within one folder .svg wins over .bmp, but a
    // bitmap in the first folder still beats a drawing in the second.
    const uc::i18n::LanguageFolders folders{mine.path(), shipped.path()};
    auto view = uc::i18n::Update_Lang_Page(strings, names, 1, "English", folders);
    EXPECT_EQ(view.languageSlots[0].flag, shipped / "Deutsch.svg");
    EXPECT_EQ(view.languageSlots[1].flag, mine / "Italiano.bmp");
    EXPECT_EQ(view.languageSlots[2].flag, shipped / "DefaultFlag.svg");
    writeFile(mine / "DefaultFlag.bmp", "BM");
    view = uc::i18n::Update_Lang_Page(strings, names, 1, "English", folders);
    EXPECT_EQ(view.languageSlots[2].flag, mine / "DefaultFlag.bmp");
}

TEST(LanguageList, OffersWritableLanguageFilesSortedIgnoringCase) {
    TempDir dir;
    // Readme.txt, lng, .lng, the .bak file and Espanol.LNG with its upper-case extension are all
    // missing from the expected list.
    for (const char* name : {"italiano.lng", "Deutsch.lng", "English.lng", "Zulu.lng", "Readme.txt", "lng",
                             ".lng", "Francais.lng.bak", "Espanol.LNG"})
        writeFile(dir / name, "STR 0 = x");
    writeFile(dir / "ReadOnly.lng", "STR 0 = x");
    // Removing every write bit keeps ReadOnly.lng out of the list.
    fs::permissions(dir / "ReadOnly.lng",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    writeFile(dir / "GroupWritable.lng", "STR 0 = x");
    // A group write bit alone is enough for GroupWritable.lng to be listed.
    fs::permissions(dir / "GroupWritable.lng", fs::perms::owner_read | fs::perms::group_write);
    fs::create_directory(dir / "Folder.lng");
    fs::create_symlink(dir / "Zulu.lng", dir / "Link.lng");

    // Sorting ignores case, so italiano.lng comes after GroupWritable.lng. The folder and the link
    // named .lng are left out.
    const std::vector<std::string> expected = {"Deutsch.lng", "English.lng", "GroupWritable.lng",
                                               "italiano.lng", "Zulu.lng"};
    EXPECT_EQ(uc::i18n::Create_Lang_List(dir.path()), expected);
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(uc::i18n::Create_Lang_List(dir / "missing").empty());
}

TEST(VersionCheck, ConvVersion) {
    // Conv_Version takes the first number of the form digit, dot or comma, then three digits,
    // after any leading text, and ignores whatever follows. So "1.2000" gives 1200 and "X 9.999
    // more" gives 9999. Too few digits after the separator, or two before it, give -1.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"1.200", 1200},      {"VER. 1.201", 1201},     {"1.201", 1201},   {"VER. 1.2", -1},
        {"VER. 10.000", -1},  {"VER.   2.000  ", 2000}, {"", -1},          {"VER. a.bcd", -1},
        {"VER. 1,300", 1300}, {"X 9.999 more", 9999},   {"VER. 0.000", 0}, {"1.2000", 1200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uc::app::Conv_Version(c.text), c.expected) << '"' << c.text << '"';
}

TEST(VersionCheck, ServerAnswers) {
    // Only a parsed version above 1200 counts as newer, so "VER. 1.200" is not newer and "VER.
    // 1.201" is. The prefix may be in lower case and blanks or CR LF may surround the answer. Any
    // answer that does not parse, such as HTML, is never newer.
    struct Case {
        const char* answer;
        bool newer;
    } cases[] = {
        {"VER. 0.000", false},
        {"ver. 0.000", false},
        {"", false},
        {"  \r\n", false},
        {"VER. 1.200", false},
        {"VER. 1.201", true},
        {"1.201", true},
        {"\r\n VER. 1.201 \r\n", true},
        {"VER. 10.000", false},
        {"VER. 1.2", false},
        {"VER. 1.199", false},
        {"ver. 2.000", true},
        {"<html>error</html>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uc::app::isNewerVersion(c.answer), c.newer) << '"' << c.answer << '"';
}

TEST(VersionCheck, QueryUrl) {
    // The address is compared whole, query string included.
    EXPECT_EQ(uc::app::versionQueryUrl(),
              "http://www.korvan.example/home/download/GetversionSW.asp?nomesw=UC51820");
}

TEST(VersionCheck, UpdateCheckBox) {
    struct Case {
        // updateEnabled follows the internet flag alone; checkEnabled needs both the internet and
        // the update flag.
        bool internet, update, updateEnabled, checkEnabled;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        const auto r = uc::app::Update_CheckBox(c.internet, c.update);
        EXPECT_EQ(r.updateEnabled, c.updateEnabled) << c.internet << c.update;
        EXPECT_EQ(r.checkEnabled, c.checkEnabled) << c.internet << c.update;
    }
}

} // namespace
