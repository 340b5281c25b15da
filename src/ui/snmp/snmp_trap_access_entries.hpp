#pragma once

// String-table entries of Set SNMP Access that both its window file and its bulk-editing file
// show: the bulk commands, as buttons and as actions (and as the names of their undo steps).
// An entry only one of the two files shows stays in that file.
namespace uc::ui {

inline constexpr int Entry_Undo = 1470;
inline constexpr int Entry_Redo = 1471;
inline constexpr int Entry_Fill_Down = 1474;
inline constexpr int Entry_Fill_Series = 1475;
inline constexpr int Entry_Find = 1476;
inline constexpr int Entry_Import = 1477;
inline constexpr int Entry_Export = 1478;

} // namespace uc::ui
