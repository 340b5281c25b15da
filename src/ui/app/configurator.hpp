#pragma once

#include <filesystem>

namespace uc::ui {

// Runs the configurator over `workspace` with the production seams until its main window closes.
// `quitWhenShown` ends the event loop as soon as the main window is on the screen (start-up
// timing). Needs a QApplication.
int runConfigurator(const std::filesystem::path& workspace, bool quitWhenShown = false);

} // namespace uc::ui
