#pragma once

// Messages this edition adds to the string table, from entry 1104 upward. They are the one list
// of them: translators find the same list in the README. Each subsystem has its own block of
// entries so that the numbers stay stable.
namespace uc {

struct AddedText {
    int entry;
    const char* text;
};

inline constexpr AddedText Added_Texts[] = {
    // Start-up and settings: 1104-1109
    {1104, "The settings file could not be read. The default settings are used, and the file was kept as "
           "Travio.xml.bad: "},
    {1105, "The settings could not be saved: "},
    {1108, "The workspace folder could not be created: "},
    {1109, "Workspace: "},

    // Projects: 1110-1119

    // Communication settings: 1120-1129
    {1120, "The communication settings could not be saved: "},
    {1121, "The communication settings could not be read: "},
    {1122, ". The default values are shown; saving them keeps the unreadable file as ParGen.xml.bad."},

    // SNMP access table: 1130-1139
    {1130, "SNMP_Trap.xml holds more than 256 rows in a table. Only the first 256 rows of each table were "
           "loaded, and only these are saved."},
    {1131, "The editor opens with blank rows. When you save, the unreadable file is first kept as "
           "SNMP_Trap.xml.bad."},

    // Configuration image and Update Device: 1140-1149
    {1140, "The configuration image was written. Please note:"},
    {1141, "A text is longer than its field in the image and was cut at the field's end: "},
    {1142,
     "The hexadecimal privacy pass phrase is longer than 16 bytes; only its first 16 bytes were used: "},
    {1143, "A table has more than 256 enabled rows (their number in brackets); only the first 256 were "
           "compiled: "},
    {1144, "The configuration image was not written: "},

    // GSDML and MIB generators: 1150-1159
    {1150, "The MIB module was not written: read table, row "},
    {1151, "The MIB module was not written: write table, row "},
    {1152, ": the description is not a valid MIB name (a lowercase letter first, then only letters and "
           "digits, at most 64 characters)"},
    {1153, ": the description repeats that of another enabled row"},
    {1154, ": the description is a name the MIB module already uses"},
    {1155, "The user part of the file name must not hold a path separator (/ or \\) or a control character"},
    {1156, "The GSDML file was not written: "},
    {1157, "The MIB module was not written: "},

    // Device update: 1160-1169
    {1160, "The update job could not be written: "},
    {1161, "Waiting for the update tool to finish..."},
    {1162, "Checking the connection..."},

    // Options and update check: 1170-1179
};

} // namespace uc
