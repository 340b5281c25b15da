/*
 * Manages project folders under PROJECTS. Every name is screened by isAcceptableName before the
 * file system is touched. createProjectFolder makes a folder and its image subfolder.
 * Create_Project and openProject make a name the active project and rerun Set_Files. Listing,
 * sorting and lookup by name serve the open dialog, which preselects the active project's line.
 */
#include "core/app/projects.hpp"

#include <algorithm>
#include <system_error>

#include "core/app/workspace_paths.hpp"
#include "core/platform/text.hpp"

namespace uc::app {

namespace fs = std::filesystem;

namespace {

// A text counts as UTF-8 when decoding it to code points and encoding them again gives back the
// same bytes.
bool isUtf8(const std::string& text) {
    return platform::fromCodePoints(platform::toCodePoints(text)) == text;
}

// Names that could reach outside PROJECTS or could not be shown and typed back are refused
// before the file system is asked.
bool isAcceptableName(const std::string& name) {
    return isSafeProjectName(name) && isUtf8(name);
}

// Folds only A to Z, so any other byte, including each byte of a non-ASCII letter, compares
// unchanged.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A strict weak order for std::sort: names compare by ASCII-folded bytes, and names equal after
// folding compare by exact bytes. Example: "Beta" and "alpha" fold to "beta" and "alpha", so alpha
// comes first. "Abc" and "abc" fold equal, then the exact compare puts "Abc" (65) before "abc"
// (97).
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const bool folded =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(foldAscii(x)) < static_cast<unsigned char>(foldAscii(y));
        });
    if (folded)
        return true;
    // Not less after folding and not equal after folding means b sorts first.
    if (!platform::equalsIgnoreAsciiCase(a, b))
        return false;
    return a < b;
}

} // namespace

platform::EntryStatus createProjectFolder(const fs::path& projectsPath, const std::string& name) {
    if (name.empty())
        return platform::EntryStatus::failure(Entry_Project_Name_Empty);
    if (!isAcceptableName(name))
        return platform::EntryStatus::failure(Entry_Project_Not_Created);

    const fs::path folder = projectsPath / name;
    std::error_code ec;
    // The entry itself decides, not what a link of that name points to: a link is never followed
    // into a place outside PROJECTS.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_directory(status))
        return platform::EntryStatus::failure(Entry_Project_Exists);
    if (fs::exists(status))
        return platform::EntryStatus::failure(Entry_Project_Not_Created);

    ec.clear();
    const bool created = fs::create_directory(folder, ec);
    if (ec)
        return platform::EntryStatus::failure(Entry_Project_Not_Created);
    if (!created)
        return platform::EntryStatus::failure(Entry_Project_Exists); // made by someone else meanwhile

    fs::create_directories(imageFolder(folder), ec); // not reported, as the compiler makes it again
    return {};
}

platform::EntryStatus Create_Project(AppState& state, const std::string& name) {
    if (platform::EntryStatus created = createProjectFolder(state.Projects_Path, name); !created.ok())
        return created;
    state.Project_Name = name;
    state.Project_Path = state.Projects_Path / name;
    Set_Files(state);
    return {};
}

platform::Status openProject(AppState& state, const std::string& name) {
    if (!isSafeProjectName(name))
        return "\"" + name + "\" does not name a folder in PROJECTS";
    state.Project_Name = name;
    // Project_Path is set without checking that the folder exists, so projectActive can be true
    // for a missing folder.
    state.Project_Path = name.empty() ? fs::path() : state.Projects_Path / name;
    Set_Files(state);
    return {};
}

std::vector<std::string> Load_Existing_Configuration(const fs::path& projectsPath) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be listed gives an empty list. An error during iteration stops it, and
    // the names gathered so far are kept.
    fs::directory_iterator it(projectsPath, ec);
    if (ec)
        return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        // directory_entry::is_directory follows links, so here a link to a folder is listed as a
        // project, unlike in createProjectFolder.
        if (!it->is_directory(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (!isAcceptableName(name))
            continue; // hidden folders among them
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

// Example: for the list {"Alpha", "alpha"}, the name "alpha" gives 1 by the exact match, and
// "ALPHA" gives 0 as the first match ignoring case.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name) {
    const auto exact = std::find(list.begin(), list.end(), name);
    if (exact != list.end())
        return static_cast<int>(exact - list.begin());
    const auto folded = std::find_if(list.begin(), list.end(), [&](const std::string& line) {
        return platform::equalsIgnoreAsciiCase(line, name);
    });
    if (folded != list.end())
        return static_cast<int>(folded - list.begin());
    return -1;
}

std::string activeProjectFolderName(const AppState& state) {
    if (!state.projectActive())
        return {};
    return state.Project_Path.lexically_relative(state.Projects_Path).string();
}

int preselectedLine(const std::vector<std::string>& list, const AppState& state) {
    if (list.empty())
        return -1;
    const std::string name = activeProjectFolderName(state);
    const int found = name.empty() ? -1 : Search_Open_Conf(list, name);
    // An active project that is missing from the list falls back to the first line.
    return found >= 0 ? found : 0;
}

} // namespace uc::app
