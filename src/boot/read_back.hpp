#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boot/boot_client.hpp"

// Reading the configuration bank back from a converter through its boot loader.
namespace uc::boot {

inline constexpr uint32_t Config_Image_Size = 26624;

struct ReadBack {
    bool ok = false;               // bytes hold the whole configuration bank as read
    std::vector<uint8_t> bytes;    // 26624 bytes when ok
    std::string message;           // what failed, or what was done
    bool leftInBootLoader = false; // the application could not be restarted
};

// Reads the 26624 bytes at the configuration address. `device` is the boot loader's address and
// port; the application answers on Default_Application_Port and the boot loader also on
// Default_Boot_Port_Sec. Reaching the boot loader stops the converter's application; it is
// restarted afterwards (also after a failed read) unless `restartApplication` is false. Nothing is
// written. `cancelled` is asked between requests.
ReadBack readConfigurationBank(Transport& transport, const Endpoint& device,
                               const SequencerSettings& settings, bool restartApplication = true,
                               const std::function<void(const Progress&)>& progress = {},
                               const std::function<bool()>& cancelled = {});

} // namespace uc::boot
