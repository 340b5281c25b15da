#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/snmp/snmp_trap_document.hpp"

// Projects for the pre-flight tests, built in memory as the loaders would give them: a clean
// project that breaks no rule, and the few values a case changes.
namespace uc::test::preflight {

using Values = std::map<std::string, std::string>;
inline constexpr const char* Absent = "(absent)"; // as a value: the key or attribute is left out

inline Values merged(Values base, const Values& changes) {
    for (const auto& [k, v] : changes) {
        if (v == Absent)
            base.erase(k);
        else
            base[k] = v;
    }
    return base;
}

// Every key of a project that breaks no rule: the window's fallbacks, with SNMPv3 set up at
// "Auth Priv" (a new project's empty user would break one).
inline Values cleanParGen() {
    Values fallbacks;
    for (const comm::ParGenKey& key : comm::ParGen_Keys)
        fallbacks.emplace(key.name, key.fallback);
    return merged(std::move(fallbacks), {{"SNMP_VERSION3", "1"},
                                         {"SNMP_VER3_USER", "admin"},
                                         {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
                                         {"SNMP_VER3_AUTHORITY", "authpass1"},
                                         {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
                                         {"SNMP_VER3_PRIVACY", "privpass1"},
                                         {"SNMP_VER3_PRIVACY_MODE", "AES"}});
}

inline comm::ParGenLoad parGenLoad(const Values& changes) {
    comm::ParGenLoad load;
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

inline snmp::TrapRowAttrs rowAttrs(const Values& values) {
    snmp::TrapRowAttrs row;
    for (const auto& [k, v] : values)
        row.attrs.emplace_back(k, v);
    return row;
}

// Rows given as changes to the clean row of their number (counted from 1).
inline snmp::TrapLoad trapLoad(const std::vector<Values>& read, const std::vector<Values>& write) {
    snmp::TrapLoad load;
    load.doc.exists = true;
    for (size_t i = 0; i < read.size(); ++i)
        load.doc.read.push_back(rowAttrs(merged(cleanReadRow(static_cast<int>(i + 1)), read[i])));
    for (size_t i = 0; i < write.size(); ++i)
        load.doc.write.push_back(rowAttrs(merged(cleanWriteRow(static_cast<int>(i + 1)), write[i])));
    return load;
}

} // namespace uc::test::preflight
