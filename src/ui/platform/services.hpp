#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/device/ping_run.hpp"

class QWidget;

// Seams to the world outside the windows. Each window gets them through its constructor, so tests
// script the answers (message boxes, file dialogs) and control time.
namespace uc::ui {

// Every message box, Yes/No question and file-save dialog goes through here.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    // True for Yes.
    virtual bool question(QWidget* parent, const QString& text) = 0;

    struct SaveRequest {
        QString caption;
        QString folder;        // initial folder
        QString proposedName;  // proposed file name
        QString filter;        // Qt filter text, e.g. "Management Information Base (*.mib)"
        QString defaultSuffix; // without the dot; empty for none
    };
    // The chosen full path, or nothing when the user cancels. The dialog itself never asks
    // before overwriting: callers ask their own question.
    virtual std::optional<QString> saveFileName(QWidget* parent, const SaveRequest& request) = 0;
    // The chosen existing file, or nothing when the user cancels (proposedName and defaultSuffix
    // are not used).
    virtual std::optional<QString> openFileName(QWidget* /*parent*/, const SaveRequest& /*request*/) {
        return std::nullopt;
    }
};

class Browser {
public:
    virtual ~Browser() = default;
    // Fire and forget.
    virtual void open(const QString& url) = 0;
};

// Starts a program and tells whether it still runs; used by Start_Program.
class Launcher {
public:
    virtual ~Launcher() = default;
    struct Handle {
        virtual ~Handle() = default;
        virtual bool finished() = 0;
        // Once finished: the program's exit code, or nothing when it crashed.
        virtual std::optional<int> exitCode() = 0;
    };
    // Nothing when the program cannot be started. It starts in `workingFolder`, or in its own
    // folder when that is empty.
    virtual std::unique_ptr<Handle> start(const QString& program, const QString& arguments, bool hidden,
                                          const QString& workingFolder) = 0;
};

// Blocking HTTP GET; the body, or nothing on any failure.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::optional<QByteArray> get(const QString& url) = 0;
};

// One ICMP echo attempt per call; the ping run of the Ethernet update window uses it.
class IcmpEcho {
public:
    virtual ~IcmpEcho() = default;
    // Sends one echo request to `to` and waits up to 400 ms for its reply; `pump` runs between the
    // short waits so the windows keep painting.
    virtual device::EchoReply echo(const platform::Ipv4Octets& to, const std::function<void()>& pump) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::milliseconds now() = 0; // monotonic tick
    virtual void sleep(std::chrono::milliseconds d) = 0;
};

} // namespace uc::ui
