/*
 * Turns dotted IPv4 text into one 32-bit value by cutting it into four parts at the dots and
 * shifting each octet in from the right. It records whether every part was a number from 0 to 255.
 */
#include "core/snmp/ip_address.hpp"

#include "core/platform/number.hpp"

namespace uc::snmp {

IpParse parseIpAddress(std::string_view text) {
    IpParse result;
    if (text.empty())
        return result;
    result.valid = true;
    std::string_view rest = text;
    for (int octet = 1; octet <= 4; ++octet) {
        const size_t dot = rest.find('.');
        std::string_view part;
        if (octet == 4)
            part = rest;
        else if (dot != std::string_view::npos)
            part = rest.substr(0, dot);
        const int32_t n = platform::strToIntDef(part, -1);
        uint32_t byte = 0;
        if (n >= 0 && n <= 255)
            byte = static_cast<uint32_t>(n);
        else
            result.valid = false;
        result.value = (result.value << 8) | byte;
        if (dot != std::string_view::npos)
            rest = rest.substr(dot + 1);
    }
    return result;
}

} // namespace uc::snmp
