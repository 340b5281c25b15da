/*
 * Checks the communication settings window's fields in a fixed order and reports the first failure
 * as a string-table entry plus the ParGen.xml key it concerns. Numbers are converted by
 * strToIntDef with -1 as the default, so blank or non-numeric text fails every range. Each of the
 * four-octet groups goes through octets, which maps octet i to entry firstEntry+i and to keys[i].
 * The gateway groups are checked only while their box is ticked, and the privacy length only for
 * version 3 with Auth Priv.
 */
#include "core/comm/pargen_checks.hpp"

#include "core/comm/pargen_keys.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"

namespace uc::comm {

namespace {

// A text that does not convert gives -1 and so fails every range.
bool inRange(const std::string& text, int low, int high) {
    // For example, "256" gives 256 and fails 0..255, while "" gives -1 and fails too.
    const int32_t n = platform::strToIntDef(text, -1);
    return n >= low && n <= high;
}

using OctetKeys = std::array<std::string_view, 4>;
// Each array's order must match the order of the texts arrays: index i names octet i+1.
constexpr OctetKeys Ip_Keys = {"PROFINET_IP1", "PROFINET_IP2", "PROFINET_IP3", "PROFINET_IP4"};
constexpr OctetKeys Mask_Keys = {"PROFINET_SM1", "PROFINET_SM2", "PROFINET_SM3", "PROFINET_SM4"};
constexpr OctetKeys Gateway_Keys = {"PROFINET_GAT1", "PROFINET_GAT2", "PROFINET_GAT3", "PROFINET_GAT4"};
constexpr OctetKeys Snmp_Ip_Keys = {"SNMP_IP1", "SNMP_IP2", "SNMP_IP3", "SNMP_IP4"};
constexpr OctetKeys Snmp_Mask_Keys = {"SNMP_SM1", "SNMP_SM2", "SNMP_SM3", "SNMP_SM4"};
constexpr OctetKeys Snmp_Gateway_Keys = {"SNMP_GAT1", "SNMP_GAT2", "SNMP_GAT3", "SNMP_GAT4"};

// The first octet out of 0..255: its entry counts from `firstEntry` for octet 1.
std::optional<ParGenCheckFailure> octets(const std::array<std::string, 4>& texts, int firstEntry,
                                         const OctetKeys& keys) {
    // For example, mask texts "255", "255", "300", "0" with firstEntry 156 stop at i=2 and give
    // {158, "PROFINET_SM3"}.
    for (size_t i = 0; i < 4; ++i)
        if (!inRange(texts[i], 0, 255))
            return ParGenCheckFailure{firstEntry + static_cast<int>(i), keys[i]};
    return std::nullopt;
}

// The limit is compared against code points rather than bytes, so a multi-byte character counts
// once.
constexpr size_t Max_Privacy_Characters = 15;

} // namespace

std::optional<ParGenCheckFailure> Controllo_Dati(const ParGenFields& f) {
    if (auto e = octets(f.E_IP, Entry_Ip_Octet, Ip_Keys))
        return e;
    if (auto e = octets(f.E_SM, Entry_Mask_Octet, Mask_Keys))
        return e;
    // With the box unticked, the gateway octets are not checked at all, even when out of range.
    if (f.CB_EN_GAT)
        if (auto e = octets(f.E_GAT, Entry_Gateway_Octet, Gateway_Keys))
            return e;
    // This is exact equality, not a range: any other number, and blank text (which gives -1),
    // fails with entry 165.
    if (platform::strToIntDef(f.E_PORT, -1) != Profinet_Port_Number)
        return ParGenCheckFailure{Entry_Port, "PROFINET_PORT"};
    if (!inRange(f.E_NB_IN_PROFINET, 1, 1023))
        return ParGenCheckFailure{Entry_Bytes_In, "PROFINET_NB_IN"};
    if (!inRange(f.E_NB_OUT_PROFINET, 1, 1023))
        return ParGenCheckFailure{Entry_Bytes_Out, "PROFINET_NB_OUT"};
    if (auto e = octets(f.E_SNMP_IP, Entry_Snmp_Ip_Octet, Snmp_Ip_Keys))
        return e;
    if (auto e = octets(f.E_SNMP_SM, Entry_Snmp_Mask_Octet, Snmp_Mask_Keys))
        return e;
    if (f.CB_SNMP_En_Gat)
        if (auto e = octets(f.E_SNMP_GAT, Entry_Snmp_Gateway_Octet, Snmp_Gateway_Keys))
            return e;
    // Blanks are trimmed before counting, so a 16-character phrase with surrounding spaces still
    // gives entry 1803. Any other version or security level skips this length check.
    if (f.CB_SNMP_Version == Snmp_Version_3 && f.CB_SNMP_Secure_Lev == Security_Auth_Priv &&
        platform::codePointCount(platform::trimBlanks(f.E_SNMP_Priv_Pass)) > Max_Privacy_Characters)
        return ParGenCheckFailure{Entry_Privacy_Length, "SNMP_VER3_PRIVACY"};
    return std::nullopt;
}

} // namespace uc::comm
