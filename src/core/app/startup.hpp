#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/app/app_state.hpp"
#include "core/i18n/string_table.hpp"

namespace uc {

struct StartupReport {
    // The settings file could not be read; its defaults were taken (message for the user).
    std::optional<std::string> settingsError;
};

// Start-up reading: workspace folders, settings file, string table for the language, then the
// active project and Set_Files.
StartupReport startUp(AppState& state, StringTable& strings, const std::filesystem::path& workspace);

} // namespace uc
