#include "core/comm/snmpv3_choices.hpp"

#include <string>

#include "core/platform/text.hpp"

namespace uc::comm {

namespace {

// Blanks, and the tabs and line breaks of a hand-edited file, around the text do not count.
std::string normalised(std::string_view text) {
    return platform::upperAscii(platform::trimControl(text));
}

} // namespace

int Security_Level_Index(std::string_view text) {
    const std::string t = normalised(text);
    if (t == "AUTH NOPRIV")
        return Security_Auth_NoPriv;
    if (t == "AUTH PRIV")
        return Security_Auth_Priv;
    return Security_NoAuth_NoPriv;
}

int Auth_Mode_Index(std::string_view text) {
    return normalised(text) == "SHA" ? 1 : 0;
}

int Priv_Mode_Index(std::string_view text) {
    return normalised(text) == "AES" ? 1 : 0;
}

} // namespace uc::comm
