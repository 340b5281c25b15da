#include "core/app/app_state.hpp"

#include "core/platform/text.hpp"

namespace uc {

namespace fs = std::filesystem;

void initWorkspace(AppState& state, const fs::path& workspace) {
    state.Workspace_Path = workspace;
    state.Master_Path = workspace / "MASTER";
    state.Projects_Path = workspace / "PROJECTS";
    state.Language_Path = workspace / "LANGUAGE";
    for (const auto& folder : {state.Master_Path, state.Projects_Path, state.Language_Path}) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
    }
}

void Set_Files(AppState& state) {
    state.ParGen_File = state.Project_Path / "ParGen.xml";
    state.SNMP_Trap_File = state.Project_Path / "SNMP_Trap.xml";
}

bool isSafeProjectName(const std::string& name) {
    if (name.empty()) return true;
    if (name[0] == '.') return false;
    if (name.find_first_of("/\\") != std::string::npos || holdsControlCharacter(name)) return false;
    return !fs::path(name).is_absolute();
}

void decideActiveProject(AppState& state) {
    state.Project_Path.clear();
    if (!state.Project_Name.empty() && isSafeProjectName(state.Project_Name)) {
        const fs::path folder = state.Projects_Path / state.Project_Name;
        std::error_code ec;
        if (fs::is_directory(folder, ec)) state.Project_Path = folder;
    }
    Set_Files(state);
}

} // namespace uc
