#pragma once

#include <optional>
#include <string_view>

#include "core/comm/pargen_fields.hpp"

namespace uc::comm {

// String-table entries of the checks' messages. An address's four octets have four entries in a
// row, from the one of octet 1.
inline constexpr int Entry_Ip_Octet = 152;
inline constexpr int Entry_Mask_Octet = 156;
inline constexpr int Entry_Gateway_Octet = 160;
inline constexpr int Entry_Port = 165;
inline constexpr int Entry_Bytes_In = 922;
inline constexpr int Entry_Bytes_Out = 923;
inline constexpr int Entry_Snmp_Ip_Octet = 924;
inline constexpr int Entry_Snmp_Mask_Octet = 928;
inline constexpr int Entry_Snmp_Gateway_Octet = 932;
inline constexpr int Entry_Privacy_Length = 1803;

// The first check that failed.
struct ParGenCheckFailure {
    int entry = 0;        // the string-table entry of its message
    std::string_view key; // the ParGen.xml key of the field it is about ("PROFINET_IP3")
    bool operator==(const ParGenCheckFailure&) const = default;
};

// The checks of the communication settings window, in their fixed order: the PROFINET address,
// mask and (while its GATEWAY box is ticked) gateway octets 0 to 255, the port 34964, the byte
// counts 1 to 1023, then the same octets of the SNMP side, and with version 3 and Auth Priv a
// privacy pass phrase of at most 15 characters once surrounding blanks are removed.
// Gives the first failing check, or nothing when all pass.
[[nodiscard]] std::optional<ParGenCheckFailure> Controllo_Dati(const ParGenFields& fields);

} // namespace uc::comm
