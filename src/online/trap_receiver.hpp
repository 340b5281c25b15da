#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/platform/status.hpp"
#include "online/snmp_client.hpp"

// A notification receiver on net-snmp's single-session API: SNMPv1 traps, SNMPv2c traps and informs
// on one UDP port, of any community. Used from one thread.
namespace uc::online {

struct TrapEvent {
    std::string from;      // the sender's address
    std::string community; // SNMPv1/v2c
    generators::Oid trapOid;
    std::vector<VarResult> vars; // the variables after sysUpTime and snmpTrapOID
};

class TrapReceiver {
public:
    // Opens the port; the error says why it cannot be opened (a port below 1024 needs root or
    // CAP_NET_BIND_SERVICE: choose a port above 1023; a port in use).
    static std::unique_ptr<TrapReceiver> open(const std::string& address, uint16_t port, std::string& error);
    ~TrapReceiver();
    TrapReceiver(const TrapReceiver&) = delete;
    TrapReceiver& operator=(const TrapReceiver&) = delete;

    // Waits up to `timeoutMs` for notifications; those that arrived.
    std::vector<TrapEvent> receive(int timeoutMs);

    struct Impl;

private:
    explicit TrapReceiver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace uc::online
