#pragma once

#include <cstdint>

#include "core/image/image_layout.hpp"

namespace uc::image {

// The SNMPv3 user's security level the image's SNMP flags give.
enum class SnmpSecurityLevel { NoAuthNoPriv, AuthNoPriv, AuthPriv };

constexpr SnmpSecurityLevel snmpSecurityLevel(uint32_t snmpFlags) {
    return (snmpFlags & Snmp_Priv)   ? SnmpSecurityLevel::AuthPriv
           : (snmpFlags & Snmp_Auth) ? SnmpSecurityLevel::AuthNoPriv
                                     : SnmpSecurityLevel::NoAuthNoPriv;
}

} // namespace uc::image
