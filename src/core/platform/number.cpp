/*
 * Parses a 32-bit integer from text in decimal or hexadecimal, and returns the given fallback on
 * any malformed or out-of-range input.
 */
#include "core/platform/number.hpp"

namespace uc::platform {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t strToIntDef(std::string_view text, int32_t fallback) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // The sign comes before any hexadecimal prefix, so "-$1F" is -31 while "$-1F" gives the
    // fallback.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Text with no digits after the sign or prefix gives the fallback; so do trailing blanks,
    // because a blank is no digit.
    if (i >= text.size())
        return fallback;
    // Accumulate the magnitude; the limit allows -2147483648 but not +2147483648.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d =
            base == 10 ? ((text[i] >= '0' && text[i] <= '9') ? text[i] - '0' : -1) : hexDigit(text[i]);
        if (d < 0)
            return fallback;
        value = value * base + d;
        // Checked after every digit, so the int64 never overflows; "-0x80000000" reaches exactly
        // 2147483648 and yields -2147483648.
        if (value > limit)
            return fallback;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace uc::platform
