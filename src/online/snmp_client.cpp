/*
 * Opens net-snmp single sessions to one agent and runs GET, GETNEXT and SET over them, turning
 * each answer into an Exchange of VarResults with text a person can read. initSnmpClient sets up
 * the library once, with no configuration files and no persistent state; open calls it before
 * building the session. open fills a netsnmp_session for community or USM access, deriving keys
 * from pass phrases. Every request goes through the private exchange, which also turns library and
 * PDU error codes into short messages, and walk repeats getNext under a root.
 */
#include "online/snmp_client.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>

// net-snmp wants its configuration header first.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

namespace uc::online {

namespace {

// Maps a library error code to a short message, naming for SNMPv3 failures the credential that
// usually causes them; other codes take the library's text when given, else "error N".
std::string errorText(int snmpErr, const char* fallback) {
    switch (snmpErr) {
    case SNMPERR_TIMEOUT:
        return "no answer (timeout)";
    case SNMPERR_UNKNOWN_USER_NAME:
    case SNMPERR_USM_UNKNOWNSECURITYNAME:
        return "unknown user";
    case SNMPERR_AUTHENTICATION_FAILURE:
    case SNMPERR_USM_AUTHENTICATIONFAILURE:
        return "wrong digest (authentication pass phrase)";
    case SNMPERR_DECRYPTION_ERR:
    case SNMPERR_USM_DECRYPTIONERROR:
        return "decryption error (privacy pass phrase)";
    case SNMPERR_UNSUPPORTED_SEC_LEVEL:
        return "security level not supported for this user";
    case SNMPERR_NOT_IN_TIME_WINDOW:
        return "not in time window";
    case SNMPERR_UNKNOWN_ENG_ID:
        return "unknown engine id";
    default:
        return fallback ? fallback : "error " + std::to_string(snmpErr);
    }
}

// Text for a non-zero error-status of a response PDU; statuses not listed fall back to
// snmp_errstring.
std::string errorStatusText(long status) {
    switch (status) {
    case SNMP_ERR_NOSUCHNAME:
        return "no such name";
    case SNMP_ERR_AUTHORIZATIONERROR:
        return "authorization error";
    case SNMP_ERR_NOACCESS:
        return "no access";
    case SNMP_ERR_NOTWRITABLE:
        return "not writable";
    case SNMP_ERR_WRONGTYPE:
        return "wrong type";
    case SNMP_ERR_WRONGLENGTH:
        return "wrong length";
    case SNMP_ERR_WRONGVALUE:
        return "wrong value";
    case SNMP_ERR_READONLY:
        return "read-only";
    case SNMP_ERR_BADVALUE:
        return "bad value";
    case SNMP_ERR_TOOBIG:
        return "answer too big";
    default:
        return snmp_errstring(static_cast<int>(status));
    }
}

// Counter, gauge and timeticks values are masked to 32 bits and share the TimeTicks kind. An
// object identifier's length is val_len divided by the size of one sub-identifier, and its text
// gets a leading dot. Any other ASN type keeps only a "(type N)" text.
SnmpValue valueOf(const netsnmp_variable_list* vb) {
    SnmpValue v;
    switch (vb->type) {
    case ASN_INTEGER:
        v.kind = SnmpValue::Kind::Integer;
        v.integer = *vb->val.integer;
        v.text = std::to_string(v.integer);
        break;
    case ASN_TIMETICKS:
    case ASN_COUNTER:
    case ASN_GAUGE:
        v.kind = SnmpValue::Kind::TimeTicks;
        v.integer = static_cast<long>(*vb->val.integer & 0xFFFFFFFFul);
        v.text = std::to_string(v.integer);
        break;
    case ASN_OCTET_STR:
        v.kind = SnmpValue::Kind::Octets;
        v.octets.assign(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
        v.text = octetsText(v.octets);
        break;
    case ASN_OBJECT_ID: {
        v.kind = SnmpValue::Kind::Oid;
        generators::Oid o(vb->val.objid, vb->val.objid + vb->val_len / sizeof(oid));
        v.text = "." + generators::oidText(o);
        break;
    }
    default:
        v.text = "(type " + std::to_string(vb->type) + ")";
        break;
    }
    return v;
}

} // namespace

void initSnmpClient() {
    static std::once_flag once;
    // call_once runs the setup once, however many sessions and receivers call this. setenv's last
    // argument 0 keeps a MIBS the environment already sets, and the switches stop the library from
    // reading configuration files or loading and saving state, so only the given settings shape a
    // session.
    std::call_once(once, [] {
        ::setenv("MIBS", "", 0); // names come from the project, not from MIB files
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        init_snmp("uc51820");
    });
}

std::string octetsText(const std::string& bytes) {
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    bool printable = end > 0 || bytes.empty();
    for (size_t i = 0; i < end && printable; ++i)
        printable = bytes[i] >= 0x20 && bytes[i] < 0x7F;
    if (printable)
        return "\"" + bytes.substr(0, end) + "\"";
    static const char* digits = "0123456789ABCDEF";
    std::string text = "0x";
    for (const char c : bytes) {
        text += digits[static_cast<uint8_t>(c) >> 4];
        text += digits[static_cast<uint8_t>(c) & 15];
    }
    return text;
}

// The session points into the local peer, community and user strings, so they must live until
// snmp_sess_open has run. The timeout is in microseconds, so 1000 ms becomes 1000000.
std::unique_ptr<SnmpSession> SnmpSession::open(const SessionSettings& s, std::string& error) {
    initSnmpClient();
    netsnmp_session session;
    snmp_sess_init(&session);
    std::string peer = "udp:" + s.address + ":" + std::to_string(s.port);
    session.peername = peer.data();
    session.timeout = static_cast<long>(s.timeoutMs) * 1000;
    session.retries = s.retries;
    std::string community = s.community;
    std::string user;
    // SNMPv1 and SNMPv2c carry only the community. SNMPv3 needs the settings' credentials, and
    // without them the call fails before any packet is sent.
    if (s.version != SnmpVersion::V3) {
        session.version = s.version == SnmpVersion::V1 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
        session.community = reinterpret_cast<u_char*>(community.data());
        session.community_len = community.size();
    } else {
        if (!s.v3) {
            error = "the project enables no SNMPv3 user";
            return nullptr;
        }
        const V3Credentials& v3 = *s.v3;
        session.version = SNMP_VERSION_3;
        user = v3.user;
        session.securityName = user.data();
        session.securityNameLen = user.size();
        session.securityLevel = v3.level == SecurityLevel::AuthPriv     ? SNMP_SEC_LEVEL_AUTHPRIV
                                : v3.level == SecurityLevel::AuthNoPriv ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                                                        : SNMP_SEC_LEVEL_NOAUTH;
        // The authentication key Ku is derived from the pass phrase with SHA-1 or MD5. If net-snmp
        // refuses a pass phrase that is too short, that is reported instead of opening a session
        // that could not authenticate.
        if (v3.level != SecurityLevel::NoAuthNoPriv) {
            session.securityAuthProto = snmp_duplicate_objid(
                v3.sha ? usmHMACSHA1AuthProtocol : usmHMACMD5AuthProtocol, USM_AUTH_PROTO_SHA_LEN);
            session.securityAuthProtoLen = USM_AUTH_PROTO_SHA_LEN;
            session.securityAuthKeyLen = USM_AUTH_KU_LEN;
            if (generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                            reinterpret_cast<const u_char*>(v3.authPassPhrase.data()),
                            v3.authPassPhrase.size(), session.securityAuthKey,
                            &session.securityAuthKeyLen) != SNMPERR_SUCCESS) {
                error = "the authentication pass phrase is refused by net-snmp (at least 8 characters)";
                return nullptr;
            }
        }
        // Privacy key bytes from the project are used as the localized key directly. Otherwise the
        // privacy Ku is derived from the privacy pass phrase with the authentication protocol's
        // hash.
        if (v3.level == SecurityLevel::AuthPriv) {
            session.securityPrivProto = snmp_duplicate_objid(v3.aes ? usmAESPrivProtocol : usmDESPrivProtocol,
                                                             USM_PRIV_PROTO_DES_LEN);
            session.securityPrivProtoLen = USM_PRIV_PROTO_DES_LEN;
            if (!v3.privKey.empty()) {
                session.securityPrivLocalKey =
                    static_cast<u_char*>(netsnmp_memdup(v3.privKey.data(), v3.privKey.size()));
                session.securityPrivLocalKeyLen = v3.privKey.size();
            } else {
                session.securityPrivKeyLen = USM_PRIV_KU_LEN;
                if (generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                                reinterpret_cast<const u_char*>(v3.privPassPhrase.data()),
                                v3.privPassPhrase.size(), session.securityPrivKey,
                                &session.securityPrivKeyLen) != SNMPERR_SUCCESS) {
                    error = "the privacy pass phrase is refused by net-snmp (at least 8 characters)";
                    return nullptr;
                }
            }
        }
    }
    if (s.version == SnmpVersion::V3) {
        // net-snmp keeps each user it met with the keys of its first session: after a wrong pass
        // phrase the right one would fail too. Every session starts from the credentials given.
        for (struct usmUser* u = usm_get_userList(); u;) {
            // next is read before u is freed, since u is invalid afterwards. Every entry with this
            // security name is removed, not only the first.
            struct usmUser* next = u->next;
            if (u->secName && user == u->secName) {
                usm_remove_user(u);
                usm_free_user(u);
            }
            u = next;
        }
    }
    void* handle = snmp_sess_open(&session);
    // The duplicated protocol OIDs and the local key were allocated above, so they are freed once
    // snmp_sess_open has returned, on success and on failure alike.
    if (session.securityAuthProto)
        free(session.securityAuthProto);
    if (session.securityPrivProto)
        free(session.securityPrivProto);
    if (session.securityPrivLocalKey)
        free(session.securityPrivLocalKey);
    // snmp_error reads the failure from the session structure and allocates its text, which is
    // freed once the message is built.
    if (!handle) {
        int cliErr = 0, snmpErr = 0;
        char* text = nullptr;
        snmp_error(&session, &cliErr, &snmpErr, &text);
        error = std::string("cannot open an SNMP session to ") + s.address + ": " + (text ? text : "?");
        free(text);
        return nullptr;
    }
    return std::unique_ptr<SnmpSession>(new SnmpSession(handle));
}

SnmpSession::~SnmpSession() {
    snmp_sess_close(m_handle);
}

// Sends one PDU of the given command with one variable per OID and waits for the answer. Without a
// value each variable is a null placeholder, as GET and GETNEXT need. With a value every OID gets
// the same INTEGER, or for any other kind the value's octets as an OCTET STRING.
Exchange SnmpSession::exchange(int command, const std::vector<generators::Oid>& oids,
                               const SnmpValue* value) {
    Exchange result;
    netsnmp_pdu* pdu = snmp_pdu_create(command);
    for (const generators::Oid& o : oids) {
        const std::vector<oid> name(o.begin(), o.end());
        if (!value) {
            snmp_add_null_var(pdu, name.data(), name.size());
        } else if (value->kind == SnmpValue::Kind::Integer) {
            const long v = value->integer;
            snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_INTEGER, &v, sizeof v);
        } else {
            snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OCTET_STR, value->octets.data(),
                                  value->octets.size());
        }
    }
    netsnmp_pdu* response = nullptr;
    const int status = snmp_sess_synch_response(m_handle, pdu, &response);
    // If no response came, a timeout gets its own text; other failures use the session's error
    // code and the library's text.
    if (status != STAT_SUCCESS || !response) {
        int cliErr = 0, snmpErr = 0;
        char* text = nullptr;
        snmp_sess_error(m_handle, &cliErr, &snmpErr, &text);
        result.error =
            status == STAT_TIMEOUT ? errorText(SNMPERR_TIMEOUT, nullptr) : errorText(snmpErr, text);
        free(text);
        if (response)
            snmp_free_pdu(response);
        return result;
    }
    // A non-zero error status fails the whole exchange, yet the variables are still collected
    // below. errindex counts from 1, so it is added only when it names one of the requested OIDs.
    if (response->errstat != SNMP_ERR_NOERROR) {
        result.error = errorStatusText(response->errstat);
        if (response->errindex > 0 && static_cast<size_t>(response->errindex) <= oids.size())
            result.error += " (variable " + std::to_string(response->errindex) + ")";
    }
    for (const netsnmp_variable_list* vb = response->variables; vb; vb = vb->next_variable) {
        VarResult var;
        var.oid.assign(vb->name, vb->name + vb->name_length);
        // SNMPv2 exception values leave the variable without a value and say why, while the
        // request itself stays successful.
        if (vb->type == SNMP_NOSUCHOBJECT)
            var.error = "no such object";
        else if (vb->type == SNMP_NOSUCHINSTANCE)
            var.error = "no such instance";
        else if (vb->type == SNMP_ENDOFMIBVIEW)
            var.error = "end of MIB view";
        else
            var.value = valueOf(vb);
        result.vars.push_back(std::move(var));
    }
    snmp_free_pdu(response);
    return result;
}

Exchange SnmpSession::get(const std::vector<generators::Oid>& instances) {
    return exchange(SNMP_MSG_GET, instances, nullptr);
}

Exchange SnmpSession::getNext(const generators::Oid& o) {
    return exchange(SNMP_MSG_GETNEXT, {o}, nullptr);
}

Exchange SnmpSession::set(const generators::Oid& instance, const SnmpValue& value) {
    return exchange(SNMP_MSG_SET, {instance}, &value);
}

// Each step asks for the OID after the last one received. The walk ends without error at SNMPv1's
// noSuchName, at an exception value, or when an answer leaves the subtree (root .1.3.6.1.2.1.1 and
// answer .1.3.6.1.2.1.2.1.0). It also ends when an answer does not follow the previous OID, which
// stops an agent that would loop. The guard caps the walk at 100000 steps.
Exchange walk(SnmpSession& session, const generators::Oid& root) {
    Exchange all;
    generators::Oid next = root;
    for (int guard = 0; guard < 100000; ++guard) {
        Exchange step = session.getNext(next);
        if (!step.ok()) {
            if (step.error.rfind("no such name", 0) == 0) // SNMPv1's end of the MIB
                break;
            all.error = step.error;
            break;
        }
        if (step.vars.empty() || !step.vars[0].value)
            break;
        const generators::Oid& got = step.vars[0].oid;
        if (got.size() < root.size() || !std::equal(root.begin(), root.end(), got.begin()) || got <= next)
            break;
        next = got;
        all.vars.push_back(std::move(step.vars[0]));
    }
    return all;
}

} // namespace uc::online
