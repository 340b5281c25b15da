#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/select.h>
#include <vector>

#include "core/platform/status.hpp"
#include "sim/agent_config.hpp"
#include "sim/plc_arrays.hpp"

// The simulated converter's SNMP agent, built on net-snmp's agent library in the simulator's own
// process: one scalar handler per object of the configuration image, net-snmp's VACM and USM for
// communities and the SNMPv3 user, SNMPv2c traps to each record's trap address. Runs in the
// simulator's select loop; net-snmp is used from that one thread only.
namespace uc::sim {

struct Served;

class SnmpAgent {
public:
    struct Options {
        std::string address = "127.0.0.1";
        uint16_t port = 161;
        uint16_t trapPort = 162;
        // net-snmp's persistent state (engine id, boots) lives here, one folder per simulator.
        std::filesystem::path stateDir;
        bool plcEcho = false;
    };

    SnmpAgent(Options options, DataArrays& arrays, std::function<void(const std::string&)> log);
    ~SnmpAgent();
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    // Starts net-snmp and binds the SNMP port; the error names --snmp-port when it cannot.
    platform::Status open();
    // Serves the image (replacing what was served); its notes are logged.
    void serve(const image::ConfigImage& image);
    // The application stopped: nothing is served, requests go unanswered.
    void stopServing();
    bool serving() const { return m_setup != nullptr; }
    const AgentSetup* setup() const { return m_setup.get(); }

    // The select loop: add net-snmp's sockets and shorten the timeout to its next alarm; then let it
    // read what arrived and run its alarms.
    void addFds(int& maxFd, fd_set& fds, timeval& timeout);
    void process(fd_set& fds, int ready);
    // Traps for changed read records and for the "on timer" records that are due; echo.
    void tick();

    // Called by the handlers.
    void onSetCommitted();

private:
    void unregisterAll();
    void clearAccess();
    void sendTrap(const ServedObject& served);

    Options m_options;
    DataArrays& m_arrays;
    std::function<void(const std::string&)> m_log;
    bool m_open = false;
    std::unique_ptr<image::ConfigImage> m_image;
    std::unique_ptr<AgentSetup> m_setup;
    std::vector<std::unique_ptr<Served>> m_served;
    std::vector<void*> m_registrations;          // netsnmp_handler_registration*
    std::map<std::string, void*> m_trapSessions; // "address:port community" -> netsnmp_session*
    std::set<std::string> m_trapFailures;
    std::vector<std::string> m_lastValues; // per read record, to see changes
    std::vector<std::chrono::steady_clock::time_point> m_nextTimer;
};

} // namespace uc::sim
