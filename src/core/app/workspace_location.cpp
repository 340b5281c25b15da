/*
 * Decides where the configurator's workspace lives and creates that folder.
 * WorkspaceEnvironment::current gathers the inputs from the process: the two environment
 * variables, the passwd home folder and an access(2) test. locateWorkspace applies the rule to
 * those inputs. The workspace is portable when the executable's folder holds a marker and can be
 * written; otherwise it is installed under the user's data folder, with the shipped languages and
 * update tool found relative to the executable's folder. executableFolder supplies that folder,
 * guiFolderFor maps a companion program's folder to the GUI's, and prepareWorkspace creates the
 * chosen path with mode 0700.
 */
#include "core/app/workspace_location.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/app/workspace_paths.hpp"
#include "core/device/update_job.hpp"

namespace uc::app {

namespace fs = std::filesystem;

namespace {

// An unset variable gives nullopt, but a set and empty one gives an empty string; absoluteValue
// later rejects both.
std::optional<std::string> environmentValue(const char* name) {
    const char* v = std::getenv(name);
    if (!v)
        return std::nullopt;
    return std::string(v);
}

// getpwuid can return null, for example for a uid without a passwd entry. That case, and a null
// pw_dir, give the empty string, which userDataFolder treats as no home.
std::string accountHomeFolder() {
    const struct passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? std::string(pw->pw_dir) : std::string();
}

// Only a set, non-empty, absolute value counts. A relative $HOME such as "home/me" is skipped, so
// the workspace never depends on the current folder.
bool absoluteValue(const std::optional<std::string>& value) {
    return value && !value->empty() && fs::path(*value).is_absolute();
}

// $XDG_DATA_HOME when absolute, else <home>/.local/share with $HOME, else the account's home.
fs::path userDataFolder(const WorkspaceEnvironment& env) {
    if (absoluteValue(env.xdgDataHome))
        return fs::path(*env.xdgDataHome);
    if (absoluteValue(env.home))
        return fs::path(*env.home) / ".local" / "share";
    // The passwd home is used only when both variables fail. For example, HOME unset with a passwd
    // home of "/home/ann" gives "/home/ann/.local/share".
    if (!env.accountHome.empty() && fs::path(env.accountHome).is_absolute())
        return fs::path(env.accountHome) / ".local" / "share";
    // The empty result leaves WorkspaceLocation::workspace empty, which prepareWorkspace refuses.
    return {};
}

} // namespace

WorkspaceEnvironment WorkspaceEnvironment::current() {
    WorkspaceEnvironment env;
    env.xdgDataHome = environmentValue("XDG_DATA_HOME");
    env.home = environmentValue("HOME");
    env.accountHome = accountHomeFolder();
    // X_OK is tested as well as W_OK because creating files in a folder also needs search
    // permission. The lambda captures nothing, so it stays valid after this call returns.
    env.writable = [](const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; };
    return env;
}

bool hasPortableMarker(const fs::path& folder) {
    std::error_code ec;
    // The error_code overloads make an unreadable path count as "no marker" instead of throwing.
    // Any one of the four markers is enough.
    return fs::is_directory(projectsFolder(folder), ec) || fs::is_directory(languageFolder(folder), ec) ||
           fs::is_regular_file(settingsFile(folder), ec) ||
           fs::is_regular_file(folder / Portable_Marker_File, ec);
}

WorkspaceLocation locateWorkspace(const fs::path& executableFolder, const WorkspaceEnvironment& env) {
    WorkspaceLocation location;
    // env.writable is tested for presence because a hand-filled environment may leave it empty; an
    // empty test counts as not writable, so installed mode follows. A portable result leaves
    // shippedLanguages and installedUpdateTool empty.
    if (hasPortableMarker(executableFolder) && env.writable && env.writable(executableFolder)) {
        location.mode = WorkspaceMode::Portable;
        location.workspace = executableFolder;
        return location;
    }
    location.mode = WorkspaceMode::Installed;
    const fs::path data = userDataFolder(env);
    // When no data folder can be named, the mode is still Installed but workspace stays empty.
    if (!data.empty())
        location.workspace = (data / Workspace_Folder_Name).lexically_normal();
    // lexically_normal only tidies the text; it does not touch the disk. For example, "/opt/x/bin"
    // joined with "../share/uc51820/LANGUAGE" becomes "/opt/x/share/uc51820/LANGUAGE".
    location.shippedLanguages = (executableFolder / Shipped_Languages_From_Bin).lexically_normal();
    location.installedUpdateTool =
        (executableFolder / Installed_Tools_From_Bin / device::Update_Tool_File).lexically_normal();
    return location;
}

fs::path executableFolder(const char* argv0) {
    std::error_code ec;
    // read_symlink gives the resolved path of the running binary, so a link pointing to the
    // program still yields the folder it really lives in.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    // Without argv0 the current folder is used; if that fails too, the error_code overload returns
    // an empty path.
    if (!argv0)
        return fs::current_path(ec);
    // fs::absolute joins a relative argv0 onto the current folder. For example, "./bin/uc" run
    // from "/home/a" gives "/home/a/bin".
    return fs::absolute(argv0, ec).lexically_normal().parent_path();
}

fs::path guiFolderFor(const fs::path& companionFolder) {
    // For example, a companion folder of "/src/build/bin" gives "/src/build/workspace".
    const fs::path buildWorkspace = (companionFolder / ".." / "workspace").lexically_normal();
    std::error_code ec;
    // Both conditions must hold: the folder is named bin, and the sibling workspace holds the
    // marker file. Otherwise, as in an installation, the GUI shares the companion's folder.
    if (companionFolder.filename() == "bin" && fs::is_regular_file(buildWorkspace / Portable_Marker_File, ec))
        return buildWorkspace;
    return companionFolder;
}

platform::Status prepareWorkspace(const fs::path& workspace) {
    // A relative path would be created relative to the current folder, so it is refused along with
    // the empty path that userDataFolder yields.
    if (workspace.empty() || !workspace.is_absolute())
        return std::string(
            "No folder for the workspace: neither XDG_DATA_HOME nor HOME names an absolute folder");
    // The folders that are missing, outermost first.
    std::vector<fs::path> missing;
    std::error_code ec;
    // The loop walks upward until some entry exists. symlink_status makes a dangling link count as
    // existing, so it is not replaced. For example, with only /home/a present,
    // "/home/a/.local/share/uc51820" collects .local, then share, then uc51820, outermost first.
    for (fs::path p = workspace; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        missing.insert(missing.begin(), p);
        // parent_path of "/" is "/", so without this break the loop would never end when the root
        // itself is reported missing.
        if (p == p.parent_path())
            break;
    }
    for (const fs::path& folder : missing) {
        // EEXIST is tolerated because another process may create the folder between the check and
        // mkdir. Folders that already exist keep their mode.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return "The folder " + folder.string() + " cannot be created: " + std::strerror(errno);
    }
    // A path that already existed as a file or a dangling link passes through the loop untouched
    // and is caught here.
    if (!fs::is_directory(workspace, ec))
        return "The workspace " + workspace.string() + " is not a folder";
    return {};
}

} // namespace uc::app
