#pragma once

#include <cstdint>
#include <string_view>

namespace uc::snmp {

// A dotted IPv4 text as the SNMP access editor checks it and the image stores it.
struct IpParse {
    uint32_t value = 0; // octet 1 most significant
    bool valid = false;
};

// Four parts, each converted by the shared number conversion: octets 1 to 3 are the text before
// the first "." of what remains (nothing when no "." remains), octet 4 is everything that remains.
// A part that is not a number from 0 to 255 gives the octet 0 and makes the address invalid; the
// other octets keep their values. So "192.168.1" gives 192.168.0.1 and "1.2.3.4.5" gives 1.2.3.0,
// both invalid. The empty text gives 0.0.0.0, invalid.
IpParse parseIpAddress(std::string_view text);

} // namespace uc::snmp
