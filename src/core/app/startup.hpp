#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/app/app_state.hpp"
#include "core/app/workspace_location.hpp"
#include "core/i18n/string_table.hpp"

namespace uc::app {

// String-table entries leading the two start-up messages.
inline constexpr int Entry_Settings_Unreadable = 1104;
inline constexpr int Entry_Workspace_Not_Created = 1108;

struct StartupReport {
    // The settings file could not be read; its defaults were taken (message for the user).
    std::optional<std::string> settingsError;
    // Installed mode: the workspace folder could not be created (message for the user).
    std::optional<std::string> workspaceError;
};

// Start-up reading: workspace folders, settings file, string table for the language, then the
// active project and Set_Files.
StartupReport startUp(AppState& state, i18n::StringTable& strings, const std::filesystem::path& workspace);

// The same for a located workspace: in installed mode the workspace folder is created first when
// missing (when it cannot be, only workspaceError is set and nothing else is done), and the
// installation's language folder and update tool are recorded in the state.
StartupReport startUp(AppState& state, i18n::StringTable& strings, const WorkspaceLocation& location);

} // namespace uc::app
