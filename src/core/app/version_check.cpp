/*
 * Builds the version query address, and compares a server answer with this program's version by
 * turning both into integers with Conv_Version. Update_CheckBox derives which update controls can
 * be used from the two boxes.
 */
#include "core/app/version_check.hpp"

#include <vector>

#include "core/app/constants.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"

namespace uc::app {

std::string versionQueryUrl() {
    return std::string("http://") + Maker_Host + Version_Query_Path + "?nomesw=" + SW_Code;
}

int Conv_Version(std::string_view Ver_str) {
    const size_t blank = Ver_str.find(' ');
    const std::string rest =
        platform::trimControl(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1));
    const std::vector<char32_t> chars = platform::toCodePoints(rest);
    if (chars.size() < 5)
        return -1;
    // Example: "Ver. 1.300" leaves "1.300" after the blank. Its characters at 0, 2, 3 and 4 are 1,
    // 3, 0 and 0, giving 1300. The character at index 1 is never looked at.
    const std::string digits = platform::fromCodePoints({chars[0], chars[2], chars[3], chars[4]});
    return platform::strToIntDef(digits, -1);
}

bool isNewerVersion(std::string_view answer) {
    const std::string trimmed = platform::trimControl(answer);
    const std::string r = platform::upperAscii(trimmed);
    if (r.empty() || r == "VER. 0.000")
        return false;
    const int own = Conv_Version(SW_Version);
    const int server = Conv_Version(trimmed);
    // A version that cannot be read on either side counts as not newer.
    return own != -1 && server != -1 && server > own;
}

UpdateControls Update_CheckBox(bool internetTicked, bool updateTicked) {
    UpdateControls c;
    c.updateEnabled = internetTicked;
    // The check button needs both boxes ticked.
    c.checkEnabled = c.updateEnabled && updateTicked;
    return c;
}

} // namespace uc::app
