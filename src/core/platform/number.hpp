#pragma once

#include <cstdint>
#include <string_view>

namespace uc::platform {

// The one number conversion used by every window check and every document reader.
// Leading blanks are skipped, an optional sign follows, then decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X", up to the end of the text. An empty text, any other
// character (trailing blanks included) or a value beyond the signed 32-bit range gives `fallback`.
int32_t strToIntDef(std::string_view text, int32_t fallback);

// The value of one hexadecimal digit, either case, or -1 for any other character.
int hexDigit(char c);

} // namespace uc::platform
