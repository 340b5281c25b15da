/*
 * Turns UTF-8 text into a quoted JSON string literal, one code point at a time.
 */
#include "core/platform/json.hpp"

#include <cstdio>

#include "core/platform/text.hpp"

namespace uc::platform {

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char32_t cp : toCodePoints(utf8)) {
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (cp < 0x20 || cp == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                out += buf;
            } else {
                appendUtf8(out, cp);
            }
        }
    }
    return out + "\"";
}

} // namespace uc::platform
