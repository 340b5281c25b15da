#pragma once

#include <string>
#include <string_view>

// The update check of the Software Options window: what is asked of the maker's update server and
// how its answer is judged.
namespace uc::app {

// http://<maker's host>/home/download/GetversionSW.asp?nomesw=UC51820
std::string versionQueryUrl();

// Conv_Version: the text after the first blank (all of it without one), trimmed; its 1st, 3rd,
// 4th and 5th characters read as one number ("1.200" gives 1200). -1 when the text has fewer
// than five characters or those four are not a number.
int Conv_Version(std::string_view Ver_str);

// True when the server's answer names a version newer than this configurator's. An empty answer
// (the query failed) or "VER. 0.000" in any letter case is never newer.
bool isNewerVersion(std::string_view answer);

// Update_CheckBox: which of the update controls can be used.
struct UpdateControls {
    bool updateEnabled = false; // CB_Update
    bool checkEnabled = false;  // Btn_Check_Update
};
UpdateControls Update_CheckBox(bool internetTicked, bool updateTicked);

} // namespace uc::app
