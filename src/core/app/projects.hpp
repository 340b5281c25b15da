#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/app_state.hpp"
#include "core/platform/status.hpp"

// Project folders under PROJECTS: creating one, listing them, finding one by name.
namespace uc::app {

// String-table entries of the refusals of a new project name.
inline constexpr int Entry_Project_Not_Created = 43; // refused name, or the folder cannot be made
inline constexpr int Entry_Project_Exists = 44;
inline constexpr int Entry_Project_Name_Empty = 45;

// Creates the folder `projectsPath`/`name` (one level) and its `bin` folder. Fails with the
// entry of the refusal, checked in this order:
//   45  the name is empty;
//   43  the name holds a path separator, a control character or bytes that are not UTF-8, or
//       starts with "." (so ".", ".." and hidden folders);
//   44  something named so already exists as a folder;
//   43  the file system refuses the folder (a file of that name, PROJECTS missing, too long...).
// Nothing is created on a refusal. A `bin` folder that cannot be made is not reported.
// Blanks are part of the name: nothing is trimmed.
platform::EntryStatus createProjectFolder(const std::filesystem::path& projectsPath, const std::string& name);

// New configuration: createProjectFolder under Projects_Path; on success the new folder is the
// active project (Project_Name, Project_Path, Set_Files). On a refusal the state is unchanged.
platform::EntryStatus Create_Project(AppState& state, const std::string& name);

// Open configuration: `name` (a line of Load_Existing_Configuration) becomes the active project,
// Project_Path its folder under Projects_Path whether or not that exists; the empty name leaves
// no project active. Then Set_Files. A name isSafeProjectName refuses, which could reach outside
// PROJECTS, fails with its message and leaves the state unchanged.
platform::Status openProject(AppState& state, const std::string& name);

// Load_Existing_Configuration: the names of the project folders, sorted ignoring letter case,
// ties broken by the exact name. Files, hidden folders and names that New would refuse are
// left out. A folder that cannot be listed gives an empty list.
std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path& projectsPath);

// Position of `name` in `list`: the exact name first, else the first that differs only in letter
// case (A to Z equal a to z), else -1.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name);

// The name of the active project as it stands in Project_Path; empty when none is active.
std::string activeProjectFolderName(const AppState& state);

// The line the open dialog selects when shown: the active project's line, else the first, else
// -1 for an empty list.
int preselectedLine(const std::vector<std::string>& list, const AppState& state);

} // namespace uc::app
