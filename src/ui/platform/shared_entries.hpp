#pragma once

// String-table entries that more than one window shows. An entry only one window shows stays in
// that window's own file.
namespace uc::ui {

// New project's buttons; Create project from device asks for its name with the same two.
inline constexpr int Entry_New_Project_OK = 41;
inline constexpr int Entry_New_Project_Cancel = 42;
// The update window's Cancel; the progress of a read from the converter offers it too.
inline constexpr int Entry_Update_Cancel = 74;
// The update window's button, and the title of the progress it opens.
inline constexpr int Entry_Read_Device = 1325;
// The comparison window's button, and the title of the dialog it opens.
inline constexpr int Entry_Create_Project_From_Device = 1335;
// Closing Set Communication or Set SNMP Access with changes asks this first.
inline constexpr int Entry_Discard_Question = 187;

} // namespace uc::ui
