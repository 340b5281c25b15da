#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uc::platform {

// An IPv4 address as four octets, first octet first.
using Ipv4Octets = std::array<uint8_t, 4>;

// "a.b.c.d"
std::string formatIpv4(const Ipv4Octets& octets);

// The host text given to the echo client: four "."-separated decimal octets 0..255, blanks around
// an octet and leading zeros allowed. Anything else (names, hexadecimal, empty octets, five parts)
// is refused, so a host text never leads to a name lookup.
std::optional<Ipv4Octets> parseIpv4Host(std::string_view text);

} // namespace uc::platform
