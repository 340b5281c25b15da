#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/platform/ipv4.hpp"

// The update job as the update tool reads it: every value checked and converted.
namespace uc::boot {

struct PlanOperation {
    bool protectionEnabled = false;
    bool goToBootBefore = false;
    bool goToAppBefore = false;
    platform::Ipv4Octets address{};
    uint16_t port = 0;
    uint16_t portSec = 0;
    bool eraseMemory = false;
    std::filesystem::path file;
    std::vector<uint8_t> data; // the file's bytes
    uint32_t start = 0;
    uint8_t memoryType = 0;
    uint8_t bankType = 0;
    bool readBack = false;
    bool writeCss = false;
    uint32_t cssAddress = 0;
    uint8_t cssCommand = 0;
    bool writeWid = false;
    uint32_t widAddress = 0;
    uint8_t widCommand = 0;
    std::vector<uint8_t> widData;
    bool goToAppAfter = false;
};

struct UpdatePlan {
    std::string title;
    platform::Ipv4Octets address{};
    uint16_t applicationPort = 0;
    uint16_t bootPort = 0;
    uint16_t bootPortSec = 0;
    uint32_t protectionAddress = 0;
    std::vector<uint8_t> protections;
    std::vector<PlanOperation> operations;
};

// Reads and checks the job: version, addresses (four decimal octets), ports, numbers, files
// present and fitting their bank. The error names the element at fault.
std::variant<UpdatePlan, std::string> readUpdatePlan(const std::filesystem::path& jobFile);

} // namespace uc::boot
