#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/status.hpp"
#include "online/project_access.hpp"

// A manager's session with one agent over net-snmp's single-session API (snmp_sess_*), so that each
// thread may hold its own. initSnmpClient() must run once, on the main thread, before any session.
namespace uc::online {

void initSnmpClient();

struct SessionSettings {
    std::string address;
    uint16_t port = 161;
    SnmpVersion version = SnmpVersion::V2c;
    std::string community;           // SNMPv1 and SNMPv2c
    std::optional<V3Credentials> v3; // SNMPv3
    int timeoutMs = 1000;
    int retries = 1;
};

struct SnmpValue {
    enum class Kind { Integer, Octets, Oid, TimeTicks, Other } kind = Kind::Other;
    long integer = 0; // Integer, TimeTicks
    std::string octets;
    std::string text; // as a person reads it: the number, "text" or 0x-hex bytes, the OID
};

// One variable of an answer: its value, or why there is none ("no such object", ...).
struct VarResult {
    generators::Oid oid;
    std::optional<SnmpValue> value;
    std::string error;
};

// The outcome of one exchange: the whole request failed (`error`: no answer, unknown user, wrong
// digest, decryption error, an error status of the answer...), or its variables.
struct Exchange {
    std::string error;
    std::vector<VarResult> vars;
    bool ok() const { return error.empty(); }
};

class SnmpSession {
public:
    static std::unique_ptr<SnmpSession> open(const SessionSettings& settings, std::string& error);
    ~SnmpSession();
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;

    // GET of several instances in one request.
    Exchange get(const std::vector<generators::Oid>& instances);
    // GETNEXT of one OID (a walk's step).
    Exchange getNext(const generators::Oid& oid);
    // SET of one instance.
    Exchange set(const generators::Oid& instance, const SnmpValue& value);

private:
    explicit SnmpSession(void* handle) : m_handle(handle) {}
    Exchange exchange(int command, const std::vector<generators::Oid>& oids, const SnmpValue* value);
    void* m_handle; // net-snmp's opaque session
};

// Formats octets for a person: "text" when printable (zeros at the end left out), else 0x-hex.
std::string octetsText(const std::string& bytes);

// Every instance under `root` by GETNEXT, in OID order; stops at the first error.
Exchange walk(SnmpSession& session, const generators::Oid& root);

} // namespace uc::online
