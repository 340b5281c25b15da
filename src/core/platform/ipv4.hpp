#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace uc {

// An IPv4 address as four octets, first octet first.
using Ipv4Octets = std::array<uint8_t, 4>;

// "a.b.c.d"
std::string formatIpv4(const Ipv4Octets& octets);

} // namespace uc
