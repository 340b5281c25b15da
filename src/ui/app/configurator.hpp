#pragma once

#include <filesystem>

#include "core/app/workspace_location.hpp"

namespace uc::ui {

// Runs the configurator over `workspace` with the production seams until its main window closes.
// `quitWhenShown` ends the event loop as soon as the main window is on the screen (start-up
// timing). Needs a QApplication.
int runConfigurator(const std::filesystem::path& workspace, bool quitWhenShown = false);

// The same over a located workspace (created first in installed mode). A workspace that cannot be
// created is an error message and exit code 1.
int runConfigurator(const app::WorkspaceLocation& location, bool quitWhenShown = false);

// The start-up of runConfigurator without the windows: then prints on stdout the languages the
// Options window offers, one a line, as the name, a tab and the language file read for it. Exit
// code 0, or 1 (message on stderr) when the workspace cannot be created.
int printOfferedLanguages(const app::WorkspaceLocation& location);

} // namespace uc::ui
