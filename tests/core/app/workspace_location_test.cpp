/*
 * Checks how the workspace is located from the executable's folder and the environment, how it is
 * created on disk, and how start-up then uses it. The RuleCase table drives locateWorkspace
 * through a hand-built WorkspaceEnvironment whose writable callback is a lambda, so real
 * permissions play no part there. Later tests call WorkspaceEnvironment::current() on real
 * folders. The Installation fixture lays out a prefix and a home, and its locate() result feeds
 * startUp. The AppState that startUp fills then answers languageFolders() and updateTool() for the
 * i18n functions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/app/startup.hpp"
#include "core/app/workspace_location.hpp"
#include "core/i18n/language_pages.hpp"
#include "support/status_text.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::app::WorkspaceMode;
using uc::test::TempDir;
using uc::test::writeFile;

// One row of the locating rule. The marker and writable shape the executable's folder, xdg, home
// and accountHome fill the environment, and mode and workspace are the expected answer.
struct RuleCase {
    const char* name;
    const char* marker; // made in the executable's folder: "NAME/" a folder, "NAME" a file, "" none
    bool writable;
    // std::nullopt leaves the variable unset, while "" sets it to the empty text; the table checks
    // both cases separately.
    std::optional<std::string> xdg, home;
    // The last row pairs an empty account home with no HOME and a relative XDG_DATA_HOME, and
    // expects no workspace at all.
    const char* accountHome;
    WorkspaceMode mode;
    const char* workspace; // "{exe}" for the executable's folder; "" for none
};

// Read together, the rows give the rule. A marker counts only in its right kind: PROJECTS and
// LANGUAGE as folders, Travio.xml and portable as files. It also counts only when the executable's
// folder is writable. Otherwise the workspace is <data>/uc51820, where <data> is an absolute
// XDG_DATA_HOME after normalising, else HOME/.local/share. The account's home stands in for a
// missing, relative or empty HOME. Example: "/data/./eng//" normalises to /data/eng, giving
// /data/eng/uc51820. The "portable file" row shows a marker winning over XDG_DATA_HOME.
const RuleCase ruleCases[] = {
    {"no marker", "", true, std::nullopt, "/home/eng", "/home/acct", WorkspaceMode::Installed,
     "/home/eng/.local/share/uc51820"},
    {"PROJECTS folder", "PROJECTS/", true, std::nullopt, "/home/eng", "", WorkspaceMode::Portable, "{exe}"},
    {"LANGUAGE folder", "LANGUAGE/", true, std::nullopt, "/home/eng", "", WorkspaceMode::Portable, "{exe}"},
    {"Travio.xml", "Travio.xml", true, std::nullopt, "/home/eng", "", WorkspaceMode::Portable, "{exe}"},
    {"portable file", "portable", true, "/data", "/home/eng", "", WorkspaceMode::Portable, "{exe}"},
    {"PROJECTS as a file is no marker", "PROJECTS", true, std::nullopt, "/home/eng", "",
     WorkspaceMode::Installed, "/home/eng/.local/share/uc51820"},
    {"portable as a folder is no marker", "portable/", true, std::nullopt, "/home/eng", "",
     WorkspaceMode::Installed, "/home/eng/.local/share/uc51820"},
    {"marker in a folder that cannot be written", "PROJECTS/", false, std::nullopt, "/home/eng", "",
     WorkspaceMode::Installed, "/home/eng/.local/share/uc51820"},
    {"absolute XDG_DATA_HOME", "", true, "/data/eng", "/home/eng", "", WorkspaceMode::Installed,
     "/data/eng/uc51820"},
    {"XDG_DATA_HOME written loosely", "", true, "/data/./eng//", "/home/eng", "", WorkspaceMode::Installed,
     "/data/eng/uc51820"},
    {"relative XDG_DATA_HOME is ignored", "", true, "data/eng", "/home/eng", "", WorkspaceMode::Installed,
     "/home/eng/.local/share/uc51820"},
    {"empty XDG_DATA_HOME is ignored", "", false, "", "/home/eng", "", WorkspaceMode::Installed,
     "/home/eng/.local/share/uc51820"},
    {"no HOME: the account's home", "", true, std::nullopt, std::nullopt, "/home/acct",
     WorkspaceMode::Installed, "/home/acct/.local/share/uc51820"},
    {"relative HOME: the account's home", "", true, std::nullopt, "eng", "/home/acct",
     WorkspaceMode::Installed, "/home/acct/.local/share/uc51820"},
    {"empty HOME: the account's home", "", true, std::nullopt, "", "/home/acct", WorkspaceMode::Installed,
     "/home/acct/.local/share/uc51820"},
    {"no home at all", "", true, "relative", std::nullopt, "", WorkspaceMode::Installed, ""},
};

TEST(WorkspaceRule, MarkersWritabilityAndDataFolders) {
    for (const RuleCase& c : ruleCases) {
        // Each row gets its own temporary folder, so markers from one row never leak into the
        // next.
        TempDir dir;
        const fs::path exe = dir / "bin";
        fs::create_directory(exe);
        const std::string marker = c.marker;
        // A trailing slash asks for a folder named without the slash; any other non-empty marker
        // becomes an empty file.
        if (!marker.empty() && marker.back() == '/')
            fs::create_directory(exe / marker.substr(0, marker.size() - 1));
        else if (!marker.empty())
            writeFile(exe / marker, "");
        uc::app::WorkspaceEnvironment env;
        env.xdgDataHome = c.xdg;
        env.home = c.home;
        env.accountHome = c.accountHome;
        // Only the executable's folder itself can report writable, and only when the row says so.
        // A rule that asked about any other folder would always be told no.
        env.writable = [&](const fs::path& folder) { return folder == exe && c.writable; };

        const uc::app::WorkspaceLocation location = uc::app::locateWorkspace(exe, env);
        EXPECT_EQ(location.mode, c.mode) << c.name;
        const std::string expected = c.workspace;
        // "{exe}" is swapped for the real path because that path differs in every temporary
        // folder.
        EXPECT_EQ(location.workspace, expected == "{exe}" ? exe : fs::path(expected)) << c.name;
        if (c.mode == WorkspaceMode::Installed) {
            // exe is dir/bin, so the installation prefix is dir. That gives
            // dir/share/uc51820/LANGUAGE and dir/lib/uc51820/Ethernet_Update.exe.
            EXPECT_EQ(location.shippedLanguages, dir / "share" / "uc51820" / "LANGUAGE") << c.name;
            EXPECT_EQ(location.installedUpdateTool, dir / "lib" / "uc51820" / "Ethernet_Update.exe")
                << c.name;
        } else {
            // A portable workspace has neither path set.
            EXPECT_TRUE(location.shippedLanguages.empty()) << c.name;
            EXPECT_TRUE(location.installedUpdateTool.empty()) << c.name;
        }
    }
}

TEST(WorkspaceRule, TheProcessEnvironmentAsksTheSystemWhetherAFolderCanBeWritten) {
    TempDir dir;
    const uc::app::WorkspaceEnvironment env = uc::app::WorkspaceEnvironment::current();
    EXPECT_TRUE(env.writable(dir.path()));
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(env.writable(dir / "missing"));
    // The skip comes after the first two checks so they still run as root, which would pass the
    // write check on the locked folder.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    fs::create_directory(dir / "locked");
    // Owner read and execute only, with no write bit anywhere.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(env.writable(dir / "locked"));
}

// The tools case shows that the sibling workspace is taken only from a folder named bin, even
// while workspace/portable exists.
TEST(WorkspaceRule, TheGuiOfTheBuildTreeIsInWorkspaceBesideBin) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "workspace");
    EXPECT_EQ(uc::app::guiFolderFor(dir / "bin"), dir / "bin"); // no marker: an installation's bin
    writeFile(dir / "workspace" / "portable", "");
    EXPECT_EQ(uc::app::guiFolderFor(dir / "bin"), dir / "workspace");
    fs::create_directories(dir / "tools");
    EXPECT_EQ(uc::app::guiFolderFor(dir / "tools"), dir / "tools");
}

// prepareWorkspace creates every missing ancestor with owner-only permissions and leaves existing
// folders as they are.
TEST(PrepareWorkspace, CreatesTheMissingFoldersForTheUserAlone) {
    TempDir dir;
    fs::create_directory(dir / "home");
    // Home gets group read and execute so the later check can tell an untouched existing folder
    // from a newly created one.
    fs::permissions(dir / "home", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::path ws = dir / "home" / ".local" / "share" / "uc51820";
    EXPECT_EQ(uc::test::errorOf(uc::app::prepareWorkspace(ws)), std::nullopt);
    EXPECT_TRUE(fs::is_directory(ws));
    // Masking with fs::perms::all drops the set-id and sticky bits before comparing with
    // owner_all.
    for (const fs::path& p : {dir / "home" / ".local", dir / "home" / ".local" / "share", ws})
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
    // A folder that was there keeps its permissions.
    EXPECT_EQ(fs::status(dir / "home").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(uc::test::errorOf(uc::app::prepareWorkspace(ws)), std::nullopt); // a second start finds it
}

// Each call must fail: a file in the path, a file at the target itself, an empty path, and a
// relative path.
TEST(PrepareWorkspace, RefusesWhatCannotBeAFolder) {
    TempDir dir;
    writeFile(dir / "share", "a file where a folder goes");
    const auto blocked = uc::test::errorOf(uc::app::prepareWorkspace(dir / "share" / "uc51820"));
    ASSERT_TRUE(blocked.has_value());
    EXPECT_NE(blocked->find("cannot be created"), std::string::npos) << *blocked;
    writeFile(dir / "uc51820", "");
    EXPECT_TRUE(uc::test::errorOf(uc::app::prepareWorkspace(dir / "uc51820")).has_value());
    EXPECT_TRUE(uc::test::errorOf(uc::app::prepareWorkspace("")).has_value());
    EXPECT_TRUE(uc::test::errorOf(uc::app::prepareWorkspace("relative/uc51820")).has_value());
}

// An installation under dir/prefix with the shipped languages, and a user's home.
struct Installation {
    // Every path below is derived from dir, and members are initialised in declaration order, so
    // dir must stay declared first.
    TempDir dir;
    fs::path bin = dir / "prefix" / "bin";
    fs::path shipped = dir / "prefix" / "share" / "uc51820" / "LANGUAGE";
    fs::path tool = dir / "prefix" / "lib" / "uc51820" / "Ethernet_Update.exe";
    fs::path home = dir / "home";
    fs::path ws = home / ".local" / "share" / "uc51820";

    Installation() {
        fs::create_directories(bin);
        fs::create_directories(shipped);
        fs::create_directories(home);
        // Each language file sets string 13 to a text naming its origin, so tests can see which
        // copy was read.
        writeFile(shipped / "English.lng", "STR 13 = Options (shipped)");
        writeFile(shipped / "Italiano.lng", "STR 13 = Opzioni (shipped)");
        writeFile(shipped / "Deutsch.lng", "STR 13 = Optionen (shipped)");
        // Only Italiano has its own flag; every other language falls back to DefaultFlag.bmp.
        writeFile(shipped / "Italiano.bmp", "flag");
        writeFile(shipped / "DefaultFlag.bmp", "flag");
    }
    // Every folder reports writable, but bin has no marker. This yields the installed mode with
    // the workspace under home.
    uc::app::WorkspaceLocation locate() const {
        uc::app::WorkspaceEnvironment env;
        env.home = home.string();
        env.writable = [](const fs::path&) { return true; };
        return uc::app::locateWorkspace(bin, env);
    }
};

// A first start with an empty home creates the workspace and its three folders. The user's
// LANGUAGE folder stays empty, and English is read from the shipped copy.
TEST(InstalledStartUp, CreatesTheWorkspaceAndReadsTheShippedLanguages) {
    Installation inst;
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    const uc::app::StartupReport report = uc::app::startUp(state, strings, inst.locate());
    EXPECT_EQ(report.workspaceError, std::nullopt);
    EXPECT_EQ(state.Workspace_Path, inst.ws);
    for (const char* folder : {"PROJECTS", "MASTER", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(inst.ws / folder));
    EXPECT_TRUE(fs::is_empty(inst.ws / "LANGUAGE"));
    EXPECT_EQ(state.Language, "English");
    EXPECT_EQ(strings[13], "Options (shipped)");
    // The list merges the user and shipped folders in name order and leaves out the .bmp files.
    EXPECT_EQ(uc::i18n::Create_Lang_List(state.languageFolders()),
              (std::vector<std::string>{"Deutsch.lng", "English.lng", "Italiano.lng"}));
}

// A user's file with a shipped file's name hides the shipped one, and extra user files join the
// list.
TEST(InstalledStartUp, TheUsersLanguageFileTakesPrecedence) {
    Installation inst;
    fs::create_directories(inst.ws / "LANGUAGE");
    writeFile(inst.ws / "LANGUAGE" / "Italiano.lng", "STR 13 = Opzioni (mine)");
    writeFile(inst.ws / "LANGUAGE" / "Klingon.lng", "STR 13 = Klingon (mine)");
    // Travio.xml in the workspace names the last language used, so start-up picks Italiano instead
    // of English.
    writeFile(inst.ws / "Travio.xml",
              "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    uc::app::startUp(state, strings, inst.locate());
    EXPECT_EQ(state.Language, "Italiano");
    EXPECT_EQ(strings[13], "Opzioni (mine)");

    const uc::i18n::LanguageFolders folders = state.languageFolders();
    const auto names = uc::i18n::Create_Lang_List(folders);
    // Italiano.lng appears once, although both folders hold it.
    EXPECT_EQ(names, (std::vector<std::string>{"Deutsch.lng", "English.lng", "Italiano.lng", "Klingon.lng"}));
    EXPECT_EQ(uc::i18n::findLanguageFile(folders, "Italiano.lng"), inst.ws / "LANGUAGE" / "Italiano.lng");
    EXPECT_EQ(uc::i18n::findLanguageFile(folders, "Deutsch.lng"), inst.shipped / "Deutsch.lng");
    // Flags: the language's own from any folder before the default one.
    const uc::i18n::LanguagePageView view =
        uc::i18n::Update_Lang_Page(strings, names, 1, "Italiano", folders);
    EXPECT_EQ(view.languageSlots[2].flag, inst.shipped / "Italiano.bmp");
    EXPECT_EQ(view.languageSlots[3].flag, inst.shipped / "DefaultFlag.bmp");
    // Once the user adds a DefaultFlag.bmp, it is preferred over the shipped one, the same
    // precedence as for language files.
    writeFile(inst.ws / "LANGUAGE" / "DefaultFlag.bmp", "mine");
    EXPECT_EQ(uc::i18n::Update_Lang_Page(strings, names, 1, "Italiano", folders).languageSlots[3].flag,
              inst.ws / "LANGUAGE" / "DefaultFlag.bmp");

    // Deutsch exists only in the shipped folder, so loading it reads the shipped text.
    std::string language = "Deutsch";
    language = uc::i18n::Load_Language(strings, folders, language);
    EXPECT_EQ(strings[13], "Optionen (shipped)");
}

// The workspace is checked on each call to updateTool, so a tool written after start-up is found
// at once.
TEST(InstalledStartUp, UpdateToolOfTheWorkspaceBeforeTheInstallations) {
    Installation inst;
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    uc::app::startUp(state, strings, inst.locate());
    EXPECT_EQ(state.updateTool(), inst.tool);
    writeFile(inst.ws / "Ethernet_Update.exe", "");
    EXPECT_EQ(state.updateTool(), inst.ws / "Ethernet_Update.exe");

    uc::app::AppState portable;
    // Given a plain folder, start-up puts the tool and the only language folder inside it, with no
    // shipped fallback.
    uc::app::startUp(portable, strings, inst.dir / "portable-ws");
    EXPECT_EQ(portable.updateTool(), inst.dir / "portable-ws" / "Ethernet_Update.exe");
    EXPECT_EQ(portable.languageFolders(), (std::vector<fs::path>{inst.dir / "portable-ws" / "LANGUAGE"}));
}

// A file at home/.local/share blocks the workspace. Start-up reports the error and leaves
// Workspace_Path empty.
TEST(InstalledStartUp, AWorkspaceThatCannotBeCreatedStopsTheStartUp) {
    Installation inst;
    fs::create_directories(inst.home / ".local");
    writeFile(inst.home / ".local" / "share", "a file where a folder goes");
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    const uc::app::StartupReport report = uc::app::startUp(state, strings, inst.locate());
    ASSERT_TRUE(report.workspaceError.has_value());
    EXPECT_TRUE(state.Workspace_Path.empty());
}

} // namespace
