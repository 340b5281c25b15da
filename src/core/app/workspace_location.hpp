#pragma once

#include "core/platform/status.hpp"
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Where the configurator keeps its workspace, and where an installation keeps what it ships.
//
// Portable: the executable's folder holds a PROJECTS or LANGUAGE folder, a Travio.xml or a file
// named "portable", and can be written; the workspace is that folder, as it always was.
// Installed: otherwise the workspace is the user's data folder, $XDG_DATA_HOME/uc51820 when that is
// an absolute path, else $HOME/.local/share/uc51820. The installation's language files live in
// <prefix>/share/uc51820/LANGUAGE and its update tool in <prefix>/lib/uc51820, both found from the
// executable's folder <prefix>/bin, so an installation under any prefix finds its own files.
namespace uc::app {

inline constexpr const char* Workspace_Folder_Name = "uc51820";
inline constexpr const char* Portable_Marker_File = "portable";
// From <prefix>/bin: the install rules put the files there.
inline constexpr const char* Shipped_Languages_From_Bin = "../share/uc51820/LANGUAGE";
inline constexpr const char* Installed_Tools_From_Bin = "../lib/uc51820";

// What the rule reads from outside: the environment and the file system's answer to "may this
// process create files here". Tests fill it in.
struct WorkspaceEnvironment {
    std::optional<std::string> xdgDataHome; // $XDG_DATA_HOME; nothing when unset
    std::optional<std::string> home;        // $HOME; nothing when unset
    std::string accountHome;                // the home folder of the user's account (passwd)
    std::function<bool(const std::filesystem::path&)> writable;

    // The running process's environment, account and access(2).
    static WorkspaceEnvironment current();
};

enum class WorkspaceMode { Portable, Installed };

struct WorkspaceLocation {
    WorkspaceMode mode = WorkspaceMode::Portable;
    // Empty when no folder can be named (installed mode without any absolute home folder).
    std::filesystem::path workspace;
    // Installed mode: the installation's language folder and update tool (they need not exist).
    // Empty in portable mode: there the workspace holds both.
    std::filesystem::path shippedLanguages;
    std::filesystem::path installedUpdateTool;
};

// Whether `folder` holds one of the portable markers (writability aside).
bool hasPortableMarker(const std::filesystem::path& folder);

// The workspace rule for an executable in `executableFolder` (an absolute path).
WorkspaceLocation locateWorkspace(const std::filesystem::path& executableFolder,
                                  const WorkspaceEnvironment& env);

// The folder of the running executable (/proc/self/exe, links resolved); `argv0` serves when that
// cannot be read.
std::filesystem::path executableFolder(const char* argv0 = nullptr);

// The folder the GUI of the same installation lives in, seen from a companion program's folder: in
// the build tree the companions are in bin/ and the GUI in workspace/ beside it (that folder holds
// the portable marker); in an installation they share <prefix>/bin.
std::filesystem::path guiFolderFor(const std::filesystem::path& companionFolder);

// Creates the workspace folder and the folders above it that are missing, each with mode 0700 (a
// workspace holds pass phrases); start-up then adds PROJECTS, MASTER and LANGUAGE. Returns the
// error message, or nothing when the folder is there.
platform::Status prepareWorkspace(const std::filesystem::path& workspace);

} // namespace uc::app
