#include "core/app/startup.hpp"

#include "core/app/settings.hpp"

namespace uc {

StartupReport startUp(AppState& state, StringTable& strings, const std::filesystem::path& workspace) {
    StartupReport report;
    initWorkspace(state, workspace);
    const SettingsRead settings = readSettings(state);
    if (settings.error) report.settingsError = *settings.error;
    Load_Language(strings, state.Language_Path, state.Language);
    decideActiveProject(state);
    state.Row_Clipboard.clear();
    state.Mib_Objects.clear();
    state.Mib_Traps.clear();
    return report;
}

} // namespace uc
