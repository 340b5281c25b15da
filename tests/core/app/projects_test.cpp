#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app/app_state.hpp"
#include "core/app/projects.hpp"
#include "core/i18n/string_table.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::test::TempDir;

// 0 for a project created, else the entry of the refusal.
int entryOf(const uc::platform::EntryStatus& created) {
    return created.ok() ? 0 : created.error();
}

// Every path under `root`, relative to it.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root))
        paths.insert(e.path().lexically_relative(root).string());
    return paths;
}

// A workspace one level below the temporary folder, so that an escape from PROJECTS upward by
// two levels still lands inside what the test watches.
struct Workspace {
    TempDir tmp;
    uc::app::AppState state;
    Workspace() {
        fs::create_directory(tmp / "ws");
        uc::app::initWorkspace(state, tmp / "ws");
    }
    fs::path projects() const { return state.Projects_Path; }
};

TEST(NewProject, CreatesTheFolderAndItsBinFolderAndMakesItActive) {
    TempDir tmp;
    uc::app::AppState state;
    uc::app::initWorkspace(state, tmp.path());
    state.Project_Name = "Old";

    ASSERT_EQ(entryOf(uc::app::Create_Project(state, " Line 2 ")), 0);

    EXPECT_TRUE(fs::is_directory(tmp / "PROJECTS" / " Line 2 " / "bin"));
    EXPECT_TRUE(fs::is_empty(tmp / "PROJECTS" / " Line 2 " / "bin"));
    EXPECT_EQ(state.Project_Name, " Line 2 "); // blanks are part of the name
    EXPECT_EQ(state.Project_Path, tmp / "PROJECTS" / " Line 2 ");
    EXPECT_EQ(state.ParGen_File, tmp / "PROJECTS" / " Line 2 " / "ParGen.xml");
    EXPECT_EQ(state.SNMP_Trap_File, tmp / "PROJECTS" / " Line 2 " / "SNMP_Trap.xml");
    // No document is made and the settings file is not written.
    EXPECT_EQ(tree(tmp / "PROJECTS" / " Line 2 "), (std::set<std::string>{"bin"}));
    EXPECT_FALSE(fs::exists(tmp / "Travio.xml"));
}

// Refused names leave the whole tree around the workspace as it was and the active project as it
// was. The project "a" exists, so "a/b" would land inside it if it were let through.
TEST(NewProject, RefusedNamesCreateNothingAnywhere) {
    struct Case {
        std::string name;
        int entry;
    };
    const std::vector<Case> cases = {
        {"", 45},
        {"../x", 43},
        {"../../x", 43},
        {"..", 43},
        {".", 43},
        {".hidden", 43},
        {"a/b", 43},
        {"a\\b", 43},
        {"x/", 43},
        {"/tmp/x", 43},
        {"line\nbreak", 43},
        {"tab\there", 43},
        {std::string("nul\0x", 5), 43},
        {"del\x7f", 43},
        {"c1 next line \xc2\x85", 43}, // U+0085: C1 control characters count as control characters
        {"\xc2\x80"
         "first of C1",
         43},                        // U+0080
        {"last of C1 \xc2\x9f", 43}, // U+009F
        {"bad\xff utf8", 43},
        {"a", 44},
        {"file.txt", 43},            // a file of that name is in the way
        {std::string(300, 'n'), 43}, // longer than a folder name may be
    };
    Workspace ws;
    ASSERT_EQ(entryOf(uc::app::Create_Project(ws.state, "a")), 0);
    uc::test::writeFile(ws.projects() / "file.txt", "x");
    ws.state.Project_Name = "Kept";
    ws.state.Project_Path = ws.projects() / "a";
    uc::app::Set_Files(ws.state);
    const auto before = tree(ws.tmp.path());

    for (const Case& c : cases) {
        SCOPED_TRACE("name: \"" + c.name + "\"");
        EXPECT_EQ(entryOf(uc::app::Create_Project(ws.state, c.name)), c.entry);
        EXPECT_EQ(tree(ws.tmp.path()), before);
        EXPECT_EQ(ws.state.Project_Name, "Kept");
        EXPECT_EQ(ws.state.Project_Path, ws.projects() / "a");
        EXPECT_EQ(ws.state.ParGen_File, ws.projects() / "a" / "ParGen.xml");
    }
}

TEST(NewProject, EmptyNameIsJudgedBeforeEverythingElse) {
    // Even without a PROJECTS folder the empty name gets its own message.
    TempDir tmp;
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(tmp / "missing", "")), 45);
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(tmp / "missing", "p")), 43);
    EXPECT_TRUE(tree(tmp.path()).empty());
}

TEST(NewProject, ExistingFolderWinsOverTheFileSystemsRefusal) {
    Workspace ws;
    fs::create_directory(ws.projects() / "p");
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(ws.projects(), "p")), 44);
    // A link is judged as itself: one to a folder elsewhere is refused and nothing is made there.
    fs::create_directory(ws.tmp / "elsewhere");
    fs::create_directory_symlink(ws.tmp / "elsewhere", ws.projects() / "link");
    fs::create_directory_symlink(ws.tmp / "nowhere", ws.projects() / "dangling");
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(ws.projects(), "link")), 43);
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(ws.projects(), "dangling")), 43);
    EXPECT_FALSE(fs::exists(ws.tmp / "elsewhere" / "bin"));
    EXPECT_FALSE(fs::exists(ws.tmp / "nowhere"));
}

TEST(NewProject, LetterCaseMakesAnotherProjectOnThisFileSystem) {
    Workspace ws;
    ASSERT_EQ(entryOf(uc::app::createProjectFolder(ws.projects(), "Alpha")), 0);
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(ws.projects(), "Alpha")), 44);
    EXPECT_EQ(entryOf(uc::app::createProjectFolder(ws.projects(), "alpha")), 0);
    EXPECT_TRUE(fs::is_directory(ws.projects() / "alpha" / "bin"));
}

TEST(NewProject, RefusalsCarryTheirMessages) {
    EXPECT_STREQ(uc::i18n::builtInText(uc::app::Entry_Project_Name_Empty),
                 "Error! Name Project is not valid");
    EXPECT_STREQ(uc::i18n::builtInText(uc::app::Entry_Project_Exists),
                 "Error! Name project is not valid because directory already exists");
    EXPECT_STREQ(uc::i18n::builtInText(uc::app::Entry_Project_Not_Created),
                 "Error! Name project is not valid");
}

TEST(ProjectList, ListsFoldersOnlySortedIgnoringCaseThenByExactName) {
    Workspace ws;
    for (const char* name : {"beta", "Alpha", "alpha", "ALPHA", "Zulu", "10", "9", "_x", " lead", "été"})
        fs::create_directory(ws.projects() / name);
    fs::create_directory(ws.projects() / ".hidden");
    fs::create_directory(ws.projects() / "odd\nname");
    uc::test::writeFile(ws.projects() / "notes.txt", "x");
    uc::test::writeFile(ws.projects() / "Gamma", "a file, not a project");

    const std::vector<std::string> expected = {" lead", "10",    "9",    "_x",   "ALPHA",
                                               "Alpha", "alpha", "beta", "Zulu", "été"};
    EXPECT_EQ(uc::app::Load_Existing_Configuration(ws.projects()), expected);
}

TEST(ProjectList, MissingOrUnreadableFolderGivesAnEmptyList) {
    TempDir tmp;
    EXPECT_TRUE(uc::app::Load_Existing_Configuration(tmp / "missing").empty());
    uc::test::writeFile(tmp / "PROJECTS", "a file where the folder should be");
    EXPECT_TRUE(uc::app::Load_Existing_Configuration(tmp / "PROJECTS").empty());
    fs::create_directory(tmp / "empty");
    EXPECT_TRUE(uc::app::Load_Existing_Configuration(tmp / "empty").empty());
}

TEST(SearchOpenConf, PrefersTheExactNameThenOneDifferingInCase) {
    const std::vector<std::string> list = {"ALPHA", "Alpha", "alpha", "beta"};
    struct Case {
        const char* name;
        int line;
    };
    for (const Case& c : {Case{"alpha", 2}, Case{"Alpha", 1}, Case{"aLPHA", 0}, Case{"BETA", 3},
                          Case{"beta", 3}, Case{"gamma", -1}, Case{"", -1}, Case{"alpha ", -1}})
        EXPECT_EQ(uc::app::Search_Open_Conf(list, c.name), c.line) << "name: \"" << c.name << '"';
    EXPECT_EQ(uc::app::Search_Open_Conf({}, "alpha"), -1);
}

// Open makes the chosen name the active project without asking the file system; the empty name
// closes the project; a name that could reach outside PROJECTS changes nothing.
TEST(OpenProject, ChosenNameBecomesTheActiveProject) {
    const struct {
        const char* name;
        bool opens;
        const char* folder; // under PROJECTS; empty: no project active
    } cases[] = {
        {"Plant", true, "Plant"}, {"not there yet", true, "not there yet"},
        {"", true, ""},           {"../Escape", false, ""},
        {"a/b", false, ""},       {".hidden", false, ""},
        {"tab\tname", false, ""},
    };
    for (const auto& c : cases) {
        uc::app::AppState state;
        state.Projects_Path = "/w/PROJECTS";
        state.Project_Name = "Before";
        state.Project_Path = state.Projects_Path / "Before";
        uc::app::Set_Files(state);
        const uc::app::AppState before = state;

        const uc::platform::Status opened = uc::app::openProject(state, c.name);
        EXPECT_EQ(opened.ok(), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(state.Project_Path, before.Project_Path) << c.name;
            EXPECT_EQ(state.Project_Name, before.Project_Name) << c.name;
            EXPECT_EQ(state.ParGen_File, before.ParGen_File) << c.name;
            continue;
        }
        const fs::path folder = *c.folder ? state.Projects_Path / c.folder : fs::path();
        EXPECT_EQ(state.Project_Name, c.name);
        EXPECT_EQ(state.Project_Path, folder) << c.name;
        EXPECT_EQ(state.projectActive(), *c.folder != 0) << c.name;
        EXPECT_EQ(state.ParGen_File, folder / "ParGen.xml") << c.name;
        EXPECT_EQ(state.SNMP_Trap_File, folder / "SNMP_Trap.xml") << c.name;
    }
}

TEST(OpenPreselection, ActiveProjectElseFirstLineElseNone) {
    uc::app::AppState state;
    state.Projects_Path = "/w/PROJECTS";
    const std::vector<std::string> list = {"Alpha", "beta", "Gamma"};

    EXPECT_EQ(uc::app::preselectedLine(list, state), 0); // no project active
    EXPECT_EQ(uc::app::preselectedLine({}, state), -1);

    state.Project_Name = "beta";
    state.Project_Path = state.Projects_Path / "beta";
    EXPECT_EQ(uc::app::activeProjectFolderName(state), "beta");
    EXPECT_EQ(uc::app::preselectedLine(list, state), 1);

    // The folder's listed name differs only in letter case.
    state.Project_Path = state.Projects_Path / "gamma";
    EXPECT_EQ(uc::app::preselectedLine(list, state), 2);

    // The active project's folder has gone.
    state.Project_Path = state.Projects_Path / "deleted";
    EXPECT_EQ(uc::app::preselectedLine(list, state), 0);

    // A remembered name without an active project selects nothing by name.
    state.Project_Name = "Gamma";
    state.Project_Path.clear();
    EXPECT_EQ(uc::app::preselectedLine(list, state), 0);
}

} // namespace
