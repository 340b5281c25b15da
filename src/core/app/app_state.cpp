/*
 * Keeps the workspace and project paths of AppState. initWorkspace fills the workspace paths and
 * makes the three subfolders. decideActiveProject picks the active project from the remembered
 * name. Set_Files derives the project's file paths from Project_Path, so it has to run after every
 * change to that path. languageFolders and updateTool choose between the workspace's own files and
 * the installation's.
 */
#include "core/app/app_state.hpp"

#include "core/app/workspace_paths.hpp"
#include "core/device/update_job.hpp"
#include "core/platform/text.hpp"

namespace uc::app {

namespace fs = std::filesystem;

void initWorkspace(AppState& state, const fs::path& workspace) {
    state.Workspace_Path = workspace;
    state.Master_Path = masterFolder(workspace);
    state.Projects_Path = projectsFolder(workspace);
    state.Language_Path = languageFolder(workspace);
    // Errors land in ec and are dropped, so a folder that cannot be made does not stop start-up.
    // create_directory makes one level only, so nothing is made when the workspace itself is
    // missing.
    for (const auto& folder : {state.Master_Path, state.Projects_Path, state.Language_Path}) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            fs::create_directory(folder, ec);
    }
}

std::vector<fs::path> AppState::languageFolders() const {
    std::vector<fs::path> folders{Language_Path};
    if (!Shipped_Language_Path.empty())
        folders.push_back(Shipped_Language_Path);
    return folders;
}

fs::path AppState::updateTool() const {
    const fs::path own = Workspace_Path / device::Update_Tool_File;
    std::error_code ec;
    // With no installed tool recorded, the workspace path is returned even when no file exists
    // there.
    if (Installed_Update_Tool.empty() || fs::exists(own, ec))
        return own;
    return Installed_Update_Tool;
}

void Set_Files(AppState& state) {
    state.ParGen_File = parGenFile(state.Project_Path);
    state.SNMP_Trap_File = snmpTrapFile(state.Project_Path);
}

bool isSafeProjectName(const std::string& name) {
    // The empty name passes because callers treat it as no project rather than as a folder.
    if (name.empty())
        return true;
    if (name[0] == '.')
        return false;
    if (name.find_first_of("/\\") != std::string::npos || platform::holdsControlCharacter(name))
        return false;
    return !fs::path(name).is_absolute();
}

void decideActiveProject(AppState& state) {
    state.Project_Path.clear();
    if (!state.Project_Name.empty() && isSafeProjectName(state.Project_Name)) {
        const fs::path folder = state.Projects_Path / state.Project_Name;
        std::error_code ec;
        if (fs::is_directory(folder, ec))
            state.Project_Path = folder;
    }
    Set_Files(state);
}

} // namespace uc::app
