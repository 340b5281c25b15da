#pragma once

#include <string>
#include <vector>

#include "online/project_access.hpp"
#include "online/snmp_client.hpp"

// What the monitor (and uc51820-cli snmp) does with a project's objects, on net-snmp's
// single-session API: one poll of several objects, a SET checked by the record codec first, the
// connection test. Blocking; the monitor runs them on its worker thread.
namespace uc::online {

struct PolledValue {
    std::string value; // as a person reads it; empty with an error
    std::string error; // no answer (timeout), no such object, no such name, authorization error, ...
};

// GETs of up to 32 variables a request (SNMPv1: one, whose answer would fail whole for one missing
// variable), one session a community (SNMPv3: the user's); results in the order of `objects`.
std::vector<PolledValue> pollObjects(const ProjectAccess& access, const SessionSettings& base,
                                     const std::vector<const ProjectObject*>& objects);

// The value checked against the object's type and size (record codec), then SET with the object's
// community; the value the agent answered, or why not.
PolledValue setObject(const ProjectAccess& access, const SessionSettings& base, const ProjectObject& object,
                      const std::string& text);

struct TestLine {
    std::string label; // "SNMPv2c community public", "SNMPv3 user operator (authPriv)"
    std::string error; // empty: works
};
// A GET of sysUpTime with every enabled version and community, and with the SNMPv3 user.
std::vector<TestLine> testAccess(const ProjectAccess& access, const SessionSettings& base);

} // namespace uc::online
