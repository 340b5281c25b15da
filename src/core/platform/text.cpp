/*
 * Converts between UTF-8 and code points, and provides the small text tests, trims and case
 * changes used by the XML layer and elsewhere. The lenient decodeAt underlies toCodePoints,
 * lastCodePointSize and holdsControlCharacter, so all three split a text the same way; isValidUtf8
 * is a separate strict check, and a caller needing exact round trips checks with it first. Trims
 * and case changes work byte by byte and touch only ASCII.
 */
#include "core/platform/text.hpp"

namespace uc::platform {

namespace {

// The code point that starts at s[i] and the number of bytes it takes; a malformed byte is one code
// point of its own value.
size_t decodeAt(std::string_view s, size_t i, char32_t& cp) {
    // Only the lead byte picks the length, and only a missing or wrong continuation byte makes a
    // sequence fail; overlong forms and surrogates are not refused here. Lead bytes 0x80 to 0xC1
    // and 0xF5 to 0xFF fall through with extra 0.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    // cp keeps the lead byte's value until every continuation byte has passed, so a failed
    // sequence still yields one code point: a lone 0xC3 gives U+00C3 and a size of 1.
    cp = b0;
    char32_t value = b0;
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        value = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = b0 <= 0xEF ? 2 : 0;
        value = b0 & 0x0F;
    } else if (b0 >= 0xC2) {
        extra = 1;
        value = b0 & 0x1F;
    }
    if (extra == 0)
        return 1;
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size())
            return 1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 1;
        // Six payload bits per continuation byte: for C3 A9, 0x03 << 6 | 0x29 gives 0xE9.
        value = (value << 6) | (b & 0x3F);
    }
    cp = value;
    return static_cast<size_t>(extra) + 1;
}

} // namespace

std::vector<char32_t> toCodePoints(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        i += decodeAt(s, i, cp);
        out.push_back(cp);
    }
    return out;
}

size_t lastCodePointSize(std::string_view utf8) {
    size_t size = 0;
    char32_t cp = 0;
    // The text is walked from its start because a lead byte can only be found going forward; the
    // size of the last step is the answer.
    for (size_t i = 0; i < utf8.size(); i += size)
        size = decodeAt(utf8, i, cp);
    return size;
}

bool isControlCharacter(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// A stray byte 0x80 to 0x9F decodes as its own value, so it counts as a C1 control here.
bool holdsControlCharacter(std::string_view utf8) {
    char32_t cp = 0;
    for (size_t i = 0; i < utf8.size();) {
        i += decodeAt(utf8, i, cp);
        if (isControlCharacter(cp))
            return true;
    }
    return false;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
            if (b0 == 0xE0)
                low = 0xA0; // no overlong forms
            if (b0 == 0xED)
                high = 0x9F; // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
            if (b0 == 0xF0)
                low = 0x90; // no overlong forms
            if (b0 == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        // The sequence takes bytes i to i+extra, so i+extra must itself be an index inside the
        // text.
        if (i + extra >= text.size())
            return false;
        // Only the second byte has the narrower ranges; later bytes need just the 10xxxxxx
        // pattern.
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        if (b1 < low || b1 > high)
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string fromCodePoints(const std::vector<char32_t>& points) {
    std::string out;
    out.reserve(points.size());
    for (char32_t cp : points)
        appendUtf8(out, cp);
    return out;
}

size_t codePointCount(std::string_view utf8) {
    return toCodePoints(utf8).size();
}

std::string leftCodePoints(std::string_view utf8, size_t count) {
    // Decodes and re-encodes, so a malformed byte in the kept part comes out as the UTF-8 form of
    // its own value: a lone 0xC3 becomes C3 83.
    auto points = toCodePoints(utf8);
    if (points.size() > count)
        points.resize(count);
    return fromCodePoints(points);
}

std::string_view trimmedControl(std::string_view text) {
    size_t b = 0, e = text.size();
    // Compared as unsigned, so bytes of multi-byte characters (0x80 and up) are never trimmed.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.substr(b, e - b);
}

std::string trimControl(std::string_view text) {
    return std::string(trimmedControl(text));
}

std::string trimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return std::string(text.substr(b, e - b));
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    // Both sides are copied and upper-cased; non-ASCII bytes must match exactly.
    return upperAscii(a) == upperAscii(b);
}

} // namespace uc::platform
