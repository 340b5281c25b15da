/*
 * Derives from a configuration image what a simulated SNMP agent serves: the enabled versions, the
 * system texts, and the objects the MIB generator numbers from the image's read and write records.
 * It also builds the access-control lines for net-snmp's configuration, and the SNMPv3 user when
 * its settings can be used. Each community gets its own group and pair of views built from the
 * objects it may reach. A setting that cannot be served is left out with a note saying why.
 */
#include "sim/agent_config.hpp"

#include <algorithm>
#include <map>

#include "core/image/image_dump.hpp"

namespace uc::sim {

namespace {

// The MIB-II system group, readable in every view.
constexpr const char* System_Group = ".1.3.6.1.2.1.1";

std::string dotted(const generators::Oid& oid) {
    return "." + generators::oidText(oid);
}

// A word net-snmp's configuration reader takes as one token: printable, no blanks or quotes.
bool isPlainWord(const std::string& text) {
    // '#' is left out too, since it starts a comment in net-snmp's configuration files.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 127 && c != '"' && c != '\'' && c != '\\' && c != '#';
    });
}

// Unlike isPlainWord it allows blanks and single quotes and accepts an empty text; the caller
// checks the length.
bool isPassPhrase(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= ' ' && c < 127 && c != '"' && c != '\\'; });
}

} // namespace

// Tells raw key bytes from a pass phrase. The field is a key when a byte before the first zero is
// not printable, or when a non-zero byte follows that zero. "privpass" padded with zeros is a pass
// phrase; a field holding 0x8F is a key.
bool privacyFieldIsKey(const image::TextField<16>& field) {
    size_t i = 0;
    for (; i < field.size() && field[i] != 0; ++i)
        if (field[i] < 0x20 || field[i] > 0x7E)
            return true;
    for (; i < field.size(); ++i)
        if (field[i] != 0)
            return true;
    return false;
}

AgentSetup agentSetup(const image::ConfigImage& image) {
    const image::ParameterRecord& p = image.parameters;
    AgentSetup setup;
    setup.v1 = (p.snmpFlags & image::Snmp_Version1) != 0;
    setup.v2c = (p.snmpFlags & image::Snmp_Version2) != 0;
    setup.sysName = image::fieldText(p.snmpSystemName);
    setup.sysContact = image::fieldText(p.snmpContact);
    setup.sysLocation = image::fieldText(p.snmpLocation);
    // The counts are capped at the table size so that the record arrays are never indexed past
    // their end.
    setup.readCount = std::min<uint32_t>(p.readRecordCount, image::Table_Records);
    setup.writeCount = std::min<uint32_t>(p.writeRecordCount, image::Table_Records);

    // Rows are numbered from 1, which is why a record object's number minus one indexes its table
    // below.
    generators::MibRows rows;
    for (uint32_t k = 0; k < setup.readCount; ++k)
        rows.read.push_back({image::fieldText(image.readRecords[k].objectName),
                             (image.readRecords[k].flags & image::Record_Integer) != 0, k + 1});
    for (uint32_t k = 0; k < setup.writeCount; ++k)
        rows.write.push_back({image::fieldText(image.writeRecords[k].objectName),
                              (image.writeRecords[k].flags & image::Record_Integer) != 0, k + 1});
    for (generators::MibObject& object : generators::mibObjects(rows)) {
        const image::AccessRecord* record = nullptr;
        if (object.kind == generators::MibObjectKind::Record)
            record = object.table == generators::MibTable::Read ? &image.readRecords[object.number - 1]
                                                                : &image.writeRecords[object.number - 1];
        setup.objects.push_back({std::move(object), record});
    }

    // Every community of the image: it reads the system group, the fixed objects, the blocks and its
    // own records; the write array's blocks and its write records are writable for a community of a
    // write record. Its write view holds everything it reads except a read community's write
    // blocks, so that a SET of a read-only object answers notWritable rather than noAccess.
    struct Rights {
        std::vector<const ServedObject*> records;
        bool writes = false;
    };
    // std::map orders the communities by name, so the ids c1, c2 follow that order. Records that
    // share a community merge into one entry, which writes if any of them is a write record.
    std::map<std::string, Rights> communities;
    for (const ServedObject& served : setup.objects) {
        if (!served.record)
            continue;
        const std::string community = image::fieldText(served.record->community);
        if (community.empty())
            continue;
        if (!isPlainWord(community)) {
            setup.notes.push_back("community \"" + community + "\" of " + served.object.name +
                                  " is not served: it holds blanks, quotes or other characters");
            continue;
        }
        Rights& rights = communities[community];
        rights.records.push_back(&served);
        rights.writes = rights.writes || served.object.table == generators::MibTable::Write;
    }
    std::vector<std::string> shared = {System_Group};
    std::vector<std::string> writeBlocks;
    // Objects that are not records are the fixed objects and blocks. The write array's blocks go
    // to writeBlocks, reachable as the views below decide; the rest join the system group in every
    // community's views.
    for (const ServedObject& served : setup.objects) {
        if (served.object.kind == generators::MibObjectKind::Record)
            continue;
        const bool writeBlock = served.object.kind == generators::MibObjectKind::Block &&
                                served.object.table == generators::MibTable::Write;
        (writeBlock ? writeBlocks : shared).push_back(dotted(served.object.oid));
    }
    int n = 0;
    for (const auto& [community, rights] : communities) {
        const std::string id = std::to_string(++n);
        auto& lines = setup.vacmLines;
        lines.push_back("com2sec c" + id + " default " + community);
        if (setup.v1)
            lines.push_back("group g" + id + " v1 c" + id);
        if (setup.v2c)
            lines.push_back("group g" + id + " v2c c" + id);
        // A read view always lists the write blocks, but a write view lists them only for a
        // community with a write record. Both views list the community's own records, read records
        // included.
        for (const char* view : {"r", "w"}) {
            for (const std::string& oid : shared)
                lines.push_back(std::string("view ") + view + id + " included " + oid);
            if (rights.writes || view[0] == 'r')
                for (const std::string& oid : writeBlocks)
                    lines.push_back(std::string("view ") + view + id + " included " + oid);
            for (const ServedObject* served : rights.records)
                lines.push_back(std::string("view ") + view + id + " included " + dotted(served->object.oid));
        }
        // One access line per group: any security model with noauth, an exact match on the empty
        // context, read view rN, write view wN and no notify view. For a first community public
        // this gives com2sec c1 default public, group g1 v2c c1, view r1 included .1.3.6.1.2.1.1,
        // and so on.
        lines.push_back("access g" + id + " \"\" any noauth exact r" + id + " w" + id + " none");
    }

    if (p.snmpFlags & image::Snmp_Version3) {
        V3User user;
        user.name = image::fieldText(p.snmpV3User);
        user.level = image::snmpSecurityLevel(p.snmpFlags);
        user.sha = (p.snmpFlags & image::Snmp_Auth_Sha) != 0;
        user.aes = (p.snmpFlags & image::Snmp_Priv_Aes) != 0;
        user.authPassPhrase = image::fieldText(p.snmpV3AuthPassPhrase);
        // A key is copied byte for byte from the whole field rather than read as text.
        if (privacyFieldIsKey(p.snmpV3PrivPassPhrase)) {
            user.privKey.emplace();
            std::copy(p.snmpV3PrivPassPhrase.begin(), p.snmpV3PrivPassPhrase.end(), user.privKey->begin());
        } else {
            user.privPassPhrase = image::fieldText(p.snmpV3PrivPassPhrase);
        }
        // Only the first problem found is reported, in this order. Any refusal leaves SNMPv3 off
        // rather than serving a user net-snmp would reject.
        std::string refusal;
        if (!isPlainWord(user.name))
            refusal = "the user name \"" + user.name + "\" is empty or holds blanks or quotes";
        else if (user.level != SecurityLevel::NoAuthNoPriv &&
                 (user.authPassPhrase.size() < Min_Pass_Phrase || !isPassPhrase(user.authPassPhrase)))
            refusal = "the authentication pass phrase must have at least 8 printable characters (net-snmp "
                      "refuses a shorter one)";
        else if (user.level == SecurityLevel::AuthPriv && !user.privKey &&
                 (user.privPassPhrase.size() < Min_Pass_Phrase || !isPassPhrase(user.privPassPhrase)))
            refusal = "the privacy pass phrase must have at least 8 printable characters (net-snmp refuses a "
                      "shorter one)";
        else if (user.privKey && !user.aes)
            refusal = "a privacy key given in hexadecimal needs AES";
        if (!refusal.empty()) {
            setup.notes.push_back("SNMPv3 is off: " + refusal);
        } else {
            const char* level = user.level == SecurityLevel::AuthPriv     ? "priv"
                                : user.level == SecurityLevel::AuthNoPriv ? "auth"
                                                                          : "noauth";
            auto& lines = setup.vacmLines;
            // The user has its own group gu, whose read and write views both cover the system
            // group and the data subtree, at the security level the image sets.
            lines.push_back("group gu usm " + user.name);
            for (const char* view : {"ru", "wu"}) {
                lines.push_back(std::string("view ") + view + " included " + System_Group);
                lines.push_back(std::string("view ") + view + " included " +
                                dotted(generators::mibDataOid()));
            }
            lines.push_back(std::string("access gu \"\" usm ") + level + " exact ru wu none");
            setup.user = std::move(user);
        }
    }
    return setup;
}

} // namespace uc::sim
