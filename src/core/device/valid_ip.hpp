#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/ipv4.hpp"

// The two address rules of the Ethernet update window.
namespace uc {

// Checks a remembered address text and splits it into four octet texts. The text is trimmed of
// blanks; three times the part before the first "." (trimmed) is the next octet and the part after
// it (trimmed) the rest; the rest after the third split is the fourth octet. Each octet converts by
// the shared number conversion with the fallback 1000 and must lie in 0..255. On failure the four
// outputs are left untouched.
bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3, std::string& ip4);

// The host text given to the echo client: four "."-separated decimal octets 0..255, blanks around
// an octet and leading zeros allowed. Anything else (names, hexadecimal, empty octets, five parts)
// is refused, so a host text never leads to a name lookup.
std::optional<Ipv4Octets> parseIpv4Host(std::string_view text);

} // namespace uc
