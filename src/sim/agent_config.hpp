#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/generators/mib_objects.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/snmp_security.hpp"

// What the simulated converter's SNMP agent serves for a configuration image, worked out without
// net-snmp: the module's objects, who may read and write which of them (net-snmp's VACM lines),
// the SNMPv3 user and the traps. snmp_agent.cpp hands it to net-snmp.
namespace uc::sim {

using SecurityLevel = image::SnmpSecurityLevel;

struct V3User {
    std::string name;
    SecurityLevel level = SecurityLevel::NoAuthNoPriv;
    bool sha = false; // authentication by SHA, else MD5
    bool aes = false; // privacy by AES, else DES
    std::string authPassPhrase;
    std::string privPassPhrase;
    // The privacy key itself (the localized key), when the image holds it in hexadecimal.
    std::optional<std::array<uint8_t, 16>> privKey;
};

// One object the agent serves; `record` points into the image the setup was made from.
struct ServedObject {
    generators::MibObject object;
    const image::AccessRecord* record = nullptr; // Record objects
};

struct AgentSetup {
    bool v1 = false;
    bool v2c = false;
    std::optional<V3User> user;
    std::vector<std::string> notes; // why something the image asks for is not served
    std::vector<ServedObject> objects;
    std::vector<std::string> vacmLines; // com2sec, group, view and access lines
    std::string sysName, sysContact, sysLocation;
    uint32_t readCount = 0, writeCount = 0;
};

// The localized privacy key rule: the 16-byte privacy field holds a text pass phrase when every byte
// up to its first zero is printable ASCII and every byte after it is zero; anything else is a key
// the configurator compiled from hexadecimal.
bool privacyFieldIsKey(const image::TextField<16>& field);

// The records in use of each table: the first readRecordCount (writeRecordCount) records, at most 256.
AgentSetup agentSetup(const image::ConfigImage& image);
// The setup points into its image, so the image must outlive it: a temporary is refused.
AgentSetup agentSetup(const image::ConfigImage&& image) = delete;

// net-snmp refuses pass phrases shorter than this.
inline constexpr size_t Min_Pass_Phrase = 8;

} // namespace uc::sim
