#pragma once

#include <chrono>
#include <string>

#include "core/platform/ipv4.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

struct DeviceRead {
    bool ok = false;
    bool cancelled = false;
    std::string bytes;   // the 26624 bytes when ok
    std::string message; // what was done, or why it failed
    bool leftInBootLoader = false;
};

struct DeviceReadSettings {
    uint16_t port = 2008;                        // the boot loader's
    std::chrono::milliseconds replyTimeout{250}; // the update tool's defaults
    int attempts = 8;
};

// Reads the configuration bank from the converter on a worker thread while a progress dialog
// (child of `parent`, object name "DeviceReadProgress") shows the bytes read and offers Cancel.
// The windows keep painting meanwhile; the converter's application is restarted afterwards.
DeviceRead readDeviceConfiguration(QWidget* parent, AppContext& ctx, const platform::Ipv4Octets& address,
                                   const DeviceReadSettings& settings);

} // namespace uc::ui
