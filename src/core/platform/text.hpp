#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text helpers for UTF-8 strings. A character is a Unicode code point everywhere in this program:
// length limits count code points and the image stores one byte per code point.
namespace uc::platform {

// Decodes UTF-8; a malformed byte counts as one code point of its own value (never throws).
std::vector<char32_t> toCodePoints(std::string_view utf8);
std::string fromCodePoints(const std::vector<char32_t>& points);
void appendUtf8(std::string& out, char32_t cp);

size_t codePointCount(std::string_view utf8);
// The number of bytes of the text's last code point (as toCodePoints splits it); 0 for "".
size_t lastCodePointSize(std::string_view utf8);

// The control characters: C0 (below U+0020), DEL and C1 (U+0080 to U+009F).
bool isControlCharacter(char32_t cp);
// The text holds a control character; a malformed byte counts as the code point of its value.
bool holdsControlCharacter(std::string_view utf8);
// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);
// The first `count` code points of the text.
std::string leftCodePoints(std::string_view utf8, size_t count);

// Removes blanks and control characters (every code of 32 or less) from both ends.
std::string trimControl(std::string_view text);
// The same, as a view into `text`.
std::string_view trimmedControl(std::string_view text);
// Removes only blanks (' ') from both ends.
std::string trimBlanks(std::string_view text);
// Letters a to z become A to Z; nothing else changes.
std::string upperAscii(std::string_view text);
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

// "1" is the only text that sets a flag of an XML document.
inline bool isFlagSet(std::string_view text) {
    return text == "1";
}
// A Y/N flag of an SNMP access row is set when its text, in upper case, is "Y".
inline bool isYes(std::string_view text) {
    return text == "Y" || text == "y";
}

} // namespace uc::platform
