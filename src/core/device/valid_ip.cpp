/*
 * Checks and splits a dotted address text into four trimmed octet texts.
 */
#include "core/device/valid_ip.hpp"

#include "core/platform/number.hpp"
#include "core/platform/text.hpp"

namespace uc::device {

bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3, std::string& ip4) {
    std::array<std::string, 4> parts;
    std::string rest = platform::trimBlanks(IP);
    for (int i = 0; i < 3; ++i) {
        const size_t dot = rest.find('.');
        // Fewer than three dots fails; "1.2.3" stops at the third split.
        if (dot == std::string::npos)
            return false;
        parts[i] = platform::trimBlanks(std::string_view(rest).substr(0, dot));
        rest = platform::trimBlanks(std::string_view(rest).substr(dot + 1));
    }
    // The fourth part keeps everything after the third dot, including any further dots.
    parts[3] = rest;
    for (const std::string& p : parts) {
        const int32_t v = platform::strToIntDef(p, 1000);
        if (v < 0 || v > 255)
            return false;
    }
    // The outputs are assigned only after all four octets pass.
    ip1 = parts[0];
    ip2 = parts[1];
    ip3 = parts[2];
    ip4 = parts[3];
    return true;
}

} // namespace uc::device
