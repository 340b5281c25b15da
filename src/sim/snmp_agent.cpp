/*
 * Runs a net-snmp agent that serves a configuration image's records out of the shared read and
 * write data arrays. open probes the UDP endpoint, writes a minimal configuration and starts the
 * master agent. serve then registers the system group and one scalar per served object and runs
 * the image's access and user lines; it can be called again, since it first stops serving. The
 * host's select loop calls addFds and process, and tick sends change and timer traps for read
 * records. A SET's value is checked and held in the object's Served at RESERVE1 and written at
 * COMMIT.
 */
#include "sim/snmp_agent.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// net-snmp wants its configuration header first.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/agent/net-snmp-agent-includes.h>
// clang-format on

#include "core/image/image_dump.hpp"
#include "core/image/record_value.hpp"
#include "core/platform/atomic_file.hpp"

// Not in the installed headers, exported by net-snmp 5.9: the VACM lines of the agent library and
// the list of community mappings they fill.
extern "C" void init_vacm_conf(void);
extern "C" void netsnmp_udp_com2SecList_free(void);

namespace uc::sim {

// The context that net-snmp hands back to objectHandler through my_reg_void: there is one per
// served object, owned by m_served, and its pointers reach into the agent's current setup and
// arrays, so it lives only until the next unregisterAll.
struct Served {
    SnmpAgent* agent = nullptr;
    const ServedObject* object = nullptr;
    const AgentSetup* setup = nullptr;
    DataArrays* arrays = nullptr;
    std::string pending; // a SET's value between its check and its commit
    // The integer counterpart of pending, used for integer records.
    long pendingInteger = 0;
};

namespace {

// Names the agent to net-snmp; the configuration file that open writes is this name plus .conf in
// the conf folder.
constexpr const char* App_Name = "uc51820-sim";
// sysUpTime.0 and snmpTrapOID.0, the first two varbinds every trap sent by sendTrap carries.
constexpr oid Sys_Up_Time[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
constexpr oid Snmp_Trap_Oid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};

std::vector<oid> toOid(const generators::Oid& arcs) {
    return std::vector<oid>(arcs.begin(), arcs.end());
}

// A scalar's instance OID: the object's arcs followed by 0, used for the value varbind of a trap.
std::vector<oid> instanceOf(const generators::Oid& arcs) {
    std::vector<oid> o = toOid(arcs);
    o.push_back(0);
    return o;
}

// Objects of the read table use the read array; every other table uses the write array.
std::span<uint8_t> arrayOf(Served& s) {
    return s.object->object.table == generators::MibTable::Read ? std::span<uint8_t>(s.arrays->read)
                                                                : std::span<uint8_t>(s.arrays->write);
}

void setOctets(netsnmp_variable_list* vb, const std::string& bytes) {
    snmp_set_var_typed_value(vb, ASN_OCTET_STR, bytes.data(), bytes.size());
}
void setInteger(netsnmp_variable_list* vb, long value) {
    snmp_set_var_typed_value(vb, ASN_INTEGER, &value, sizeof value);
}

// Fills a GET answer according to the object kind: the name or record counts from the setup, one
// block's slice of its array, or a record decoded as INTEGER or OCTET STRING.
void answer(Served& s, netsnmp_variable_list* vb) {
    const generators::MibObject& object = s.object->object;
    switch (object.kind) {
    case generators::MibObjectKind::HelloString:
        setOctets(vb, s.setup->sysName);
        break;
    case generators::MibObjectKind::CountIn:
        setInteger(vb, s.setup->readCount);
        break;
    case generators::MibObjectKind::CountOut:
        setInteger(vb, s.setup->writeCount);
        break;
    case generators::MibObjectKind::Block: {
        const std::span<uint8_t> array = arrayOf(s);
        // Blocks are numbered from 1, so block 3 starts at 2 × Mib_Block_Bytes and covers exactly
        // one block.
        const size_t at = (object.number - 1) * generators::Mib_Block_Bytes;
        setOctets(vb, std::string(array.begin() + at, array.begin() + at + generators::Mib_Block_Bytes));
        break;
    }
    case generators::MibObjectKind::Record:
        if (image::isIntegerRecord(*s.object->record))
            setInteger(vb, image::recordSnmpInteger(arrayOf(s), *s.object->record));
        else
            setOctets(vb, image::recordOctets(arrayOf(s), *s.object->record));
        break;
    }
}

// The check of a SET before anything changes: the SNMP error, or SNMP_ERR_NOERROR.
int checkSet(Served& s, const netsnmp_variable_list* vb) {
    const generators::MibObject& object = s.object->object;
    if (object.kind == generators::MibObjectKind::Block) {
        // A block accepts only an OCTET STRING of exactly one block's length; its bytes wait in
        // pending until COMMIT.
        if (vb->type != ASN_OCTET_STR)
            return SNMP_ERR_WRONGTYPE;
        if (vb->val_len != generators::Mib_Block_Bytes)
            return SNMP_ERR_WRONGLENGTH;
        s.pending.assign(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
        return SNMP_ERR_NOERROR;
    }
    const image::AccessRecord& record = *s.object->record;
    // An integer record failing the image's check gives wrongValue, while an octet record failing
    // its check gives wrongLength.
    if (image::isIntegerRecord(record)) {
        if (vb->type != ASN_INTEGER)
            return SNMP_ERR_WRONGTYPE;
        if (!image::checkRecordInteger(record, *vb->val.integer).ok())
            return SNMP_ERR_WRONGVALUE;
        s.pendingInteger = *vb->val.integer;
        return SNMP_ERR_NOERROR;
    }
    if (vb->type != ASN_OCTET_STR)
        return SNMP_ERR_WRONGTYPE;
    // An octet value is copied into pending before its check, which then examines that copy.
    s.pending.assign(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
    if (!image::checkRecordOctets(record, s.pending).ok())
        return SNMP_ERR_WRONGLENGTH;
    return SNMP_ERR_NOERROR;
}

// Writes the value that checkSet left for this object into its array, with no checks of its own,
// so it depends on RESERVE1 having accepted that value.
void commitSet(Served& s) {
    const generators::MibObject& object = s.object->object;
    const std::span<uint8_t> array = arrayOf(s);
    if (object.kind == generators::MibObjectKind::Block) {
        std::copy(s.pending.begin(), s.pending.end(),
                  array.begin() + (object.number - 1) * generators::Mib_Block_Bytes);
        return;
    }
    const image::AccessRecord& record = *s.object->record;
    const platform::Status stored = image::isIntegerRecord(record)
                                        ? image::storeRecordInteger(array, record, s.pendingInteger)
                                        : image::storeRecordOctets(array, record, s.pending);
    (void)stored.ok(); // checked in RESERVE1
}

// Handles each varbind in the phase that net-snmp is in: GET answers it, SET RESERVE1 checks it
// and holds the value, and COMMIT stores it and lets the agent mirror the arrays. Every other
// phase does nothing.
int objectHandler(netsnmp_mib_handler*, netsnmp_handler_registration* reg,
                  netsnmp_agent_request_info* reqinfo, netsnmp_request_info* requests) {
    auto* s = static_cast<Served*>(reg->my_reg_void);
    for (netsnmp_request_info* request = requests; request; request = request->next) {
        switch (reqinfo->mode) {
        case MODE_GET:
            answer(*s, request->requestvb);
            break;
        case MODE_SET_RESERVE1:
            // A varbind marked with an error makes the library fail the SET, so COMMIT is not
            // reached for a rejected value.
            if (const int error = checkSet(*s, request->requestvb); error != SNMP_ERR_NOERROR)
                netsnmp_set_request_error(reqinfo, request, error);
            break;
        case MODE_SET_COMMIT:
            commitSet(*s);
            // Runs once for each committed varbind, after the new bytes are in the array.
            s->agent->onSetCommitted();
            break;
        default:
            break;
        }
    }
    return SNMP_ERR_NOERROR;
}

// A read-only scalar with a fixed text or number (the system group).
struct Constant {
    std::string text;
    std::vector<oid> objectId;
    bool isOid = false;
    bool isUptime = false;
    long number = 0;
    bool isNumber = false;
};

// Only GET is answered; the registrations are read-only, so other modes return without touching
// the varbind.
int constantHandler(netsnmp_mib_handler*, netsnmp_handler_registration* reg,
                    netsnmp_agent_request_info* reqinfo, netsnmp_request_info* requests) {
    const auto* c = static_cast<const Constant*>(reg->my_reg_void);
    if (reqinfo->mode != MODE_GET)
        return SNMP_ERR_NOERROR;
    for (netsnmp_request_info* request = requests; request; request = request->next) {
        // The flags are tested in this order, so the first flag that is set decides the answer,
        // and text is the fallback.
        if (c->isUptime) {
            const u_long up = netsnmp_get_agent_uptime();
            snmp_set_var_typed_value(request->requestvb, ASN_TIMETICKS, &up, sizeof up);
        } else if (c->isOid) {
            snmp_set_var_typed_value(request->requestvb, ASN_OBJECT_ID, c->objectId.data(),
                                     c->objectId.size() * sizeof(oid));
        } else if (c->isNumber) {
            setInteger(request->requestvb, c->number);
        } else {
            setOctets(request->requestvb, c->text);
        }
    }
    return SNMP_ERR_NOERROR;
}

// Owns the Constant objects whose addresses sit in the system group registrations; unregisterAll
// clears it together with them.
std::vector<std::unique_ptr<Constant>> g_constants; // the system group of the image served

// Writes the bytes as 0x followed by two lower-case digits each, high nibble first: the bytes
// 0x1f, 0xa0 give "0x1fa0".
std::string hex(const uint8_t* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text = "0x";
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// What a change trap compares: the record's bits.
std::string valueKey(std::span<const uint8_t> array, const image::AccessRecord& r) {
    // An integer record's key is the decimal text of its raw bits; any other record's key is its
    // octets.
    return image::isIntegerRecord(r) ? std::to_string(image::readRecordBits(array, r))
                                     : image::recordOctets(array, r);
}

// netsnmp_config takes a non-const char pointer, so the line is copied into its own NUL-terminated
// buffer.
void runConfigLine(const std::string& line) {
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    netsnmp_config(buffer.data());
}

// Keeps taking the head of the USM user list until it is empty, unlinking each user before freeing
// it.
void removeAllUsers() {
    while (struct usmUser* user = usm_get_userList()) {
        usm_remove_user(user);
        usm_free_user(user);
    }
}

// The user as net-snmp's createUser line; a privacy key given in hexadecimal goes in as the
// localized key (-l).
std::string createUserLine(const V3User& user) {
    // For an authPriv user with SHA, AES and a privacy pass phrase the line reads: createUser name
    // SHA "auth" AES "priv". noAuthNoPriv stops after the name and authNoPriv after the
    // authentication part.
    std::string line = "createUser " + user.name;
    if (user.level == SecurityLevel::NoAuthNoPriv)
        return line;
    line += std::string(user.sha ? " SHA" : " MD5") + " \"" + user.authPassPhrase + "\"";
    if (user.level != SecurityLevel::AuthPriv)
        return line;
    line += user.aes ? " AES" : " DES";
    return line + (user.privKey ? " -l " + hex(user.privKey->data(), user.privKey->size())
                                : " \"" + user.privPassPhrase + "\"");
}

} // namespace

// Only stores its arguments; nothing is bound or started until open.
SnmpAgent::SnmpAgent(Options options, DataArrays& arrays, std::function<void(const std::string&)> log)
    : m_options(std::move(options)), m_arrays(arrays), m_log(std::move(log)) {}

// Tears down only what a successful open set up.
SnmpAgent::~SnmpAgent() {
    if (!m_open)
        return;
    stopServing();
    removeAllUsers(); // the users come from the image, never from the state folder
    snmp_shutdown(App_Name);
}

platform::Status SnmpAgent::open() {
    // Bind once ourselves for a clear reason; net-snmp binds right after.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(m_options.port);
    // The address must be dotted IPv4 text; anything else is refused here, before net-snmp sees
    // it.
    if (::inet_pton(AF_INET, m_options.address.c_str(), &a.sin_addr) != 1) {
        ::close(probe);
        return "--snmp-address \"" + m_options.address + "\" is not an IPv4 address";
    }
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int error = errno;
        ::close(probe);
        std::string why = "Cannot serve SNMP on " + m_options.address + " port " +
                          std::to_string(m_options.port) + ": " + std::strerror(error);
        if (error == EACCES)
            why += " (a port below 1024 needs root or CAP_NET_BIND_SERVICE: choose --snmp-port above 1023)";
        else
            why += " (choose another --snmp-port)";
        return why;
    }
    ::close(probe);

    std::error_code ec;
    // The conf subfolder receives the generated configuration file that net-snmp is pointed at
    // below.
    std::filesystem::create_directories(m_options.stateDir / "conf", ec);
    if (ec)
        return "The SNMP state folder " + m_options.stateDir.string() + " cannot be created: " + ec.message();
    // The access lines come from the image once it is served; until then nothing is granted, which
    // this one line tells net-snmp so that it does not warn of a configuration without access control.
    if (const platform::Status written = platform::writeFileAtomic(
            m_options.stateDir / "conf" / (std::string(App_Name) + ".conf"),
            "# Written by uc51820-sim: the access lines come from the configuration image.\n"
            "view uc51820none excluded .1\n"
            "access uc51820none \"\" any noauth exact uc51820none uc51820none none\n");
        !written.ok())
        return "The SNMP state folder " + m_options.stateDir.string() +
               " cannot be written: " + written.error();
    ::setenv("MIBS", "", 1); // the agent needs no MIB files; OIDs are numeric
    ::setenv("MIBDIRS", m_options.stateDir.c_str(), 1);
    snmp_enable_stderrlog();
    // Role 0 makes this a master agent rather than an AgentX subagent.
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 0);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_NO_ROOT_ACCESS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_DONT_LOG_TCPWRAPPERS_CONNECTS, 1);
    // No SMUX master on TCP port 199: simulators side by side would fight over it.
    std::string noSmux = "-smux";
    // A module name with a leading minus in the init list excludes that module from
    // initialisation.
    add_to_init_list(noSmux.data());
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, m_options.stateDir.c_str());
    // Pointing the configuration directory at conf makes the library read the file written above.
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR,
                          (m_options.stateDir / "conf").c_str());
    const std::string endpoint = "udp:" + m_options.address + ":" + std::to_string(m_options.port);
    // The listening endpoint is the same address and port that the probe bound and released a
    // moment ago.
    netsnmp_ds_set_string(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_PORTS, endpoint.c_str());
    // init_agent and init_vacm_conf register the configuration handlers, including the VACM lines,
    // before init_snmp reads the configuration.
    init_agent(App_Name);
    init_vacm_conf();
    init_snmp(App_Name);
    if (init_master_agent() != 0) {
        snmp_shutdown(App_Name);
        return "Cannot serve SNMP on " + m_options.address + " port " + std::to_string(m_options.port) +
               " (choose another --snmp-port)";
    }
    // Drops any user loaded during startup, so no v3 user exists until serve adds the image's
    // user.
    removeAllUsers();
    m_open = true;
    return {};
}

// Unregisters the handlers before freeing the Served and Constant contexts they point to, then
// closes the cached trap sessions; a null entry stands for a destination whose session could not
// be opened.
void SnmpAgent::unregisterAll() {
    for (void* reg : m_registrations)
        netsnmp_unregister_handler(static_cast<netsnmp_handler_registration*>(reg));
    m_registrations.clear();
    m_served.clear();
    g_constants.clear();
    for (auto& [key, session] : m_trapSessions)
        if (session)
            snmp_close(static_cast<netsnmp_session*>(session));
    m_trapFailures.clear();
    m_trapSessions.clear();
}

// Empties VACM access entries, groups, views, community mappings and users, so the next image's
// access and createUser lines start from nothing.
void SnmpAgent::clearAccess() {
    vacm_destroyAllAccessEntries();
    vacm_destroyAllGroupEntries();
    vacm_destroyAllViewEntries();
    netsnmp_udp_com2SecList_free();
    removeAllUsers();
}

// m_setup also marks whether an image is served; process and tick test it for that.
void SnmpAgent::stopServing() {
    if (!m_open || !m_setup)
        return;
    unregisterAll();
    clearAccess();
    m_setup.reset();
    m_image.reset();
}

// Served::object points into m_setup's objects vector, so that vector must stay unchanged until
// stopServing.
void SnmpAgent::serve(const image::ConfigImage& image) {
    if (!m_open)
        return;
    stopServing();
    m_image = std::make_unique<image::ConfigImage>(image);
    m_setup = std::make_unique<AgentSetup>(agentSetup(*m_image));
    const AgentSetup& setup = *m_setup;

    // The system group.
    const auto addConstant = [&](uint32_t arc, std::unique_ptr<Constant> c) {
        // Each constant sits under the standard system group 1.3.6.1.2.1.1, so for example arc 5
        // is sysName.
        const oid base[] = {1, 3, 6, 1, 2, 1, 1, arc};
        netsnmp_handler_registration* reg =
            netsnmp_create_handler_registration(("sys" + std::to_string(arc)).c_str(), constantHandler, base,
                                                OID_LENGTH(base), HANDLER_CAN_RONLY);
        reg->my_reg_void = c.get();
        // Only successful registrations are kept for unregisterAll; the Constant is kept either
        // way.
        if (netsnmp_register_scalar(reg) == MIB_REGISTERED_OK)
            m_registrations.push_back(reg);
        g_constants.push_back(std::move(c));
    };
    const auto text = [](std::string t) {
        auto c = std::make_unique<Constant>();
        c->text = std::move(t);
        return c;
    };
    addConstant(1, text("UC51820 converter simulator"));
    {
        auto c = std::make_unique<Constant>();
        c->isOid = true;
        c->objectId = toOid(generators::mibIdentityOid());
        addConstant(2, std::move(c));
    }
    {
        auto c = std::make_unique<Constant>();
        c->isUptime = true;
        addConstant(3, std::move(c));
    }
    addConstant(4, text(setup.sysContact));
    addConstant(5, text(setup.sysName));
    addConstant(6, text(setup.sysLocation));
    {
        auto c = std::make_unique<Constant>();
        c->isNumber = true;
        c->number = 72; // application and end-to-end services
        addConstant(7, std::move(c));
    }

    for (const ServedObject& object : setup.objects) {
        auto s = std::make_unique<Served>();
        s->agent = this;
        s->object = &object;
        s->setup = &setup;
        s->arrays = &m_arrays;
        // Only records and blocks of the write table accept a SET; counts and the hello string
        // stay read-only.
        const bool writable = object.object.table == generators::MibTable::Write &&
                              (object.object.kind == generators::MibObjectKind::Record ||
                               object.object.kind == generators::MibObjectKind::Block);
        const std::vector<oid> base = toOid(object.object.oid);
        netsnmp_handler_registration* reg = netsnmp_create_handler_registration(
            object.object.name.c_str(), objectHandler, base.data(), base.size(),
            writable ? HANDLER_CAN_RWRITE : HANDLER_CAN_RONLY);
        reg->my_reg_void = s.get();
        if (netsnmp_register_scalar(reg) == MIB_REGISTERED_OK)
            m_registrations.push_back(reg);
        else
            m_log("SNMP: " + object.object.name + " could not be registered");
        m_served.push_back(std::move(s));
    }

    for (const std::string& line : setup.vacmLines)
        runConfigLine(line);
    if (setup.user)
        runConfigLine(createUserLine(*setup.user));
    for (const std::string& note : setup.notes)
        m_log("SNMP: " + note);

    // Trap state is indexed by record number minus one; each timer is first due one trap period
    // after serve.
    m_lastValues.assign(setup.readCount, std::string());
    m_nextTimer.assign(setup.readCount, std::chrono::steady_clock::now());
    for (const ServedObject& object : setup.objects)
        if (object.record && object.object.table == generators::MibTable::Read) {
            const size_t k = object.object.number - 1;
            m_lastValues[k] = valueKey(m_arrays.read, *object.record);
            m_nextTimer[k] += std::chrono::milliseconds(object.record->trapPeriodMs);
        }
    std::string versions;
    if (setup.v1)
        versions += " v1";
    if (setup.v2c)
        versions += " v2c";
    if (setup.user)
        versions += " v3 (user " + setup.user->name + ")";
    m_log("SNMP agent on " + m_options.address + " port " + std::to_string(m_options.port) + ":" +
          (versions.empty() ? std::string(" no SNMP version enabled") : versions) + ", " +
          std::to_string(setup.readCount) + " read and " + std::to_string(setup.writeCount) +
          " write records");
}

// Merges net-snmp's sockets and next alarm into the caller's select arguments. The timeout is only
// ever shortened, and only when the library does not ask to block: a caller timeout of 1 s and an
// alarm due in 0.2 s give 0.2 s.
void SnmpAgent::addFds(int& maxFd, fd_set& fds, timeval& timeout) {
    if (!m_open)
        return;
    int block = 0;
    // snmp_select_info works with a count of descriptors, one more than the highest, and raises it
    // if its own sockets are higher.
    int numFds = maxFd + 1;
    timeval alarm = timeout;
    snmp_select_info(&numFds, &fds, &alarm, &block);
    if (!block && (alarm.tv_sec < timeout.tv_sec ||
                   (alarm.tv_sec == timeout.tv_sec && alarm.tv_usec < timeout.tv_usec)))
        timeout = alarm;
    // maxFd becomes the higher of the caller's highest descriptor and the library's.
    maxFd = std::max(maxFd, numFds - 1);
}

// Called after select with its result; ready descriptors are read, and alarms and outstanding
// requests run in every case.
void SnmpAgent::process(fd_set& fds, int ready) {
    if (!m_open)
        return;
    if (ready > 0) {
        if (m_setup) {
            snmp_read(&fds);
        } else {
            // Not serving: what arrived is dropped unanswered, as by a converter in its boot loader.
            int numFds = 0, block = 1;
            fd_set mine;
            FD_ZERO(&mine);
            timeval t{};
            snmp_select_info(&numFds, &mine, &t, &block);
            char buffer[2048];
            for (int fd = 0; fd < numFds; ++fd)
                if (FD_ISSET(fd, &mine) && FD_ISSET(fd, &fds))
                    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
                    }
        }
    } else {
        // Nothing was ready (ready is zero, or below zero for an error), so the library handles
        // its timeouts.
        snmp_timeout();
    }
    run_alarms();
    netsnmp_check_outstanding_agent_requests();
}

// With plcEcho the whole write array is copied into the read array after each committed varbind.
void SnmpAgent::onSetCommitted() {
    if (m_options.plcEcho)
        m_arrays.read = m_arrays.write;
}

// For each read record, compares the current key with the last one seen and sends at most one trap
// per tick: on a change when Record_On_Change is set, or when its due Record_On_Timer period has
// come.
void SnmpAgent::tick() {
    if (!m_setup)
        return;
    if (m_options.plcEcho)
        m_arrays.read = m_arrays.write;
    const auto now = std::chrono::steady_clock::now();
    for (const ServedObject& object : m_setup->objects) {
        if (!object.record || object.object.table != generators::MibTable::Read)
            continue;
        const size_t k = object.object.number - 1;
        const image::AccessRecord& r = *object.record;
        const std::string value = valueKey(m_arrays.read, r);
        bool send = false;
        // The last value is updated on every change, whether or not the record sends change traps.
        if (value != m_lastValues[k]) {
            m_lastValues[k] = value;
            send = (r.flags & image::Record_On_Change) != 0;
        }
        if ((r.flags & image::Record_On_Timer) && r.trapPeriodMs > 0 && now >= m_nextTimer[k]) {
            send = true;
            // The next time is counted from now, not from the missed deadline, so a late tick
            // sends one trap, not a burst.
            m_nextTimer[k] = now + std::chrono::milliseconds(r.trapPeriodMs);
        }
        if (send)
            sendTrap(object);
    }
}

void SnmpAgent::sendTrap(const ServedObject& object) {
    const image::AccessRecord& r = *object.record;
    // A zero destination address means the record sends no traps.
    if (r.trapDestination == 0)
        return;
    const std::string community = image::fieldText(r.community);
    const std::string peer =
        "udp:" + image::ipv4Text(r.trapDestination) + ":" + std::to_string(m_options.trapPort);
    // Sessions are cached by peer and community, so records that share both reuse one session.
    const std::string key = peer + " " + community;
    auto found = m_trapSessions.find(key);
    if (found == m_trapSessions.end()) {
        netsnmp_session session;
        snmp_sess_init(&session);
        // Trap sessions are SNMPv2c whatever versions the agent serves.
        session.version = SNMP_VERSION_2c;
        std::vector<char> peerName(peer.begin(), peer.end());
        peerName.push_back('\0');
        session.peername = peerName.data();
        std::vector<u_char> communityBytes(community.begin(), community.end());
        session.community = communityBytes.data();
        session.community_len = communityBytes.size();
        netsnmp_session* opened = snmp_open(&session);
        if (!opened) {
            m_log("SNMP: no trap session to " + peer);
            m_trapSessions.emplace(key, nullptr); // said once
            return;
        }
        found = m_trapSessions.emplace(key, opened).first;
    }
    // A destination whose session could not be opened stays silent from then on.
    if (!found->second)
        return;
    // Builds the trap: sysUpTime, the trap OID of this record's number, then the record's current
    // value at its instance.
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
    const u_long up = netsnmp_get_agent_uptime();
    snmp_pdu_add_variable(pdu, Sys_Up_Time, OID_LENGTH(Sys_Up_Time), ASN_TIMETICKS, &up, sizeof up);
    const std::vector<oid> trapOid = toOid(generators::mibTrapOid(object.object.number));
    snmp_pdu_add_variable(pdu, Snmp_Trap_Oid, OID_LENGTH(Snmp_Trap_Oid), ASN_OBJECT_ID, trapOid.data(),
                          trapOid.size() * sizeof(oid));
    const std::vector<oid> instance = instanceOf(object.object.oid);
    if (image::isIntegerRecord(r)) {
        const long value = image::recordSnmpInteger(m_arrays.read, r);
        snmp_pdu_add_variable(pdu, instance.data(), instance.size(), ASN_INTEGER, &value, sizeof value);
    } else {
        const std::string value = image::recordOctets(m_arrays.read, r);
        snmp_pdu_add_variable(pdu, instance.data(), instance.size(), ASN_OCTET_STR, value.data(),
                              value.size());
    }
    // When the send fails the PDU is freed here; a successful send leaves it to the library.
    if (!snmp_send(static_cast<netsnmp_session*>(found->second), pdu)) {
        snmp_free_pdu(pdu);
        if (m_trapFailures.insert(key).second) // said once a destination
            m_log("SNMP: the trap of " + object.object.name + " could not be sent to " + peer);
    }
}

} // namespace uc::sim
