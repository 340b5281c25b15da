#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/preflight/rules.hpp"

// The PROFINET station name (NameOfStation) as a controller accepts it: labels separated by ".",
// each of 1 to 63 characters "a"-"z", "0"-"9" and "-", neither starting nor ending with "-",
// holding "--" only when the label starts with "xn--"; at most 240 characters; not of the form
// n.n.n.n (each n of 1 to 3 digits); the first label neither "port-nnn" nor "port-nnn-nnnnn".
// This converter's image holds at most 16 characters of it.
namespace uc::preflight {

inline constexpr size_t Station_Name_Max = 240;
inline constexpr size_t Station_Label_Max = 63;
inline constexpr size_t Station_Name_Device_Max = 16; // the image's field

// The rules the name breaks, in the order of RuleId: NameEmpty alone for the empty name, nothing
// for a valid one.
std::vector<RuleId> stationNameFaults(std::string_view name);

// A name that breaks none of the rules and keeps as much of `name` as it can: letters in lower
// case, every other character that is not allowed (blank, "_", ...) as "-", no empty labels, no
// "-" at a label's ends, at most 16 characters. "My_Station 1" gives "my-station-1".
std::string suggestStationName(std::string_view name);

} // namespace uc::preflight
