#pragma once

#include <string>
#include <string_view>

namespace uc::platform {

// A JSON string literal, quotes included: quotes, backslashes and control characters escaped.
// A malformed UTF-8 byte becomes the character of its own value, so the result is always valid.
std::string jsonString(std::string_view utf8);

} // namespace uc::platform
