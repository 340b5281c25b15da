/*
 * Checks reading and writing of Travio.xml, the choice of the active project at start, and the
 * workspace folders. readSettings takes each value from its own group under the root and falls
 * back to a default when the file, the group or the element is missing. Save_Setting writes every
 * group in a fixed order, and when the file on disk could not be parsed it first keeps that file
 * as Travio.xml.bad. startUp creates the workspace folders and reports a broken settings file
 * instead of stopping. decideActiveProject activates a remembered name only when it is a plain
 * name of an existing folder under PROJECTS.
 */
#include <gtest/gtest.h>

#include "core/app/settings.hpp"
#include "core/app/startup.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

using uc::test::TempDir;
namespace fs = std::filesystem;

// One settings document and the values each setting must hold after it is read.
struct SettingsCase {
    const char* name;
    const char* document; // nullptr: no Travio.xml at all
    const char* project;
    const char* ip;
    const char* language;
    // In order: Enable_Internet, Enable_Update, Enable_Jump_Field_Tables and
    // Enable_Double_Click_Auto_Size.
    bool internet, update, jump, autoSize;
};

const SettingsCase settingsCases[] = {
    {"missing file", nullptr, "", "192.168.2.205", "English", false, false, false, false},
    {"only the language", "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>",
     "", "192.168.2.205", "Italiano", false, false, false, false},
    {"everything set",
     "<Conf_Settings><lastproj><projectname>Plant 1</projectname></lastproj>"
     "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd><lastlang><language>Deutsch</language></lastlang>"
     "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
     "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>1</"
     "Double_Click_Auto_Size>"
     "</lastinternet></Conf_Settings>",
     "Plant 1", "10.0.0.7", "Deutsch", true, true, true, true},
    {"flag directly under the root is not found",
     "<Conf_Settings><enable_jump_field_tables>1</enable_jump_field_tables></Conf_Settings>", "",
     "192.168.2.205", "English", false, false, false, false},
    {"flags other than exactly 1 are off",
     "<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update> 1</enable_update>"
     "<enable_jump_field_tables></enable_jump_field_tables><Double_Click_Auto_Size>1 "
     "</Double_Click_Auto_Size>"
     "</lastinternet></Conf_Settings>",
     "", "192.168.2.205", "English", false, false, false, false},
    {"empty ip address stays empty",
     "<Conf_Settings><lastipadd><ipaddress></ipaddress></lastipadd></Conf_Settings>", "", "", "English",
     false, false, false, false},
    {"element names are case-sensitive",
     "<Conf_Settings><lastinternet><double_click_auto_size>1</double_click_auto_size></lastinternet>"
     "</Conf_Settings>",
     "", "192.168.2.205", "English", false, false, false, false},
    {"root of another name, declaration and comment before it",
     "<?xml version=\"1.0\"?><!-- hand-made "
     "--><Other><lastproj><projectname>P</projectname></lastproj></Other>",
     "P", "192.168.2.205", "English", false, false, false, false},
    {"the first group of a name wins",
     "<Conf_Settings><lastlang><language>A</language></lastlang><lastlang><language>B</language></lastlang>"
     "</Conf_Settings>",
     "", "192.168.2.205", "A", false, false, false, false},
    {"blanks are a value",
     "<Conf_Settings><lastproj><projectname>  </projectname></lastproj></Conf_Settings>", "  ",
     "192.168.2.205", "English", false, false, false, false},
};

TEST(Settings, ReadsEachValueOnItsOwn) {
    for (const SettingsCase& c : settingsCases) {
        TempDir dir;
        if (c.document)
            uc::test::writeFile(dir / "Travio.xml", c.document);
        uc::app::AppState state;
        state.Workspace_Path = dir.path();
        // A missing file is not an error: every case, the first one included, expects no error.
        const uc::app::SettingsRead r = uc::app::readSettings(state);
        EXPECT_FALSE(r.error) << c.name;
        EXPECT_EQ(state.Project_Name, c.project) << c.name;
        EXPECT_EQ(state.Last_IP_Address, c.ip) << c.name;
        EXPECT_EQ(state.Language, c.language) << c.name;
        EXPECT_EQ(state.Enable_Internet, c.internet) << c.name;
        EXPECT_EQ(state.Enable_Update, c.update) << c.name;
        EXPECT_EQ(state.Enable_Jump_Field_Tables, c.jump) << c.name;
        EXPECT_EQ(state.Enable_Double_Click_Auto_Size, c.autoSize) << c.name;
    }
}

// Values must read back exactly as written, even when they need escaping or are empty.
TEST(Settings, WrittenFileReadsBackWithoutDefaults) {
    TempDir dir;
    uc::app::AppState state;
    state.Workspace_Path = dir.path();
    state.Project_Name = "Plant <&> ü";
    // Empty, so reading must keep it empty rather than fall back to 192.168.2.205.
    state.Last_IP_Address = "";
    state.Language = "Deutsch";
    state.Enable_Update = true;
    state.Enable_Double_Click_Auto_Size = true;
    ASSERT_FALSE(uc::test::errorOf(uc::app::Save_Setting(state)));
    uc::app::AppState back;
    back.Workspace_Path = dir.path();
    uc::app::readSettings(back);
    EXPECT_EQ(back.Project_Name, "Plant <&> ü");
    EXPECT_EQ(back.Last_IP_Address, "");
    EXPECT_EQ(back.Language, "Deutsch");
    EXPECT_FALSE(back.Enable_Internet);
    EXPECT_TRUE(back.Enable_Update);
    EXPECT_FALSE(back.Enable_Jump_Field_Tables);
    EXPECT_TRUE(back.Enable_Double_Click_Auto_Size);
}

// After a first start in an empty folder, the saved file must hold every group with the start
// values, in this order.
TEST(Settings, FirstRunWritesEveryGroupInOrder) {
    TempDir dir;
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    uc::app::startUp(state, strings, dir.path());
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
    // No project was remembered, so none is active and projectname is written empty.
    EXPECT_FALSE(state.projectActive());
    ASSERT_FALSE(uc::test::errorOf(uc::app::Save_Setting(state)));
    const std::string text = uc::test::readFile(dir / "Travio.xml");
    const char* inOrder[] = {"<Conf_Settings>",
                             "<lastproj>",
                             "<projectname></projectname>",
                             "<lastipadd>",
                             "<ipaddress>192.168.2.205</ipaddress>",
                             "<lastlang>",
                             "<language>English</language>",
                             "<lastinternet>",
                             "<enable_internet>0</enable_internet>",
                             "<enable_update>0</enable_update>",
                             "<enable_jump_field_tables>0</enable_jump_field_tables>",
                             "<Double_Click_Auto_Size>0</Double_Click_Auto_Size>"};
    // Each piece is searched for from where the previous one was found, so the pieces must appear
    // in this order. For example, <lastproj> is searched for from the offset of <Conf_Settings>.
    size_t at = 0;
    for (const char* piece : inOrder) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " in\n" << text;
        at = found;
    }
}

TEST(Settings, MalformedFileGivesDefaultsAndIsKeptAsBad) {
    TempDir dir;
    const std::string broken = "<Conf_Settings><lastlang><language>Deutsch</lastlang>";
    uc::test::writeFile(dir / "Travio.xml", broken);
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    const uc::app::StartupReport report = uc::app::startUp(state, strings, dir.path());
    ASSERT_TRUE(report.settingsError);
    EXPECT_NE(report.settingsError->find("Travio.xml"), std::string::npos);
    // The report names the file and the line where parsing failed; the defaults stay in place.
    EXPECT_NE(report.settingsError->find("line 1"), std::string::npos);
    EXPECT_EQ(state.Language, "English");
    // The save keeps the unreadable file first; a later save leaves that copy alone.
    ASSERT_FALSE(uc::test::errorOf(uc::app::Save_Setting(state)));
    EXPECT_EQ(uc::test::readFile(dir / "Travio.xml.bad"), broken);
    ASSERT_FALSE(uc::test::errorOf(uc::app::Save_Setting(state)));
    // The second save found a readable Travio.xml, and the copy still holds the broken text.
    EXPECT_EQ(uc::test::readFile(dir / "Travio.xml.bad"), broken);
    // settingsDocument gives the exact text Save_Setting writes for a state, so the whole file is
    // compared.
    EXPECT_EQ(uc::test::readFile(dir / "Travio.xml"), uc::app::settingsDocument(state));
}

// Something in the way of Travio.xml.bad: the save is refused with the reason, Travio.xml stays
// as it is and nothing outside the workspace changes. Once it is cleared, the next save works.
TEST(Settings, UnreadableFileIsNotReplacedWhenItsCopyCannotBeKept) {
    // Elements are left open, so startUp reports an error, and the next save must first keep a
    // copy.
    const std::string broken = "<Conf_Settings><lastlang>";
    struct Case {
        const char* name;
        // Puts something at the .bad path; `outside` is a second temporary folder beyond the
        // workspace that a link may point into.
        void (*place)(const fs::path& bad, const fs::path& outside);
    } const cases[] = {
        {"folder", [](const fs::path& bad, const fs::path&) { fs::create_directories(bad / "inside"); }},
        {"link to a file outside the workspace",
         [](const fs::path& bad, const fs::path& outside) {
             uc::test::writeFile(outside / "victim", "outside");
             fs::create_symlink(outside / "victim", bad);
         }},
        {"link to nothing",
         [](const fs::path& bad, const fs::path& outside) { fs::create_symlink(outside / "created", bad); }},
    };
    for (const Case& c : cases) {
        // Two temporary folders per case, so the link cases have a target outside the workspace.
        TempDir dir, outside;
        uc::test::writeFile(dir / "Travio.xml", broken);
        c.place(dir / "Travio.xml.bad", outside.path());
        uc::app::AppState state;
        uc::i18n::StringTable strings;
        ASSERT_TRUE(uc::app::startUp(state, strings, dir.path()).settingsError) << c.name;
        // The save must fail rather than replace the folder, write through the link or create the
        // link's target.
        const auto error = uc::test::errorOf(uc::app::Save_Setting(state));
        ASSERT_TRUE(error) << c.name;
        EXPECT_NE(error->find("Travio.xml.bad"), std::string::npos) << *error;
        EXPECT_NE(error->find("not replaced"), std::string::npos) << *error;
        EXPECT_EQ(uc::test::readFile(dir / "Travio.xml"), broken) << c.name;
        EXPECT_FALSE(fs::exists(outside / "created")) << c.name;
        // Only the link-to-file case makes victim. Its content and the link itself must be
        // untouched.
        if (fs::exists(outside / "victim")) {
            EXPECT_EQ(uc::test::readFile(outside / "victim"), "outside");
            EXPECT_TRUE(fs::is_symlink(dir / "Travio.xml.bad"));
        }

        // With the obstacle removed, the same state saves: the broken text becomes the copy and
        // Travio.xml is rewritten.
        fs::remove_all(dir / "Travio.xml.bad");
        ASSERT_FALSE(uc::test::errorOf(uc::app::Save_Setting(state))) << c.name;
        EXPECT_EQ(uc::test::readFile(dir / "Travio.xml.bad"), broken) << c.name;
        EXPECT_EQ(uc::test::readFile(dir / "Travio.xml"), uc::app::settingsDocument(state)) << c.name;
    }
}

// Without write permission, Save_Setting fails with a message about the file being read-only and
// leaves the content as it was.
TEST(Settings, ReadOnlySettingsFileIsNotReplaced) {
    TempDir dir;
    uc::app::AppState state;
    state.Workspace_Path = dir.path();
    uc::test::writeFile(dir / "Travio.xml", "<Conf_Settings/>");
    // Read permission only, for owner, group and others.
    fs::permissions(dir / "Travio.xml",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = uc::test::errorOf(uc::app::Save_Setting(state));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("read-only"), std::string::npos);
    EXPECT_EQ(uc::test::readFile(dir / "Travio.xml"), "<Conf_Settings/>");
}

// A remembered project name, whether its folder is made under PROJECTS first, and whether the name
// must then be active.
struct ProjectCase {
    const char* remembered;
    bool makeFolder;
    bool active;
};

// A name is activated only when its folder exists and the name is a single plain folder name.
// Parent steps, slashes, backslashes, a leading dot, a tab or a C1 control character refuse it
// even when the folder exists, while non-ASCII letters are accepted.
TEST(ActiveProject, OnlyAnExistingSafeFolderIsActivated) {
    const ProjectCase cases[] = {
        {"Plant", true, true},        {"Plant", false, false},
        {"", false, false},           {"../outside", true, false},
        {"a/b", true, false},         {".hidden", true, false},
        {"..", false, false},         {"tab\tname", true, false},
        {"back\\slash", true, false}, {"c1\xc2\x8dname", true, false},
        {"caf\xc3\xa9", true, true},
    };
    for (const ProjectCase& c : cases) {
        TempDir dir;
        uc::app::AppState state;
        uc::app::initWorkspace(state, dir.path());
        if (c.makeFolder)
            fs::create_directories(state.Projects_Path / c.remembered);
        state.Project_Name = c.remembered;
        uc::app::decideActiveProject(state);
        EXPECT_EQ(state.projectActive(), c.active) << c.remembered;
        // The name is kept either way, so it is written back at close.
        EXPECT_EQ(state.Project_Name, c.remembered);
        // Document paths are checked only for active cases.
        if (c.active) {
            EXPECT_EQ(state.ParGen_File, state.Projects_Path / c.remembered / "ParGen.xml");
            EXPECT_EQ(state.SNMP_Trap_File, state.Projects_Path / c.remembered / "SNMP_Trap.xml");
        }
    }
}

TEST(ActiveProject, AbsoluteRememberedNameIsNotActivated) {
    TempDir dir;
    uc::app::AppState state;
    uc::app::initWorkspace(state, dir.path());
    // An absolute path names an existing folder, the workspace itself, but is not a plain name
    // under PROJECTS, so it is not activated.
    state.Project_Name = dir.path().string();
    uc::app::decideActiveProject(state);
    EXPECT_FALSE(state.projectActive());
}

// initWorkspace leaves a file named MASTER in place, without failing or replacing it, and still
// creates the other folders.
TEST(Workspace, AFileInTheWayOfAFolderIsPassedOver) {
    TempDir dir;
    uc::test::writeFile(dir / "MASTER", "not a folder");
    uc::app::AppState state;
    uc::app::initWorkspace(state, dir.path());
    EXPECT_TRUE(fs::is_regular_file(dir / "MASTER"));
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS"));
    EXPECT_TRUE(fs::is_directory(dir / "LANGUAGE"));
}

} // namespace
