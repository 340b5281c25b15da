/*
 * Formats and strictly parses dotted-decimal IPv4 addresses, with no name lookup.
 */
#include "core/platform/ipv4.hpp"

#include "core/platform/text.hpp"

namespace uc::platform {

std::string formatIpv4(const Ipv4Octets& o) {
    return std::to_string(o[0]) + "." + std::to_string(o[1]) + "." + std::to_string(o[2]) + "." +
           std::to_string(o[3]);
}

std::optional<Ipv4Octets> parseIpv4Host(std::string_view text) {
    Ipv4Octets out{};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t dot = text.find('.', start);
        // The first three parts must end at a dot and the last must not, so both "1.2.3" and
        // "1.2.3.4.5" are refused.
        if ((i < 3) != (dot != std::string_view::npos))
            return std::nullopt;
        const std::string octet =
            trimBlanks(text.substr(start, dot == std::string_view::npos ? text.npos : dot - start));
        if (octet.empty())
            return std::nullopt;
        unsigned value = 0;
        for (char c : octet) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
            // Checked after each digit, so "0255" passes while "256" stops at its third digit.
            if (value > 255)
                return std::nullopt;
        }
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(value);
        start = dot + 1;
    }
    return out;
}

} // namespace uc::platform
