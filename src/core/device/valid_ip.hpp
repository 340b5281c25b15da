#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/ipv4.hpp"

// The address rule of the Ethernet update window (the host rule it shares with the update job is
// parseIpv4Host in core/platform/ipv4.hpp).
namespace uc::device {

// Checks a remembered address text and splits it into four octet texts. The text is trimmed of
// blanks; three times the part before the first "." (trimmed) is the next octet and the part after
// it (trimmed) the rest; the rest after the third split is the fourth octet. Each octet converts by
// the shared number conversion with the fallback 1000 and must lie in 0..255. On failure the four
// outputs are left untouched.
bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3, std::string& ip4);

} // namespace uc::device
