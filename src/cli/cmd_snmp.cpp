/*
 * Gives the snmp subcommand four verbs (get, walk, set and test) that talk to a converter's SNMP
 * agent with a project's object names, communities and SNMPv3 user. Each verb has its own
 * SnmpOptions. prepare, or loadAccess alone for test, checks the IPv4 address, loads the project's
 * ProjectAccess and settles the version. settingsFor then combines options, version and one
 * community into SessionSettings for SnmpSession::open. get and walk open one session per
 * community and merge the results, and set parses the value against the object's record before
 * sending it. Values go to stdout, failures to stderr, and any failure yields Exit_Failed.
 */
#include <CLI/CLI.hpp>

#include <map>
#include <memory>

#include "cli/commands.hpp"
#include "core/image/record_value.hpp"
#include "core/platform/ipv4.hpp"
#include "online/monitor_ops.hpp"
#include "online/project_access.hpp"
#include "online/snmp_client.hpp"

namespace uc::cli {

namespace {

using online::ProjectAccess;
using online::ProjectObject;
using online::SnmpVersion;

// The defaults match the option help: port 161, a timeout of 1000 ms and one retry; an empty
// version lets the project choose.
struct SnmpOptions {
    std::string project;
    std::string address;
    int port = 161;
    std::string version;
    int timeoutMs = 1000;
    int retries = 1;
    std::vector<std::string> names; // get: names or OIDs; set: NAME VALUE
};

// Scalar instance: the object's OID with a trailing 0, so 1.2.3 becomes 1.2.3.0.
generators::Oid instanceOf(const generators::Oid& oid) {
    generators::Oid instance = oid;
    instance.push_back(0);
    return instance;
}

// The project, the address and the version, checked; a non-zero exit code when they are not right.
struct Prepared {
    ProjectAccess access;
    SnmpVersion version = SnmpVersion::V2c;
};

// The address checked and the project's access settings read; the version is left alone.
int loadAccess(const SnmpOptions& o, Streams io, Prepared& p) {
    if (!platform::parseIpv4Host(o.address)) {
        io.err << "--ip \"" << o.address << "\" is not an IPv4 address of four decimal octets\n";
        return Exit_Usage;
    }
    p.access = online::loadProjectAccess(o.project);
    if (!p.access.ok()) {
        io.err << "The project " << o.project << " cannot be read: " << p.access.error << "\n";
        return Exit_Failed;
    }
    return Exit_Done;
}

// Without --version, defaultVersion picks a version from the project and an empty result is
// refused; with --version, the chosen version must be enabled in the project.
int prepare(const SnmpOptions& o, Streams io, Prepared& p) {
    if (const int code = loadAccess(o, io, p); code != Exit_Done)
        return code;
    if (o.version.empty()) {
        const auto version = online::defaultVersion(p.access);
        if (!version) {
            io.err << "The project enables no SNMP version\n";
            return Exit_Failed;
        }
        p.version = *version;
        return Exit_Done;
    }
    // IsMember limits the string to "1", "2c" or "3", so every other value reaching this line is
    // "2c".
    p.version = o.version == "1" ? SnmpVersion::V1 : o.version == "3" ? SnmpVersion::V3 : SnmpVersion::V2c;
    // SNMPv3 counts as enabled only when the project holds a v3 entry.
    const bool enabled = p.version == SnmpVersion::V1    ? p.access.v1
                         : p.version == SnmpVersion::V2c ? p.access.v2c
                                                         : p.access.v3.has_value();
    if (!enabled) {
        io.err << "The project does not enable " << online::versionName(p.version) << "\n";
        return Exit_Failed;
    }
    return Exit_Done;
}

online::SessionSettings settingsFor(const SnmpOptions& o, const Prepared& p, std::string community) {
    online::SessionSettings s;
    s.address = o.address;
    // The narrowing cast keeps the value because --port is range-checked to 1..65535 at parse
    // time.
    s.port = static_cast<uint16_t>(o.port);
    s.version = p.version;
    s.community = std::move(community);
    s.v3 = p.access.v3;
    s.timeoutMs = o.timeoutMs;
    s.retries = o.retries;
    return s;
}

std::string nameOf(const ProjectAccess& access, const generators::Oid& instance) {
    const ProjectObject* object = online::findObject(access, instance);
    // An OID that names no project object falls back to its dotted text with a leading dot.
    return object ? object->object.name : "." + generators::oidText(instance);
}

// One value as the object's type reads it: an integer record's number, a string record's text.
std::string valueText(const online::SnmpValue& value) {
    return value.text;
}

struct Target {
    std::string label;        // as the user named it
    generators::Oid instance; // with .0
    // For a named object this is its read community; for a raw OID it is the project's first
    // community, or empty when there is none.
    std::string community;
};

int runGet(const SnmpOptions& o, Streams io) {
    Prepared p;
    if (const int code = prepare(o, io, p); code != Exit_Done)
        return code;
    std::vector<Target> targets;
    // With no names given, every Record object of the project is read; objects of other kinds are
    // skipped.
    if (o.names.empty()) {
        for (const ProjectObject& object : p.access.objects)
            if (object.object.kind == generators::MibObjectKind::Record)
                targets.push_back({object.object.name, instanceOf(object.object.oid),
                                   online::communityFor(p.access, object, false)});
    }
    for (const std::string& name : o.names) {
        // A name is looked up as a project object first; only when that fails is it parsed as an
        // OID, and a raw OID is used as given, without .0 appended.
        if (const ProjectObject* object = online::findObject(p.access, name)) {
            targets.push_back(
                {name, instanceOf(object->object.oid), online::communityFor(p.access, *object, false)});
        } else if (const auto oid = generators::parseOid(name)) {
            targets.push_back({name, *oid, p.access.communities.empty() ? "" : p.access.communities.front()});
        } else {
            io.err << "\"" << name << "\" is neither an object of the project nor an OID\n";
            // One unknown name stops the whole get before any request is sent.
            return Exit_Usage;
        }
    }
    // One session a community (SNMPv3: one for the user); several variables a request, one for SNMPv1,
    // whose answer would fail whole for one missing variable.
    std::map<std::string, std::vector<size_t>> byCommunity;
    for (size_t i = 0; i < targets.size(); ++i)
        byCommunity[p.version == SnmpVersion::V3 ? std::string() : targets[i].community].push_back(i);
    std::vector<std::optional<std::string>> values(targets.size()), errors(targets.size());
    // At most 32 OIDs go in one request: 70 targets of one community go out as 32, 32 and 6.
    const size_t perRequest = p.version == SnmpVersion::V1 ? 1 : 32;
    for (const auto& [community, indices] : byCommunity) {
        std::string why;
        // When opening fails, the reason in why becomes the error of every target of this
        // community, and the other communities still run.
        auto session = online::SnmpSession::open(settingsFor(o, p, community), why);
        for (size_t start = 0; start < indices.size(); start += perRequest) {
            std::vector<generators::Oid> oids;
            for (size_t k = start; k < std::min(indices.size(), start + perRequest); ++k)
                oids.push_back(targets[indices[k]].instance);
            const online::Exchange answer = session ? session->get(oids) : online::Exchange{why, {}};
            for (size_t k = 0; k < oids.size(); ++k) {
                const size_t i = indices[start + k];
                // Per OID: the whole exchange failed; or the answer is too short, or has no value
                // here (the variable's own error, or "no value" when it is missing); or it has a
                // value.
                if (!answer.ok())
                    errors[i] = answer.error;
                else if (k >= answer.vars.size() || !answer.vars[k].value)
                    errors[i] = k < answer.vars.size() ? answer.vars[k].error : "no value";
                else
                    values[i] = valueText(*answer.vars[k].value);
            }
        }
    }
    // Each target index falls in exactly one chunk of one community, so every target now has
    // either a value or an error.
    int code = Exit_Done;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (values[i]) {
            io.out << targets[i].label << " = " << *values[i] << "\n";
        } else {
            io.err << targets[i].label << ": " << *errors[i] << "\n";
            code = Exit_Failed;
        }
    }
    return code;
}

int runWalk(const SnmpOptions& o, Streams io) {
    Prepared p;
    if (const int code = prepare(o, io, p); code != Exit_Done)
        return code;
    std::vector<std::string> communities = p.access.communities;
    if (p.version == SnmpVersion::V3)
        communities = {std::string()};
    // Every community sees its own objects: the module is the union of their walks.
    std::map<generators::Oid, std::string> seen;
    int code = Exit_Done;
    for (const std::string& community : communities) {
        std::string why;
        auto session = online::SnmpSession::open(settingsFor(o, p, community), why);
        const online::Exchange walked =
            session ? online::walk(*session, generators::mibDataOid()) : online::Exchange{why, {}};
        for (const online::VarResult& var : walked.vars)
            seen[var.oid] = valueText(*var.value);
        // A walk that failed partway has already added what it returned before its error is
        // reported.
        if (!walked.ok()) {
            // The error names the SNMPv3 user or the community, so a failure among several
            // communities can be told apart.
            io.err << (p.version == SnmpVersion::V3 ? "user " + p.access.v3->user : "community " + community)
                   << ": " << walked.error << "\n";
            code = Exit_Failed;
        }
    }
    for (const auto& [oid, value] : seen)
        io.out << nameOf(p.access, oid) << " = " << value << "\n";
    return code;
}

int runSet(const SnmpOptions& o, Streams io) {
    Prepared p;
    if (const int code = prepare(o, io, p); code != Exit_Done)
        return code;
    // Exactly two words are required: the object's name and its value.
    if (o.names.size() != 2) {
        io.err << "snmp set takes one NAME and one VALUE\n";
        return Exit_Usage;
    }
    const std::string& name = o.names[0];
    const ProjectObject* object = online::findObject(p.access, name);
    if (!object) {
        io.err << "\"" << name << "\" is not an object of the project\n";
        return Exit_Usage;
    }
    if (!object->writable) {
        io.err << name << " is not writable: only the write table's objects and blocks are\n";
        return Exit_Failed;
    }
    online::SnmpValue value;
    // A record's value is parsed against its own type and size; an integer result is sent as
    // Integer, any other as Octets.
    if (object->record) {
        image::RecordInput input;
        if (const platform::Status parsed = image::parseRecordInput(*object->record, o.names[1], input);
            !parsed.ok()) {
            io.err << name << ": " << parsed.error() << "\n";
            return Exit_Failed;
        }
        value.kind = input.integer ? online::SnmpValue::Kind::Integer : online::SnmpValue::Kind::Octets;
        // For an Octets value, integer is filled with 0 and is not the kind that is sent.
        value.integer = static_cast<long>(input.integer.value_or(0));
        value.octets = input.octets;
    } else { // a block: 128 bytes, as 0x-hex or text padded with zeros
        image::AccessRecord block;
        // The block is checked as a record of Mib_Block_Bytes * 8 bits, and the parsed bytes are
        // then padded with zeros to exactly Mib_Block_Bytes.
        block.sizeBits = static_cast<uint16_t>(generators::Mib_Block_Bytes * 8);
        image::RecordInput input;
        if (const platform::Status parsed = image::parseRecordInput(block, o.names[1], input); !parsed.ok()) {
            io.err << name << ": " << parsed.error() << "\n";
            return Exit_Failed;
        }
        value.kind = online::SnmpValue::Kind::Octets;
        value.octets = input.octets;
        value.octets.resize(generators::Mib_Block_Bytes, '\0');
    }
    std::string why;
    auto session =
        online::SnmpSession::open(settingsFor(o, p, online::communityFor(p.access, *object, true)), why);
    const online::Exchange answer =
        session ? session->set(instanceOf(object->object.oid), value) : online::Exchange{why, {}};
    if (!answer.ok() || answer.vars.empty() || !answer.vars[0].value) {
        io.err << name << ": " << (answer.ok() ? "no value in the answer" : answer.error) << "\n";
        return Exit_Failed;
    }
    // The value printed is the one in the agent's answer, not the user's input.
    io.out << name << " = " << valueText(*answer.vars[0].value) << "\n";
    return Exit_Done;
}

// Uses loadAccess without prepare, so no single version is chosen, and test is registered without
// --version.
int runTest(const SnmpOptions& o, Streams io) {
    Prepared p;
    if (const int code = loadAccess(o, io, p); code != Exit_Done)
        return code;
    // The settings carry an empty community; address, port, timeout and retries reach testAccess
    // through them.
    const std::vector<online::TestLine> lines = online::testAccess(p.access, settingsFor(o, p, {}));
    if (lines.empty()) {
        io.out << "The project enables no SNMP version with a community or user to test\n";
        return Exit_Failed;
    }
    int code = Exit_Done;
    for (const online::TestLine& line : lines) {
        // One line per tested item; any line with an error makes the exit code Exit_Failed.
        io.out << line.label << ": " << (line.error.empty() ? std::string("works") : line.error) << "\n";
        if (!line.error.empty())
            code = Exit_Failed;
    }
    return code;
}

// withVersion is false only for test.
void commonOptions(CLI::App* command, SnmpOptions& o, bool withVersion) {
    command->add_option("PROJECT_DIR", o.project, "The project folder")->required();
    command->add_option("--ip", o.address, "The converter's SNMP address")->required();
    // The range checks run at parse time, so the run functions see ports of 1..65535, timeouts of
    // 10..60000 ms and 0..20 retries.
    command->add_option("--port", o.port, "The agent's UDP port (default 161)")->check(CLI::Range(1, 65535));
    if (withVersion)
        command
            ->add_option("--version", o.version,
                         "1, 2c or 3 (default: 2c, else 3, else 1 as the project enables)")
            ->check(CLI::IsMember({"1", "2c", "3"}));
    command->add_option("--timeout-ms", o.timeoutMs, "How long to wait for each answer (default 1000)")
        ->check(CLI::Range(10, 60000));
    command->add_option("--retries", o.retries, "How often a request is sent again (default 1)")
        ->check(CLI::Range(0, 20));
}

} // namespace

void setupSnmp(CLI::App& app, Streams io, int& exitCode) {
    CLI::App* snmp = app.add_subcommand(
        "snmp", "Talk to a converter's SNMP agent with the project's names and credentials");
    // Exactly one verb must follow snmp.
    snmp->require_subcommand(1);

    // Each verb gets its own SnmpOptions, so values parsed for one verb never reach another.
    auto getOpts = std::make_shared<SnmpOptions>();
    CLI::App* get =
        snmp->add_subcommand("get", "Print NAME = VALUE for the objects named (none: every record's)");
    commonOptions(get, *getOpts, true);
    get->add_option("NAME", getOpts->names, "Names of the project's objects, or OIDs");
    get->callback([getOpts, io, &exitCode] { exitCode = runGet(*getOpts, io); });

    auto walkOpts = std::make_shared<SnmpOptions>();
    CLI::App* walk =
        snmp->add_subcommand("walk", "Print every object of the module the project's credentials read");
    commonOptions(walk, *walkOpts, true);
    walk->callback([walkOpts, io, &exitCode] { exitCode = runWalk(*walkOpts, io); });

    auto setOpts = std::make_shared<SnmpOptions>();
    CLI::App* set = snmp->add_subcommand(
        "set", "Write VALUE into a write object (checked against its type and size first)");
    commonOptions(set, *setOpts, true);
    set->add_option("NAME VALUE", setOpts->names, "The object's name and its new value")->expected(2);
    set->callback([setOpts, io, &exitCode] { exitCode = runSet(*setOpts, io); });

    auto testOpts = std::make_shared<SnmpOptions>();
    CLI::App* test = snmp->add_subcommand(
        "test", "Say for each configured version and community, and the SNMPv3 user, whether it works");
    commonOptions(test, *testOpts, false);
    test->callback([testOpts, io, &exitCode] { exitCode = runTest(*testOpts, io); });
}

} // namespace uc::cli
