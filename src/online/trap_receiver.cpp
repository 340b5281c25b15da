/*
 * Receives SNMP notifications on one UDP port through a net-snmp session whose callback queues
 * each message as a TrapEvent. open first binds a plain socket to the address only to learn why
 * the port might fail, then opens net-snmp's server transport and attaches a session whose
 * callback points at the shared Impl. receive waits on the socket, lets net-snmp read and dispatch
 * to onMessage, and hands over the queued events, leaving the queue empty.
 */
#include "online/trap_receiver.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

// net-snmp wants its configuration header first.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

namespace uc::online {

// State shared by the receiver and the callback: the session handle and the events queued since
// the last receive.
struct TrapReceiver::Impl {
    void* session = nullptr;
    std::vector<TrapEvent> arrived;
};

namespace {

const generators::Oid Snmp_Trap_Oid = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const generators::Oid Sys_Up_Time = {1, 3, 6, 1, 2, 1, 1, 3, 0};

// Turns a received SNMPv1 trap, SNMPv2c trap or inform into a TrapEvent added to the Impl passed
// as magic; other operations and PDU types are ignored. For an SNMPv1 trap the trap OID is the
// enterprise, then 0, then the specific type: enterprise E with specific type 5 gives E.0.5. For
// SNMPv2 the snmpTrapOID variable sets it. Only INTEGER and OCTET STRING values are decoded;
// others keep a "(type N)" text.
int onMessage(int op, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic) {
    if (op != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE || !pdu)
        return 1;
    if (pdu->command != SNMP_MSG_TRAP2 && pdu->command != SNMP_MSG_INFORM && pdu->command != SNMP_MSG_TRAP)
        return 1;
    auto* impl = static_cast<TrapReceiver::Impl*>(magic);
    TrapEvent event;
    if (pdu->transport_data && pdu->transport_data_length >= static_cast<int>(sizeof(sockaddr_in))) {
        // net-snmp's UDP transport data starts with the remote address
        const auto* from = static_cast<const sockaddr_in*>(pdu->transport_data);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from->sin_addr, text, sizeof text);
        event.from = text;
    }
    if (pdu->community)
        event.community.assign(reinterpret_cast<const char*>(pdu->community), pdu->community_len);
    if (pdu->command == SNMP_MSG_TRAP) {
        event.trapOid.assign(pdu->enterprise, pdu->enterprise + pdu->enterprise_length);
        event.trapOid.push_back(0);
        event.trapOid.push_back(static_cast<uint32_t>(pdu->specific_type));
    }
    for (const netsnmp_variable_list* vb = pdu->variables; vb; vb = vb->next_variable) {
        const generators::Oid name(vb->name, vb->name + vb->name_length);
        if (name == Sys_Up_Time)
            continue;
        if (name == Snmp_Trap_Oid && vb->type == ASN_OBJECT_ID) {
            event.trapOid.assign(vb->val.objid, vb->val.objid + vb->val_len / sizeof(oid));
            continue;
        }
        VarResult var;
        var.oid = name;
        SnmpValue value;
        if (vb->type == ASN_INTEGER) {
            value.kind = SnmpValue::Kind::Integer;
            value.integer = *vb->val.integer;
            value.text = std::to_string(value.integer);
        } else if (vb->type == ASN_OCTET_STR) {
            value.kind = SnmpValue::Kind::Octets;
            value.octets.assign(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
            value.text = octetsText(value.octets);
        } else {
            value.text = "(type " + std::to_string(vb->type) + ")";
        }
        var.value = std::move(value);
        event.vars.push_back(std::move(var));
    }
    impl->arrived.push_back(std::move(event));
    return 1;
}

} // namespace

TrapReceiver::TrapReceiver(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

TrapReceiver::~TrapReceiver() {
    if (m_impl && m_impl->session)
        snmp_sess_close(m_impl->session);
}

std::unique_ptr<TrapReceiver> TrapReceiver::open(const std::string& address, uint16_t port,
                                                 std::string& error) {
    initSnmpClient();
    // Bind once ourselves for a clear reason; net-snmp binds right after.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) {
        ::close(probe);
        error = "\"" + address + "\" is not an IPv4 address";
        return nullptr;
    }
    // errno is saved before close can change it. The probe is closed before net-snmp opens the
    // port, because net-snmp would otherwise find the port in use.
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int why = errno;
        ::close(probe);
        error = "The trap port " + std::to_string(port) + " cannot be opened: " + std::strerror(why);
        if (why == EACCES)
            error += " (needs root or CAP_NET_BIND_SERVICE: choose a port above 1023)";
        else if (why == EADDRINUSE)
            error += " (another receiver, e.g. snmptrapd, uses it: choose another port)";
        return nullptr;
    }
    ::close(probe);
    const std::string endpoint = "udp:" + address + ":" + std::to_string(port);
    netsnmp_transport* transport = netsnmp_transport_open_server("uc51820", endpoint.c_str());
    if (!transport) {
        error = "The trap port " + std::to_string(port) + " cannot be opened";
        return nullptr;
    }
    // callback_magic holds the Impl's address, which stays the same when the unique_ptr is moved
    // into the receiver, so onMessage adds to this receiver's queue.
    auto impl = std::make_unique<Impl>();
    netsnmp_session session;
    snmp_sess_init(&session);
    session.callback = onMessage;
    session.callback_magic = impl.get();
    session.isAuthoritative = SNMP_SESS_UNKNOWNAUTH;
    impl->session = snmp_sess_add(&session, transport, nullptr, nullptr);
    if (!impl->session) {
        error = "The trap port " + std::to_string(port) + " cannot be opened";
        return nullptr;
    }
    return std::unique_ptr<TrapReceiver>(new TrapReceiver(std::move(impl)));
}

// Both timevals come from timeoutMs, so 1500 ms waits 1 s and 500000 µs. Here
// snmp_sess_select_info only supplies the session's descriptors, and select waits the full time.
// The events are handed over by a swap, so no event is returned twice.
std::vector<TrapEvent> TrapReceiver::receive(int timeoutMs) {
    int numFds = 0, block = 0;
    fd_set fds;
    FD_ZERO(&fds);
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    snmp_sess_select_info(m_impl->session, &numFds, &fds, &timeout, &block);
    timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int ready = ::select(numFds, &fds, nullptr, nullptr, &wait);
    if (ready > 0)
        snmp_sess_read(m_impl->session, &fds);
    std::vector<TrapEvent> events;
    events.swap(m_impl->arrived);
    return events;
}

} // namespace uc::online
