#pragma once

// Messages this edition adds to the string table, from entry 1104 upward. They are the one list
// of them: translators find the same list in the README. Each subsystem has its own block of
// entries so that the numbers stay stable.
namespace uc::i18n {

struct AddedText {
    int entry;
    const char* text;
};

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
