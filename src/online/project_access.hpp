#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/generators/mib_objects.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/snmp_security.hpp"

// What a manager needs to talk to a project's converter over SNMP: its objects with names and OIDs
// (from the rows, through the MIB generator's own numbering, never from MIB files), each object's
// community and writability, the enabled versions and the SNMPv3 user, all as the project's image
// would hold them. No net-snmp here.
namespace uc::online {

enum class SnmpVersion { V1, V2c, V3 };
using SecurityLevel = image::SnmpSecurityLevel;

struct V3Credentials {
    std::string user;
    SecurityLevel level = SecurityLevel::NoAuthNoPriv;
    bool sha = false;
    bool aes = false;
    std::string authPassPhrase;
    std::string privPassPhrase;
    std::string privKey; // the localized privacy key's bytes, when the project gives it in hexadecimal
};

struct ProjectObject {
    generators::MibObject object;
    std::optional<image::AccessRecord> record; // Record objects
    std::string community;                     // the record's; empty for the objects every community reads
    bool writable = false;                     // write records and the write array's blocks
};

struct ProjectAccess {
    std::string error; // the documents could not be read or compiled
    bool v1 = false;
    bool v2c = false;
    std::optional<V3Credentials> v3;
    std::vector<ProjectObject> objects;   // in OID order
    std::vector<std::string> communities; // every community of the enabled rows, in table order
    std::string writeCommunity;           // the first write record's community (for the write blocks)
    std::string snmpAddress;              // the converter's SNMP interface address, dotted
    bool ok() const { return error.empty(); }
};

ProjectAccess loadProjectAccess(const std::filesystem::path& projectDir);
ProjectAccess projectAccess(const image::ConfigImage& image, bool privacyIsHex);

// The object named (its MIB descriptor) or numbered (its OID, with or without the instance .0).
const ProjectObject* findObject(const ProjectAccess& access, std::string_view nameOrOid);
const ProjectObject* findObject(const ProjectAccess& access, const generators::Oid& instance);

// The version a command uses when none is given: 2c, else 3, else 1, as the project enables them.
std::optional<SnmpVersion> defaultVersion(const ProjectAccess& access);
// The community for an object: its record's; for a shared object the first community of the project
// (a write block: the first write record's).
std::string communityFor(const ProjectAccess& access, const ProjectObject& object, bool forWriting);
std::string versionName(SnmpVersion version);

} // namespace uc::online
