#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dcp/dcp_frame.hpp"

// What a project tells a PROFINET device: its station name and IPv4 settings from ParGen.xml.
namespace uc::dcp {

struct ProjectStation {
    std::string name;
    Ipv4 ip{}, mask{}, gateway{}; // gateway 0.0.0.0 when the project uses none
};

struct StationRead {
    std::optional<ProjectStation> station;
    std::string error; // names the file or the field, when station is empty
};
// Every address field must be there and an octet: a device is never given a made-up address.
StationRead readProjectStation(const std::filesystem::path& projectDir);

// Why `name` is not sent to the converter (the station-name rule, its 16 characters), with a
// suggested name; empty when it may be sent.
std::string stationNameRefusal(std::string_view name);

} // namespace uc::dcp
