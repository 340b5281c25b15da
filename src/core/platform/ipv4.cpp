#include "core/platform/ipv4.hpp"

namespace uc {

std::string formatIpv4(const Ipv4Octets& o) {
    return std::to_string(o[0]) + "." + std::to_string(o[1]) + "." + std::to_string(o[2]) + "." + std::to_string(o[3]);
}

} // namespace uc
