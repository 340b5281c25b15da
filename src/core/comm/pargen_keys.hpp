#pragma once

#include <array>
#include <string_view>

// The keys of ParGen.xml in writing order, each with the value the communication settings window
// shows when the key (or the whole file) is missing.
namespace uc::comm {

struct ParGenKey {
    const char* name;
    const char* fallback;
};

inline constexpr int ParGen_Key_Count = 42;

// The three version flags have no fallback of their own: the version rule decides (no flag set
// selects version 3). The byte counts fall back to 32, inside their accepted 1 to 1023.
inline constexpr std::array<ParGenKey, ParGen_Key_Count> ParGen_Keys = {{
    {"PROFINET_IP1", "192"},
    {"PROFINET_IP2", "168"},
    {"PROFINET_IP3", "0"},
    {"PROFINET_IP4", "5"},
    {"PROFINET_SM1", "255"},
    {"PROFINET_SM2", "255"},
    {"PROFINET_SM3", "255"},
    {"PROFINET_SM4", "0"},
    {"PROFINET_GAT1", "192"},
    {"PROFINET_GAT2", "168"},
    {"PROFINET_GAT3", "0"},
    {"PROFINET_GAT4", "1"},
    {"PROFINET_EN_GAT", "0"},
    {"PROFINET_PORT", "34964"},
    {"PROFINET_NAME_STA", "devicename1"},
    {"PROFINET_NB_IN", "32"},
    {"PROFINET_NB_OUT", "32"},
    {"SNMP_IP1", "192"},
    {"SNMP_IP2", "168"},
    {"SNMP_IP3", "0"},
    {"SNMP_IP4", "11"},
    {"SNMP_SM1", "255"},
    {"SNMP_SM2", "255"},
    {"SNMP_SM3", "255"},
    {"SNMP_SM4", "0"},
    {"SNMP_GAT1", "192"},
    {"SNMP_GAT2", "168"},
    {"SNMP_GAT3", "0"},
    {"SNMP_GAT4", "1"},
    {"SNMP_EN_GAT", "0"},
    {"SNMP_Name_of_Station", "snmpname1"},
    {"SNMP_Contact", ""},
    {"SNMP_Location", ""},
    {"SNMP_VERSION1", "0"},
    {"SNMP_VERSION2", "0"},
    {"SNMP_VERSION3", "0"},
    {"SNMP_VER3_USER", ""},
    {"SNMP_VER3_SECURITY_LEVEL", "NoAuth NoPriv"},
    {"SNMP_VER3_AUTHORITY", ""},
    {"SNMP_VER3_AUTHORITY_MODE", "MD5"},
    {"SNMP_VER3_PRIVACY", ""},
    {"SNMP_VER3_PRIVACY_MODE", "DES"},
}};

// Recognised but never written: set, SNMP_VER3_PRIVACY holds the AES privacy key as hex pairs.
inline constexpr const char* ParGen_Privacy_Hex_Key = "SNMP_VER3_PRIVACY_HEX";

// The one PROFINET port; the window always shows and writes it.
inline constexpr const char* Profinet_Port = "34964";
inline constexpr int Profinet_Port_Number = 34964;

// The window's fallback of a key of the table (the empty text for any other key).
const char* parGenFallback(std::string_view key);

} // namespace uc::comm
