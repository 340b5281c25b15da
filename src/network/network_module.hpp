#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/monitor_ops.hpp"
#include "online/snmp_client.hpp"
#include "online/trap_receiver.hpp"

// What the configurator's windows use of net-snmp and of Qt's network client. Both live in a module,
// libuc51820_network.so, that the configurator loads the first time a window needs it: the program
// then starts without mapping and relocating those libraries and the ones they pull in (OpenSSL,
// Kerberos, libproxy). The command line and the simulator link the same code directly.
//
// The module and the program are built together; the entry's name carries the interface's version,
// so a module of another build is refused when it is loaded instead of being called wrongly.
namespace uc::network {

inline constexpr const char* Module_File_Name = "libuc51820_network.so";
// Its folder, seen from the programs' folder: a folder of its own below the update tool's (a shared
// object directly in <prefix>/lib/uc51820 would make the package run ldconfig for nothing).
inline constexpr const char* Module_Folder_From_Bin = "../lib/uc51820/modules";
inline constexpr const char* Module_Entry_Name = "uc51820_network_module_v1";

// One HTTP GET in flight. Its progress arrives through the Qt event loop of the thread that started
// it, so the caller keeps that loop turning while it waits.
class HttpGet {
public:
    virtual ~HttpGet() = default;
    virtual bool sent() const = 0;     // the request has left
    virtual bool finished() const = 0; // the answer is complete or the request failed
    // The body passed the cap: the request was aborted.
    virtual bool overLimit() const = 0;
    // Once finished: the body of a successful answer within the cap; nothing otherwise.
    virtual std::optional<QByteArray> body() = 0;
};

// A trap receiver bound to its port until it is destroyed.
class TrapListener {
public:
    virtual ~TrapListener() = default;
    // The traps that arrived within `timeoutMs`.
    virtual std::vector<online::TrapEvent> receive(int timeoutMs) = 0;
};

// Qt's network client; its requests, and their answers, end with it. Used on the GUI thread.
class Http {
public:
    virtual ~Http() = default;
    // A GET of `url` without cookies or cache, sending `userAgent`; a body over `maxBody` bytes
    // aborts it.
    virtual std::unique_ptr<HttpGet> get(const QString& url, const QString& userAgent, qint64 maxBody) = 0;
};

class Module {
public:
    virtual ~Module() = default;

    virtual std::unique_ptr<Http> openHttp() = 0;

    // net-snmp's client: set up once on the calling thread before the first session, then the
    // monitor's operations (safe on a worker thread) and the trap receiver.
    virtual void initSnmpClient() = 0;
    virtual std::vector<online::PolledValue>
    pollObjects(const online::ProjectAccess& access, const online::SessionSettings& base,
                const std::vector<const online::ProjectObject*>& objects) = 0;
    virtual online::PolledValue setObject(const online::ProjectAccess& access,
                                          const online::SessionSettings& base,
                                          const online::ProjectObject& object, const std::string& text) = 0;
    virtual std::vector<online::TestLine> testAccess(const online::ProjectAccess& access,
                                                     const online::SessionSettings& base) = 0;
    // Nothing, and the reason in `error`, when the port cannot be bound.
    virtual std::unique_ptr<TrapListener> openTrapListener(const std::string& address, uint16_t port,
                                                           std::string& error) = 0;
};

} // namespace uc::network

// The module's one exported symbol: its single instance, alive until the process ends.
extern "C" uc::network::Module* uc51820_network_module_v1();
