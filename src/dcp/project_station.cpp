/*
 * Reads a project's ParGen document into the station name and IPv4 settings given to a PROFINET
 * device, and checks a station name before it is sent.
 */
#include "dcp/project_station.hpp"

#include "core/app/workspace_paths.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/platform/number.hpp"
#include "core/platform/text.hpp"
#include "core/preflight/station_name.hpp"

namespace uc::dcp {

StationRead readProjectStation(const std::filesystem::path& dir) {
    const auto file = dir / app::ParGen_Document_Name;
    const comm::ParGenLoad load = comm::loadParGen(file);
    if (load.error)
        return {std::nullopt, *load.error};
    if (!load.doc.exists)
        return {std::nullopt, file.string() + ": no such file"};
    ProjectStation s;
    s.name = load.doc.get("PROFINET_NAME_STA").value_or("");
    std::string error;
    const auto octets = [&](const char* prefix, Ipv4& into) {
        for (int i = 0; i < 4; ++i) {
            const std::string key = prefix + std::to_string(i + 1);
            // Missing or non-numeric fields become -1 and are refused like 300 would be;
            // PROFINET_IP3 = "300" yields an error naming PROFINET_IP3.
            const int32_t v = platform::strToIntDef(load.doc.get(key).value_or(""), -1);
            if (v < 0 || v > 255) {
                error = "The project's " + key + " is not an octet 0 to 255.";
                return false;
            }
            into[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
        }
        return true;
    };
    // Short-circuiting stops at the first bad group, so error names the first failing key. The
    // gateway is read only when it is enabled; otherwise it stays 0.0.0.0.
    if (!octets("PROFINET_IP", s.ip) || !octets("PROFINET_SM", s.mask))
        return {std::nullopt, error};
    if (platform::isFlagSet(load.doc.get("PROFINET_EN_GAT").value_or("")) &&
        !octets("PROFINET_GAT", s.gateway))
        return {std::nullopt, error};
    return {s, {}};
}

std::string stationNameRefusal(std::string_view name) {
    // A name passes only with no faults and at most Station_Name_Device_Max characters; otherwise
    // the refusal carries a suggested name.
    if (preflight::stationNameFaults(name).empty() && name.size() <= preflight::Station_Name_Device_Max)
        return {};
    return "\"" + std::string(name) + "\" is not a valid PROFINET station name of at most " +
           std::to_string(preflight::Station_Name_Device_Max) + " characters; suggested: \"" +
           preflight::suggestStationName(name) + "\".";
}

} // namespace uc::dcp
