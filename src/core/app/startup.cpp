/*
 * Runs start-up in a fixed order: workspace folders, settings, language, then the active project.
 * decideActiveProject needs Projects_Path from initWorkspace and Project_Name from readSettings.
 * The overload for a located workspace prepares an installed workspace and records the
 * installation's paths before delegating.
 */
#include "core/app/startup.hpp"

#include "core/app/settings.hpp"

namespace uc::app {

StartupReport startUp(AppState& state, i18n::StringTable& strings, const std::filesystem::path& workspace) {
    StartupReport report;
    initWorkspace(state, workspace);
    const SettingsRead settings = readSettings(state);
    if (settings.error)
        report.settingsError = *settings.error;
    // The name Load_Language returns replaces the remembered language, and the next save writes
    // that name.
    state.Language = i18n::Load_Language(strings, state.languageFolders(), state.Language);
    decideActiveProject(state);
    state.Row_Clipboard.clear();
    state.Mib_Objects.clear();
    state.Mib_Traps.clear();
    return report;
}

StartupReport startUp(AppState& state, i18n::StringTable& strings, const WorkspaceLocation& location) {
    if (location.mode == WorkspaceMode::Installed) {
        // Without its folder nothing is read or created anywhere else.
        if (const platform::Status prepared = prepareWorkspace(location.workspace); !prepared.ok()) {
            StartupReport report;
            report.workspaceError = prepared.error();
            return report;
        }
    }
    // Recorded before the call below, so languageFolders includes the shipped folder when the
    // language loads.
    state.Shipped_Language_Path = location.shippedLanguages;
    state.Installed_Update_Tool = location.installedUpdateTool;
    return startUp(state, strings, location.workspace);
}

} // namespace uc::app
