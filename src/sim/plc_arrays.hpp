#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/record_value.hpp"
#include "core/platform/status.hpp"
#include "sim/agent_config.hpp"

// The converter's two data arrays and the IO controller's side of them, played for rehearsals:
// echo (the write array copied into the read array), animation (every read record's bits change)
// and a PLC file the user edits. Values go in and out through the record codec only.
namespace uc::sim {

using DataArray = std::array<uint8_t, image::Record_Array_Bytes>;

struct DataArrays {
    DataArray read{};  // what the IO controller sends: the read records' values
    DataArray write{}; // what SNMP managers set: the write records' values
};

// One animation step: an integer record counts up by one (wrapping within its bits), a string
// record alternates between bytes 0x55 and 0xAA.
void animateReadRecords(DataArray& read, const AgentSetup& setup, uint64_t step);

// A PLC file: one `NAME = VALUE` a line (a read record's object name, e.g. "temperature = 42" or
// "label = 0x414243"); blank lines and lines starting with # are skipped. Values are typed as the
// record codec reads them. Every line is checked before anything changes; the first bad line is
// the error, with its number.
platform::Status applyPlcFile(std::string_view text, const AgentSetup& setup, DataArray& read);

} // namespace uc::sim
