/*
 * Carries out the monitor's SNMP operations over short-lived SnmpSession objects, each opened from
 * a copy of the base settings with its own community. pollObjects batches GETs per community and
 * writes each answer back to the caller's position. setObject parses the text through the record
 * codec before one SET. testAccess GETs sysUpTime once per enabled version and community, and once
 * for the SNMPv3 user. Errors from opening a session or from the agent end up as text in the
 * results.
 */
#include "online/monitor_ops.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "core/image/record_value.hpp"

namespace uc::online {

namespace {

// Objects are addressed by their OID with a trailing 0 instance.
generators::Oid instanceOf(const generators::Oid& oid) {
    generators::Oid instance = oid;
    instance.push_back(0);
    return instance;
}

const generators::Oid Sys_Up_Time = {1, 3, 6, 1, 2, 1, 1, 3, 0};

} // namespace

std::vector<PolledValue> pollObjects(const ProjectAccess& access, const SessionSettings& base,
                                     const std::vector<const ProjectObject*>& objects) {
    std::vector<PolledValue> results(objects.size());
    // Indices are grouped by community (SNMPv3: one group under the empty key), so one session
    // serves each group. The map orders the groups by community text, while the results keep the
    // caller's order.
    std::map<std::string, std::vector<size_t>> byCommunity;
    for (size_t i = 0; i < objects.size(); ++i)
        byCommunity[base.version == SnmpVersion::V3 ? std::string()
                                                    : communityFor(access, *objects[i], false)]
            .push_back(i);
    const size_t perRequest = base.version == SnmpVersion::V1 ? 1 : 32;
    for (const auto& [community, indices] : byCommunity) {
        SessionSettings settings = base;
        settings.community = community;
        std::string why;
        auto session = SnmpSession::open(settings, why);
        for (size_t start = 0; start < indices.size(); start += perRequest) {
            std::vector<generators::Oid> oids;
            for (size_t k = start; k < std::min(indices.size(), start + perRequest); ++k)
                oids.push_back(instanceOf(objects[indices[k]]->object.oid));
            // A session that failed to open still yields one Exchange per batch, carrying the open
            // error to each of its objects.
            const Exchange answer = session ? session->get(oids) : Exchange{why, {}};
            for (size_t k = 0; k < oids.size(); ++k) {
                PolledValue& r = results[indices[start + k]];
                // A variable beyond the end of the answer gets "no value"; one that is present
                // without a value keeps its own error text.
                if (!answer.ok())
                    r.error = answer.error;
                else if (k >= answer.vars.size() || !answer.vars[k].value)
                    r.error = k < answer.vars.size() ? answer.vars[k].error : "no value";
                else
                    r.value = answer.vars[k].value->text;
            }
            // A timeout marks every object still waiting in this community and stops its batches.
            // Example: 70 objects under SNMPv2c go in batches 0–31, 32–63 and 64–69. A timeout on
            // the first batch gives all 70 the timeout error without further requests, while other
            // communities are still polled.
            if (!answer.ok() && answer.error == "no answer (timeout)")
                for (size_t k = start + oids.size(); k < indices.size(); ++k)
                    results[indices[k]].error = answer.error; // one silence is enough to wait for
            if (!answer.ok() && answer.error == "no answer (timeout)")
                break;
        }
    }
    return results;
}

PolledValue setObject(const ProjectAccess& access, const SessionSettings& base, const ProjectObject& object,
                      const std::string& text) {
    PolledValue result;
    if (!object.writable) {
        result.error = object.object.name + " is not writable";
        return result;
    }
    image::AccessRecord record;
    if (object.record) {
        record = *object.record;
    } else {
        // An object without a record is a whole block: it is parsed as Mib_Block_Bytes of data,
        // and its octets are zero-padded to that length below.
        record.sizeBits = static_cast<uint16_t>(generators::Mib_Block_Bytes * 8);
    }
    image::RecordInput input;
    if (const platform::Status parsed = image::parseRecordInput(record, text, input); !parsed.ok()) {
        result.error = parsed.error();
        return result;
    }
    SnmpValue value;
    // The kind is Integer when the codec produced an integer, Octets otherwise.
    value.kind = input.integer ? SnmpValue::Kind::Integer : SnmpValue::Kind::Octets;
    value.integer = static_cast<long>(input.integer.value_or(0));
    value.octets = input.octets;
    if (!object.record)
        value.octets.resize(generators::Mib_Block_Bytes, '\0');
    SessionSettings settings = base;
    // forWriting makes communityFor prefer the project's write community for writable objects
    // without a community of their own.
    settings.community = communityFor(access, object, true);
    std::string why;
    auto session = SnmpSession::open(settings, why);
    const Exchange answer = session ? session->set(instanceOf(object.object.oid), value) : Exchange{why, {}};
    if (!answer.ok())
        result.error = answer.error;
    else if (answer.vars.empty() || !answer.vars[0].value)
        result.error = "no value in the answer";
    else
        result.value = answer.vars[0].value->text;
    return result;
}

std::vector<TestLine> testAccess(const ProjectAccess& access, const SessionSettings& base) {
    std::vector<TestLine> lines;
    const auto probe = [&](SnmpVersion version, const std::string& community, std::string label) {
        SessionSettings settings = base;
        settings.version = version;
        settings.community = community;
        settings.v3 = access.v3;
        std::string why;
        auto session = SnmpSession::open(settings, why);
        const Exchange answer = session ? session->get({Sys_Up_Time}) : Exchange{why, {}};
        TestLine line{std::move(label), {}};
        // line.error stays empty when a value came back.
        if (!answer.ok())
            line.error = answer.error;
        else if (answer.vars.empty() || !answer.vars[0].value)
            line.error = answer.vars.empty() ? "no value" : answer.vars[0].error;
        lines.push_back(std::move(line));
    };
    // Lines come in this order: each SNMPv1 community, each SNMPv2c community, then the SNMPv3
    // user. With both versions on and communities public and private, that is four lines before
    // the SNMPv3 one.
    for (const auto& [enabled, version] :
         {std::pair{access.v1, SnmpVersion::V1}, {access.v2c, SnmpVersion::V2c}})
        if (enabled)
            for (const std::string& community : access.communities)
                probe(version, community, versionName(version) + " community " + community);
    if (access.v3) {
        const char* level = access.v3->level == SecurityLevel::AuthPriv     ? "authPriv"
                            : access.v3->level == SecurityLevel::AuthNoPriv ? "authNoPriv"
                                                                            : "noAuthNoPriv";
        probe(SnmpVersion::V3, "", "SNMPv3 user " + access.v3->user + " (" + level + ")");
    }
    return lines;
}

} // namespace uc::online
