#pragma once

#include <optional>
#include <string>

#include "core/app/app_state.hpp"
#include "core/platform/status.hpp"

// The settings file Travio.xml in the workspace.
namespace uc::app {

struct SettingsRead {
    bool existed = false;
    // When the file was not well-formed (or could not be read): the parser's message. The
    // defaults of a missing file were taken; the next save keeps the file as Travio.xml.bad
    // before it replaces it.
    std::optional<std::string> error;
};

// Reads the settings into `state` (Project_Name, Last_IP_Address, Language and the four flags),
// each value on its own, with the defaults of a missing file.
SettingsRead readSettings(AppState& state);

// The document Save_Setting writes; the state must have passed checkSettingsText.
std::string settingsDocument(const AppState& state);

// A text of the state the document could not give back unchanged (see checkXmlText), naming its
// element; or nothing.
platform::Status checkSettingsText(const AppState& state);

// String-table entry leading the message of a failed save.
inline constexpr int Entry_Settings_Not_Saved = 1105;

// Save_Setting: writes Travio.xml atomically; a text checkSettingsText names is refused and
// nothing is written. When it could not be read, it is first kept as Travio.xml.bad; if that fails
// it is not replaced. Returns the error message on failure.
platform::Status Save_Setting(AppState& state);

} // namespace uc::app
