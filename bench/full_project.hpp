/*
 * Builds the two XML documents of a test project as strings: fullParGen returns one fixed ParGen
 * document, and fullTrap assembles the SNMP_Trap document row by row with a loop for each table.
 * Both documents end with the same comment line after the root element. The compiling and
 * pre-flight benchmarks write these strings to files named ParGen.xml and SNMP_Trap.xml before
 * timing anything.
 */
#pragma once

#include <string>

// A project with every ParGen.xml key at its longest and 256 enabled rows in each table, laid out
// so that no rule of the pre-flight check fires (every read row sends traps, so every rule has work
// to do). The benchmarks of compiling and of the pre-flight check run on the same documents.
namespace uc::bench {

// The free-text values are all 15 characters long (devicename12345, snmpname1234567, contact
// 1234567, user56789012345 and so on), the same length as the community and description texts of
// the trap rows.
inline std::string fullParGen() {
    return "<Par_Gen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2><PROFINET_IP3>0</"
           "PROFINET_IP3>"
           "<PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
           "<PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4><PROFINET_GAT1>192</PROFINET_GAT1>"
           "<PROFINET_GAT2>168</PROFINET_GAT2><PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</"
           "PROFINET_GAT4>"
           "<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_PORT>34964</PROFINET_PORT>"
           "<PROFINET_NAME_STA>devicename12345</PROFINET_NAME_STA><PROFINET_NB_IN>1023</PROFINET_NB_IN>"
           "<PROFINET_NB_OUT>1023</PROFINET_NB_OUT><SNMP_IP1>192</SNMP_IP1><SNMP_IP2>168</SNMP_IP2>"
           "<SNMP_IP3>1</SNMP_IP3><SNMP_IP4>11</SNMP_IP4><SNMP_SM1>255</SNMP_SM1><SNMP_SM2>255</SNMP_SM2>"
           "<SNMP_SM3>255</SNMP_SM3><SNMP_SM4>0</SNMP_SM4><SNMP_GAT1>192</SNMP_GAT1><SNMP_GAT2>168</"
           "SNMP_GAT2>"
           "<SNMP_GAT3>1</SNMP_GAT3><SNMP_GAT4>1</SNMP_GAT4><SNMP_EN_GAT>1</SNMP_EN_GAT>"
           "<SNMP_Name_of_Station>snmpname1234567</SNMP_Name_of_Station><SNMP_Contact>contact "
           "1234567</SNMP_Contact>"
           "<SNMP_Location>location 123456</SNMP_Location><SNMP_VERSION1>0</SNMP_VERSION1>"
           "<SNMP_VERSION2>0</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3>"
           "<SNMP_VER3_USER>user56789012345</SNMP_VER3_USER>"
           "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
           "<SNMP_VER3_AUTHORITY>authpass1234567</SNMP_VER3_AUTHORITY>"
           "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
           "<SNMP_VER3_PRIVACY>privpass1234567</SNMP_VER3_PRIVACY>"
           "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE></Par_Gen>\n<!--SW_VERSION = 1.200-->\n";
}

inline std::string fullTrap() {
    std::string s = "<SNMP_Trap><SNMP_Trap_Read>";
    // Read rows alternate in type. An even i gives a String of NumBits 2 and an odd i gives an Int
    // of NumBits 16. Position is i * 2, so row 1 sits at 2, row 2 at 4 and row 255 at 510. The
    // description is readobject followed by 10000 + i, which keeps five digits from 10000 to
    // 10255, so readobject10007 and every other description has 15 characters.
    for (int i = 0; i < 256; ++i)
        s += "<row Enable=\"Y\" Community_Name=\"community123456\" Type=\"" +
             std::string(i % 2 ? "Int" : "String") +
             "\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"Y\" Time=\"1000\" Position=\"" +
             std::to_string(i * 2) + "\" Bit=\"0\" NumBits=\"" + std::string(i % 2 ? "16" : "2") +
             "\" Description=\"readobject" + std::to_string(10000 + i) +
             "\" IP_Address=\"192.168.1.125\" Conversion=\"None\" Mnemonic=\"m\"/>";
    s += "</SNMP_Trap_Read><SNMP_Trap_Write>";
    // Every write row is an Int of 24 bits at Position i * 4, so row 255 sits at 1020. The text
    // writeobjec is one letter shorter than readobject, so with its five digits each write
    // description is also 15 characters.
    for (int i = 0; i < 256; ++i)
        s += "<row Enable=\"Y\" Community_Name=\"community123456\" Type=\"Int\" Position=\"" +
             std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"24\" Description=\"writeobjec" +
             std::to_string(10000 + i) + "\" Conversion=\"None\" Mnemonic=\"m\"/>";
    // Closes the write table and the root element, then adds the same trailing comment line that
    // fullParGen ends with.
    return s + "</SNMP_Trap_Write></SNMP_Trap>\n<!--SW_VERSION = 1.200-->\n";
}

} // namespace uc::bench
