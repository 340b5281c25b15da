/*
 * A single array maps entry numbers to English message texts, grouped in numbered blocks per
 * subsystem, with unused numbers between the blocks. Many texts are fragments. Those that end in
 * ": " or a blank expect a detail appended after them, such as an error, a path or a value. Those
 * that begin with ": ", ". " or blanks continue a text put in front of them. The caller therefore
 * assembles the final message from pieces.
 */
#pragma once

// Messages this edition adds to the string table, from entry 1104 upward. They are the one list
// of them: translators find the same list in the README. Each subsystem has its own block of
// entries so that the numbers stay stable.
namespace uc::i18n {

// One message: entry is the number that the Entry_ constants of the generators name, for instance
// Entry_Mib_Refused_Read with 1150 and Entry_Gsdml_Not_Written with 1156, and text is its English
// wording.
struct AddedText {
    // The numbers here start at 1104. Entry_Gsdml_Overwrite (196) and Entry_Mib_Overwrite (1103)
    // lie below that range, so their texts are not in this array.
    int entry;
    // Points to a string literal, so the text has static storage, the pointer owns nothing and the
    // array can be constexpr. Several texts are split around a value: 1353 stands before an exit
    // code and 1354 after it, and 1358 stands before a byte count and 1359 after it. Entry 1365
    // carries the placeholders %1, %2 and %3.
    const char* text;
};

// Entry numbers ascend through the array and none repeats, while texts do repeat: "Close" stands
// under 1252, 1336, 1366, 1421 and 1514. The blocks 1110-1119 and 1170-1179 hold no entry. Texts
// 1152 to 1154 and 1158 begin with ": " because mibRefusalText appends them right after the row
// number that it puts behind 1150 or 1151. For example, 1151, row 7 and 1152 read "The MIB module
// was not written: write table, row 7: the description is not a valid MIB name (...)".
inline constexpr AddedText Added_Texts[] = {
    // Start-up and settings: 1104-1109
    {1104, "The settings file could not be read. The default settings are used; before they are saved, the "
           "file is kept as Travio.xml.bad: "},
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
    {1132,
     "!! [SNMP Read] Community Name is empty, but rows below it hold data that would not be saved (the "
     "table ends at the first row without a Community Name). Fill in the Community Name or delete the row"},
    {1133,
     "!! [SNMP Write] Community Name is empty, but rows below it hold data that would not be saved (the "
     "table ends at the first row without a Community Name). Fill in the Community Name or delete the row"},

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
    {1158, ": the description is a reserved word of the MIB language"},

    // Device update: 1160-1169
    {1160, "The update job could not be written: "},
    {1161, "Waiting for the update tool to finish..."},
    {1162, "Checking the connection..."},

    // Options and update check: 1170-1179

    // Pre-flight check and data-area map: 1200-1259
    {1200, "The station name is empty: the IO controller must assign one, and the GSDML file carries "
           "\"SERIAL\"."},
    {1201, "The station name may hold only the letters a to z, the digits 0 to 9, \"-\" and \".\"."},
    {1202, "Each label of the station name (the text between dots) must have 1 to 63 characters."},
    {1203, "A label of the station name must not start or end with \"-\"."},
    {1204, "A label of the station name must not hold \"--\" unless it starts with \"xn--\"."},
    {1205, "The station name must have at most 240 characters."},
    {1206, "The station name must not have the form of an IP address (n.n.n.n)."},
    {1207, "The first label of the station name must not be \"port-nnn\" or \"port-nnn-nnnnn\" (n a digit)."},
    {1208, "The station name has more than 16 characters: the image cuts it, and the converter would not "
           "answer to the name in the GSDML file."},
    {1209, " A valid form: "},
    {1210, "The subnet mask is not a run of ones followed by zeros: "},
    {1211, "An address of the block 0.x.x.x cannot be a device's address: "},
    {1212, "A loopback address (127.x.x.x) cannot be a device's address: "},
    {1213, "A multicast address (224.x.x.x to 239.x.x.x) cannot be a device's address: "},
    {1214, "A reserved or broadcast address (240.x.x.x and above) cannot be a device's address: "},
    {1215, "The address is the network address of its subnet (host part all zeros): "},
    {1216, "The address is the broadcast address of its subnet (host part all ones): "},
    {1217, "The gateway is outside the subnet of the address and the subnet mask: "},
    {1218, "The gateway is the side's own address: "},
    {1220, "No SNMP version is enabled: the agent would answer no request."},
    {1221, "SNMPv3 is enabled but the user name is empty."},
    {1222, "The authentication pass phrase has fewer than 8 characters: net-snmp refuses it (RFC 3414)."},
    {1223, "The privacy pass phrase has fewer than 8 characters: net-snmp refuses it (RFC 3414)."},
    {1224, "The community name is a well-known default that anyone can guess: "},
    {1225, "MD5 authentication is weak; SHA is the better choice."},
    {1226, "DES privacy is weak; AES is the better choice."},
    {1227, "SNMPv3 runs at \"NoAuth NoPriv\": requests are neither authenticated nor encrypted."},
    {1228, "ParGen.xml is missing: the image would carry no addresses, no station name and no SNMP version. "
           "Save the communication settings first."},
    {1230, "Another write row writes the same bits (the other row: the shared bits): "},
    {1231, "Another read row reads the same bits (the other row: the shared bits): "},
    {1232, "The row's bits lie beyond the 1024-byte data array: "},
    {1233, "The row's bits lie beyond the PROFINET area of its table (read table: the IO controller's output "
           "data, PROFINET_NB_OUT bytes; write table: its input data, PROFINET_NB_IN bytes): "},
    {1234, "The integer row is wider than 32 bits, which an SNMP INTEGER cannot carry; its bits: "},
    {1235,
     "The row sends traps (On Change or On Timer) to an address no trap can reach (not a valid address, "
     "0.x.x.x, loopback, multicast, broadcast or the agent's own address): "},
    {1236, "The trap destination is outside the SNMP side's subnet and no SNMP gateway is used: "},
    {1237, "The description is an SMI keyword, which breaks the MIB module: "},
    {1238, "The pre-flight check found errors that would go into the converter:"},
    {1239, "Write the image anyway?"},
    {1240, "Check project"},
    {1241, "Severity"},
    {1242, "Rule"},
    {1243, "Where"},
    {1244, "Finding"},
    {1245, "error"},
    {1246, "warning"},
    {1247, "No findings: the project passes the pre-flight check."},
    {1248, "Errors: "},
    {1249, "   Warnings: "},
    {1250, "Double-click a line (or press Enter) to open the window concerned."},
    {1251, "Check again"},
    {1252, "Close"},
    {1253, "Data-area map"},
    {1254, "Each row's bits in a colour of its own; hatched red: bits two rows share; grey: beyond the "
           "PROFINET area. Hover a bit for its rows, click it to select the row in the editor."},
    {1255, "Read: what the IO controller sends (PROFINET_NB_OUT bytes)"},
    {1256, "Write: what the IO controller receives (PROFINET_NB_IN bytes)"},

    // Read-back and compare: 1325-1349
    {1325, "Read from device"},
    {1326, "Reading the configuration from the converter..."},
    {1327, "The configuration could not be read: "},
    {1328, "Converter and project compared"},
    {1329, "No differences: the converter holds this project's configuration."},
    {1330, "Differences between the converter and the project: "},
    {1331, "Field"},
    {1332, "Converter"},
    {1333, "Project"},
    {1334, "Save image as..."},
    {1335, "Create project from device..."},
    {1336, "Close"},
    {1337, "Checksum of the converter's image: "},
    {1338, "Checksum of the project's image: "},
    {1339, "correct"},
    {1340, "WRONG"},
    {1341, "The project cannot be compiled, so nothing is compared: "},
    {1342, "Configuration image (*.bin)"},
    {1343, "The file already exists. Replace it?"},
    {1344, "The image could not be saved: "},
    {1345, "Name of the new project:"},
    {1346, "The project was created (open it with Open Configuration): "},
    {1347, "Filled in or left out, as the image does not carry it:"},
    {1348, "The project could not be created: "},
    {1349, "The converter is left in its boot loader: restart it, or run the update again."},
    // Windows: feedback, update result, message-box titles, the language's code: 1350-1399
    {1350, "The PROFINET XML file was written: "},
    {1351, "The SNMP MIB file was written: "},
    {1352, "The update tool reports success: the converter was updated."},
    {1353, "The update tool reports a failure (exit code "},
    {1354, "). The converter may still hold what it held before: see the update tool's messages and run the "
           "update again."},
    {1355, "The update tool ended abnormally. The converter may still hold what it held before: run the "
           "update again."},
    {1356, "The update tool could not be started: "},
    {1357, "The update tool is still running after 150 seconds. The configurator no longer waits for it: its "
           "own window shows the result."},
    {1358, "The file name would be too long ("},
    {1359, " bytes, at most 255). Shorten the user part."},
    {1360, "Error"},
    {1361, "Information"},
    {1362, "Confirm"},
    {1363, "en"},
    // The update tool's window
    {1364, "Connecting to the device..."},
    {1365, "Operation %1 of %2: %3"},
    {1366, "Close"},
    // Monitor (online): 1400-1449
    {1400, "Monitor"},
    {1401, "Address"},
    {1402, "Port"},
    {1403, "Version"},
    {1404, "Period"},
    {1405, "Start polling"},
    {1406, "Stop polling"},
    {1407, "Connection test"},
    {1408, "Name"},
    {1409, "OID"},
    {1410, "Access"},
    {1411, "Value"},
    {1412, "Updated"},
    {1413, "Error"},
    {1414, "read-only"},
    {1415, "read-write"},
    {1416, "New value"},
    {1417, "Set"},
    {1418, "Trap port"},
    {1419, "Receive traps"},
    {1420, "Stop receiving"},
    {1421, "Close"},
    {1422, "Select a write row (read-write) first."},
    {1423, "The value does not fit the row: "},
    {1424, "SET failed: "},
    {1425, "Last poll: "},
    {1426, "The project enables no SNMP version."},
    {1427, "The project cannot be read: "},
    {1428, "Receiving traps on port "},
    {1429, "works"},
    {1430, "Not an IPv4 address: "},
    {1431, "   rows without an answer: "},
    {1432, "Written: "},
    {1433, "The network module cannot be loaded: "},
    // Bulk editing of the access tables (CSV, clipboard, fill, find, undo): 1450-1499
    {1450, "Y or N expected"},
    {1451, "not one of the column's items:"},
    {1452, "not a byte position from 0 to"},
    {1453, "more characters than the column takes, at most"},
    {1454, "holds a line break, a tab or another control character:"},
    {1455, "a quoted field is not closed"},
    {1456, "text after the closing quote of a field"},
    {1457, "a quote inside a field that does not start with one"},
    {1458, "more fields than the header has columns:"},
    {1459, "fewer fields than the header has columns:"},
    {1460, "the column is named twice in the header"},
    {1461, "not a column of the table; ignored"},
    {1462, "the header row names no column of the table"},
    {1463, "the table has room for 256 rows"},
    {1464, "Line "},
    {1465, ", column "},
    {1466, "the file holds no header row"},
    {1467, "The file could not be read: "},
    {1468, "Nothing was imported:"},
    {1469, "Nothing was pasted:"},
    {1470, "Undo"},
    {1471, "Redo"},
    {1472, "Copy cells"},
    {1473, "Paste cells"},
    {1474, "Fill down"},
    {1475, "Fill series"},
    {1476, "Find"},
    {1477, "Import..."},
    {1478, "Export..."},
    {1479, "Replace the table with the rows of the file? Yes replaces it, No adds the rows after the last "
           "used row."},
    {1480, "The paste would run past row 256; nothing was pasted."},
    {1481, "Not found: "},
    {1482, "CSV files (*.csv)"},
    {1483, "The table was exported to "},
    {1484, "Columns of the file that are not columns of the table were ignored:"},
    {1485, "Find (description, community name or mnemonic):"},
    {1486, "Undo the last change (Ctrl+Z)"},
    {1487, "Redo the change undone last (Ctrl+Shift+Z, Ctrl+Y)"},
    {1488, "Read the table from a CSV file, such as a spreadsheet's export"},
    {1489, "Write the table to a CSV file for a spreadsheet"},
    {1490, "Copy the top cells of the selection down into the rest (Ctrl+D)"},
    {1491, "Continue the top rows of the selection: descriptions count up, positions follow on"},
    {1492, "Find a description, community name or mnemonic (Ctrl+F; F3 finds the next)"},
    {1493, "The file could not be written: "},
    {1494, "The clipboard holds more columns than the table has from the first selected cell on."},
    {1495, "Row "},
    // PROFINET device search (Find... of the Ethernet update window): 1500-1549
    {1500, "Find..."},
    {1501, "Find PROFINET devices"},
    {1502, "Interface:"},
    {1503, "Search"},
    {1504, "Station name"},
    {1505, "IPv4 address"},
    {1506, "MAC address"},
    {1507, "Vendor/Device"},
    {1508, "Note"},
    {1509, "this converter"},
    {1510, "matches the project"},
    {1511, "Blink"},
    {1512, "Set name and address from the project"},
    {1513, "Use this address"},
    {1514, "Close"},
    {1515, "Searching for PROFINET devices..."},
    {1516, "No Ethernet interface is up."},
    {1517, "Raw Ethernet access is not allowed to this program. Allow it with \"sudo setcap cap_net_raw+ep\" "
           "on the program, or run it as root."},
    {1518, "The interface cannot be used: "},
    {1519, "No device answered."},
    {1520, "Give this device the station name and address of the project (stored in the device)?"},
    {1521, "The station name of the project is not sent: "},
    {1522, "The device confirmed and now reads: "},
    {1523, "The device did not confirm: "},
    {1524, "The device blinks."},
    {1525, "The PROFINET settings of the project cannot be read: "},
    {1526, "Devices found: "},
};

} // namespace uc::i18n
