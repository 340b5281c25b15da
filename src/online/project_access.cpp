/*
 * Turns a compiled configuration image into a ProjectAccess: the enabled SNMP versions, the agent
 * address, the SNMPv3 credentials, the communities in use and one ProjectObject per MIB object.
 * Each object is tied to its read or write record where it has one. loadProjectAccess compiles
 * ParGen.xml and SNMP_Trap.xml first. The lookup and community helpers then answer questions
 * against that result.
 */
#include "online/project_access.hpp"

#include <algorithm>

#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_keys.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/image_dump.hpp"
#include "core/snmp/snmp_trap_document.hpp"

namespace uc::online {

ProjectAccess projectAccess(const image::ConfigImage& image, bool privacyIsHex) {
    const image::ParameterRecord& p = image.parameters;
    ProjectAccess access;
    access.v1 = (p.snmpFlags & image::Snmp_Version1) != 0;
    access.v2c = (p.snmpFlags & image::Snmp_Version2) != 0;
    // snmpIp holds the four octets of the agent's address, joined as dotted decimal, for example
    // 192.168.0.10.
    access.snmpAddress = std::to_string(p.snmpIp[0]) + "." + std::to_string(p.snmpIp[1]) + "." +
                         std::to_string(p.snmpIp[2]) + "." + std::to_string(p.snmpIp[3]);
    if (p.snmpFlags & image::Snmp_Version3) {
        V3Credentials v3;
        v3.user = image::fieldText(p.snmpV3User);
        v3.level = image::snmpSecurityLevel(p.snmpFlags);
        v3.sha = (p.snmpFlags & image::Snmp_Auth_Sha) != 0;
        v3.aes = (p.snmpFlags & image::Snmp_Priv_Aes) != 0;
        v3.authPassPhrase = image::fieldText(p.snmpV3AuthPassPhrase);
        // With a hex privacy setting and AES, the stored bytes are kept as a raw key; otherwise
        // they are read as a text passphrase.
        if (privacyIsHex && v3.aes)
            v3.privKey.assign(p.snmpV3PrivPassPhrase.begin(), p.snmpV3PrivPassPhrase.end());
        else
            v3.privPassPhrase = image::fieldText(p.snmpV3PrivPassPhrase);
        access.v3 = std::move(v3);
    }
    // The counts are clamped to Table_Records so that a larger stored count cannot index past the
    // record tables.
    const uint32_t readCount = std::min<uint32_t>(p.readRecordCount, image::Table_Records);
    const uint32_t writeCount = std::min<uint32_t>(p.writeRecordCount, image::Table_Records);
    generators::MibRows rows;
    // Rows are numbered from 1; the matching record is found below as number - 1.
    for (uint32_t k = 0; k < readCount; ++k)
        rows.read.push_back({image::fieldText(image.readRecords[k].objectName),
                             (image.readRecords[k].flags & image::Record_Integer) != 0, k + 1});
    for (uint32_t k = 0; k < writeCount; ++k)
        rows.write.push_back({image::fieldText(image.writeRecords[k].objectName),
                              (image.writeRecords[k].flags & image::Record_Integer) != 0, k + 1});
    // Empty and repeated communities are skipped and first-seen order is kept, so
    // communities.front() is the first non-empty community met.
    const auto addCommunity = [&](const std::string& community) {
        if (!community.empty() && std::find(access.communities.begin(), access.communities.end(),
                                            community) == access.communities.end())
            access.communities.push_back(community);
    };
    for (generators::MibObject& object : generators::mibObjects(rows)) {
        ProjectObject po;
        const bool write = object.table == generators::MibTable::Write;
        if (object.kind == generators::MibObjectKind::Record) {
            po.record = write ? image.writeRecords[object.number - 1] : image.readRecords[object.number - 1];
            po.community = image::fieldText(po.record->community);
            addCommunity(po.community);
            // writeCommunity is the first non-empty community among the write records; an empty
            // one leaves it open for a later record.
            if (write && access.writeCommunity.empty())
                access.writeCommunity = po.community;
        }
        // Only records and blocks in the write table can be set; every read-table object stays
        // read-only.
        po.writable = write && (object.kind == generators::MibObjectKind::Record ||
                                object.kind == generators::MibObjectKind::Block);
        po.object = std::move(object);
        access.objects.push_back(std::move(po));
    }
    return access;
}

ProjectAccess loadProjectAccess(const std::filesystem::path& projectDir) {
    const comm::ParGenLoad parGen = comm::loadParGen(projectDir / "ParGen.xml");
    const snmp::TrapLoad trap = snmp::loadSnmpTrap(projectDir / "SNMP_Trap.xml");
    const image::CompileResult compiled = image::compileDocuments(parGen, trap);
    if (!compiled.ok()) {
        ProjectAccess failed;
        failed.error = compiled.error;
        return failed;
    }
    // Hex privacy needs ParGen to have loaded without error and its key to be exactly "1".
    const bool hex = !parGen.error && parGen.doc.get(comm::ParGen_Privacy_Hex_Key).value_or("") == "1";
    return projectAccess(*compiled.image, hex);
}

const ProjectObject* findObject(const ProjectAccess& access, const generators::Oid& instance) {
    for (const ProjectObject& object : access.objects) {
        generators::Oid withZero = object.object.oid;
        withZero.push_back(0);
        // An instance matches with or without the trailing .0.
        if (instance == object.object.oid || instance == withZero)
            return &object;
    }
    return nullptr;
}

const ProjectObject* findObject(const ProjectAccess& access, std::string_view nameOrOid) {
    // Names are tried first, so a name that also parses as an OID finds the named object.
    for (const ProjectObject& object : access.objects)
        if (object.object.name == nameOrOid)
            return &object;
    if (const auto oid = generators::parseOid(nameOrOid))
        return findObject(access, *oid);
    return nullptr;
}

std::optional<SnmpVersion> defaultVersion(const ProjectAccess& access) {
    // The preference is SNMPv2c, then SNMPv3, then SNMPv1; nothing when none is enabled.
    if (access.v2c)
        return SnmpVersion::V2c;
    if (access.v3)
        return SnmpVersion::V3;
    if (access.v1)
        return SnmpVersion::V1;
    return std::nullopt;
}

std::string communityFor(const ProjectAccess& access, const ProjectObject& object, bool forWriting) {
    // The order is: the object's own community; then, for writing a writable object, the write
    // community; then the first known community; else empty.
    if (!object.community.empty())
        return object.community;
    if (forWriting && object.writable && !access.writeCommunity.empty())
        return access.writeCommunity;
    return access.communities.empty() ? std::string() : access.communities.front();
}

std::string versionName(SnmpVersion version) {
    return version == SnmpVersion::V1 ? "SNMPv1" : version == SnmpVersion::V2c ? "SNMPv2c" : "SNMPv3";
}

} // namespace uc::online
