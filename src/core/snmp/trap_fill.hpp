#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/snmp/trap_table.hpp"

// Filling a block of rows from its first row, as spreadsheets fill down and fill a series.
namespace uc::snmp {

// Rows first+1..last (from 0) take the given cells of row `first`.
void fillTrapDown(TrapTable& table, int first, int last, const std::vector<size_t>& cells);

// "temp1" and 2 give "temp3"; a text ending in a number counts on from it, keeping its width
// ("t09" and 1 give "t10", "t007" and 1 "t008"); any other text stays as it is.
std::string countOn(std::string_view text, int step);

// Rows first+1..last continue row `first` in the given cells: a description ending in a number
// counts up; Position and Bit (either named fills both) continue where the row above ends (an
// Int row takes NumBits bits, a String row NumBits bytes; a String row starts on a whole byte);
// every other cell is copied. A position beyond the data area (positionCount bytes) is left empty.
void fillTrapSeries(TrapTable& table, int first, int last, const std::vector<size_t>& cells,
                    int positionCount);

} // namespace uc::snmp
