#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/comm/pargen_document.hpp"
#include "core/snmp/snmp_trap_document.hpp"

// Projects for the pre-flight tests, built in memory as the loaders would give them: a clean
// project that breaks no rule, and the few values a case changes.
namespace uc::test::preflight {

using Values = std::map<std::string, std::string>;
inline constexpr const char* Absent = "(absent)"; // as a value: the key or attribute is left out

// Every key of a project that breaks no rule.
inline Values cleanParGen() {
    return {{"PROFINET_IP1", "192"},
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
            {"SNMP_VERSION3", "1"},
            {"SNMP_VER3_USER", "admin"},
            {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
            {"SNMP_VER3_AUTHORITY", "authpass1"},
            {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
            {"SNMP_VER3_PRIVACY", "privpass1"},
            {"SNMP_VER3_PRIVACY_MODE", "AES"}};
}

inline Values merged(Values base, const Values& changes) {
    for (const auto& [k, v] : changes) {
        if (v == Absent)
            base.erase(k);
        else
            base[k] = v;
    }
    return base;
}

inline ParGenLoad parGenLoad(const Values& changes) {
    ParGenLoad load;
    load.doc.exists = true;
    for (const auto& [k, v] : merged(cleanParGen(), changes))
        load.doc.keys.emplace(k, v);
    return load;
}

// A read row that breaks no rule (traps off, a reachable destination), and a write row.
inline Values cleanReadRow(int n) {
    return {{"Enable", "Y"},
            {"Community_Name", "Harbor"},
            {"Type", "Int"},
            {"On_Change", "N"},
            {"On_Command", "N"},
            {"On_Timer", "N"},
            {"Time", "1000"},
            {"Position", std::to_string(n)},
            {"Bit", "0"},
            {"NumBits", "8"},
            {"Description", "rd" + std::to_string(n)},
            {"IP_Address", "192.168.0.20"}};
}
inline Values cleanWriteRow(int n) {
    return {{"Enable", "Y"},
            {"Community_Name", "Harbor"},
            {"Type", "Int"},
            {"Position", std::to_string(n)},
            {"Bit", "0"},
            {"NumBits", "8"},
            {"Description", "wr" + std::to_string(n)}};
}

inline TrapRowAttrs rowAttrs(const Values& values) {
    TrapRowAttrs row;
    for (const auto& [k, v] : values)
        row.attrs.emplace_back(k, v);
    return row;
}

// Rows given as changes to the clean row of their number (counted from 1).
inline TrapLoad trapLoad(const std::vector<Values>& read, const std::vector<Values>& write) {
    TrapLoad load;
    load.doc.exists = true;
    for (size_t i = 0; i < read.size(); ++i)
        load.doc.read.push_back(rowAttrs(merged(cleanReadRow(static_cast<int>(i + 1)), read[i])));
    for (size_t i = 0; i < write.size(); ++i)
        load.doc.write.push_back(rowAttrs(merged(cleanWriteRow(static_cast<int>(i + 1)), write[i])));
    return load;
}

} // namespace uc::test::preflight
