#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/comm/pargen_document.hpp"

// What the communication settings window holds: the texts of its edit fields, its two GATEWAY
// boxes and the indexes of its four lists. Octet arrays are first octet first (E_IP[0] is E_IP1).
namespace uc::comm {

// Indexes of the version list: entries "1", "2", "3".
inline constexpr int Snmp_Version_1 = 0;
inline constexpr int Snmp_Version_2 = 1;
inline constexpr int Snmp_Version_3 = 2;

struct ParGenFields {
    std::array<std::string, 4> E_IP, E_SM, E_GAT;
    bool CB_EN_GAT = false;
    std::string E_PORT;
    std::string E_Profinet_Name_Station;
    std::string E_NB_IN_PROFINET;
    std::string E_NB_OUT_PROFINET;

    std::array<std::string, 4> E_SNMP_IP, E_SNMP_SM, E_SNMP_GAT;
    bool CB_SNMP_En_Gat = false;
    std::string E_SNMP_Name_Of_Station;
    std::string E_SNMP_Contact;
    std::string E_SNMP_Location;
    int CB_SNMP_Version = Snmp_Version_3;
    std::string E_SNMP_User;
    int CB_SNMP_Secure_Lev = 0;
    std::string E_SNMP_Auth_Pass;
    int CB_SNMP_Auth_Mode = 0;
    std::string E_SNMP_Priv_Pass;
    int CB_SNMP_Priv_Mode = 0;

    bool operator==(const ParGenFields&) const = default;
};

// Fills the fields from a document: each key's text or its fallback, the GATEWAY boxes ticked only
// by "1", the port always "34964", the lists through the decoders, and the version rule (the
// highest version flag reading "1" wins; none selects version 3). A missing file is the document
// in which every key is missing, which gives the fallbacks.
ParGenFields parGenFieldsFrom(const ParGenDocument& doc);
inline ParGenFields parGenFallbackFields() {
    return parGenFieldsFrom(ParGenDocument{});
}

// The 42 values the window writes, as (key, value) in writing order: texts as they stand, the
// port "34964", flags "1"/"0", exactly one version flag set, the lists as their displayed texts.
std::vector<std::pair<const char*, std::string>> parGenValues(const ParGenFields& fields);

// Which SNMPv3 rows show below Version for a version and a security level.
struct SnmpV3Rows {
    bool user = false;           // User and Security Level
    bool authentication = false; // Authority and Authority Mode
    bool privacy = false;        // Privacy and Privacy Mode
};
SnmpV3Rows snmpV3Rows(int versionIndex, int securityLevelIndex);

} // namespace uc::comm
