#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/i18n/string_table.hpp"

// The pre-flight rules: what the OK checks of the windows let through but the converter or its
// peers would refuse on site. One table names every rule with its id, its severity and the
// string-table entry of its text.
namespace uc::preflight {

enum class Severity { Error, Warning };

enum class RuleId {
    // The OK checks of the two windows, reported with the window's own message.
    CheckComm,
    CheckAccess,
    ParGenMissing,
    // PROFINET station name
    NameEmpty,
    NameCharacters,
    NameLabelLength,
    NameLabelHyphen,
    NameDoubleHyphen,
    NameLength,
    NameAddress,
    NamePort,
    NameDeviceLength,
    // Both network sides
    NetMask,
    NetAddressZero,
    NetAddressLoopback,
    NetAddressMulticast,
    NetAddressReserved,
    NetAddressNetwork,
    NetAddressBroadcast,
    NetGatewaySubnet,
    NetGatewaySelf,
    // SNMP agent
    SnmpNoVersion,
    SnmpV3User,
    SnmpV3AuthShort,
    SnmpV3PrivShort,
    SnmpDefaultCommunity,
    SnmpV3Md5,
    SnmpV3Des,
    SnmpV3NoAuth,
    // Access rows
    RowOverlapWrite,
    RowOverlapRead,
    RowOutsideArray,
    RowOutsideArea,
    RowIntegerWide,
    RowTrapDestination,
    RowTrapRoute,
    RowSmiKeyword,
    Count
};

// String-table entries of the pre-flight texts: 1200-1259.
inline constexpr int Entry_Name_Empty = 1200;
inline constexpr int Entry_Name_Characters = 1201;
inline constexpr int Entry_Name_Label_Length = 1202;
inline constexpr int Entry_Name_Label_Hyphen = 1203;
inline constexpr int Entry_Name_Double_Hyphen = 1204;
inline constexpr int Entry_Name_Length = 1205;
inline constexpr int Entry_Name_Address = 1206;
inline constexpr int Entry_Name_Port = 1207;
inline constexpr int Entry_Name_Device_Length = 1208;
inline constexpr int Entry_Valid_Form = 1209;
inline constexpr int Entry_Net_Mask = 1210;
inline constexpr int Entry_Net_Address_Zero = 1211;
inline constexpr int Entry_Net_Address_Loopback = 1212;
inline constexpr int Entry_Net_Address_Multicast = 1213;
inline constexpr int Entry_Net_Address_Reserved = 1214;
inline constexpr int Entry_Net_Address_Network = 1215;
inline constexpr int Entry_Net_Address_Broadcast = 1216;
inline constexpr int Entry_Net_Gateway_Subnet = 1217;
inline constexpr int Entry_Net_Gateway_Self = 1218;
inline constexpr int Entry_Snmp_No_Version = 1220;
inline constexpr int Entry_Snmp_V3_User = 1221;
inline constexpr int Entry_Snmp_V3_Auth_Short = 1222;
inline constexpr int Entry_Snmp_V3_Priv_Short = 1223;
inline constexpr int Entry_Snmp_Default_Community = 1224;
inline constexpr int Entry_Snmp_V3_Md5 = 1225;
inline constexpr int Entry_Snmp_V3_Des = 1226;
inline constexpr int Entry_Snmp_V3_NoAuth = 1227;
inline constexpr int Entry_ParGen_Missing = 1228;
inline constexpr int Entry_Row_Overlap_Write = 1230;
inline constexpr int Entry_Row_Overlap_Read = 1231;
inline constexpr int Entry_Row_Outside_Array = 1232;
inline constexpr int Entry_Row_Outside_Area = 1233;
inline constexpr int Entry_Row_Integer_Wide = 1234;
inline constexpr int Entry_Row_Trap_Destination = 1235;
inline constexpr int Entry_Row_Trap_Route = 1236;
inline constexpr int Entry_Row_Smi_Keyword = 1237;
// The GUI: Update Device's question, the findings list and the data-area map.
inline constexpr int Entry_Update_Errors_Found = 1238;
inline constexpr int Entry_Update_Write_Anyway = 1239;
inline constexpr int Entry_Check_Project = 1240;
inline constexpr int Entry_Column_Severity = 1241;
inline constexpr int Entry_Column_Rule = 1242;
inline constexpr int Entry_Column_Where = 1243;
inline constexpr int Entry_Column_Text = 1244;
inline constexpr int Entry_Severity_Error = 1245;
inline constexpr int Entry_Severity_Warning = 1246;
inline constexpr int Entry_No_Findings = 1247;
inline constexpr int Entry_Errors_Count = 1248;
inline constexpr int Entry_Warnings_Count = 1249;
inline constexpr int Entry_Double_Click_Hint = 1250;
inline constexpr int Entry_Check_Again = 1251;
inline constexpr int Entry_Close = 1252;
inline constexpr int Entry_Map_Title = 1253;
inline constexpr int Entry_Map_Legend = 1254;
inline constexpr int Entry_Map_Read_Title = 1255;
inline constexpr int Entry_Map_Write_Title = 1256;

struct Rule {
    RuleId id;
    std::string_view code; // the id users script against, e.g. "PN-NAME-CHARS"
    Severity severity;
    int entry;       // the text; 0 for the window checks, whose finding carries the window's entry
    int detailEntry; // put between the text and the finding's detail; 0 for none
};

inline constexpr std::array<Rule, static_cast<size_t>(RuleId::Count)> Rules = {{
    {RuleId::CheckComm, "CHECK-COMM", Severity::Error, 0, 0},
    {RuleId::CheckAccess, "CHECK-ACCESS", Severity::Error, 0, 0},
    {RuleId::ParGenMissing, "PARGEN-MISSING", Severity::Error, Entry_ParGen_Missing, 0},
    {RuleId::NameEmpty, "PN-NAME-EMPTY", Severity::Warning, Entry_Name_Empty, 0},
    {RuleId::NameCharacters, "PN-NAME-CHARS", Severity::Error, Entry_Name_Characters, Entry_Valid_Form},
    {RuleId::NameLabelLength, "PN-NAME-LABEL-LENGTH", Severity::Error, Entry_Name_Label_Length,
     Entry_Valid_Form},
    {RuleId::NameLabelHyphen, "PN-NAME-LABEL-HYPHEN", Severity::Error, Entry_Name_Label_Hyphen,
     Entry_Valid_Form},
    {RuleId::NameDoubleHyphen, "PN-NAME-DOUBLE-HYPHEN", Severity::Error, Entry_Name_Double_Hyphen,
     Entry_Valid_Form},
    {RuleId::NameLength, "PN-NAME-LENGTH", Severity::Error, Entry_Name_Length, Entry_Valid_Form},
    {RuleId::NameAddress, "PN-NAME-ADDRESS", Severity::Error, Entry_Name_Address, Entry_Valid_Form},
    {RuleId::NamePort, "PN-NAME-PORT", Severity::Error, Entry_Name_Port, Entry_Valid_Form},
    {RuleId::NameDeviceLength, "PN-NAME-DEVICE-LENGTH", Severity::Error, Entry_Name_Device_Length,
     Entry_Valid_Form},
    {RuleId::NetMask, "NET-MASK", Severity::Error, Entry_Net_Mask, 0},
    {RuleId::NetAddressZero, "NET-ADDRESS-ZERO", Severity::Error, Entry_Net_Address_Zero, 0},
    {RuleId::NetAddressLoopback, "NET-ADDRESS-LOOPBACK", Severity::Error, Entry_Net_Address_Loopback, 0},
    {RuleId::NetAddressMulticast, "NET-ADDRESS-MULTICAST", Severity::Error, Entry_Net_Address_Multicast, 0},
    {RuleId::NetAddressReserved, "NET-ADDRESS-RESERVED", Severity::Error, Entry_Net_Address_Reserved, 0},
    {RuleId::NetAddressNetwork, "NET-ADDRESS-NETWORK", Severity::Error, Entry_Net_Address_Network, 0},
    {RuleId::NetAddressBroadcast, "NET-ADDRESS-BROADCAST", Severity::Error, Entry_Net_Address_Broadcast, 0},
    {RuleId::NetGatewaySubnet, "NET-GATEWAY-SUBNET", Severity::Error, Entry_Net_Gateway_Subnet, 0},
    {RuleId::NetGatewaySelf, "NET-GATEWAY-SELF", Severity::Error, Entry_Net_Gateway_Self, 0},
    {RuleId::SnmpNoVersion, "SNMP-NO-VERSION", Severity::Error, Entry_Snmp_No_Version, 0},
    {RuleId::SnmpV3User, "SNMP-V3-USER", Severity::Error, Entry_Snmp_V3_User, 0},
    {RuleId::SnmpV3AuthShort, "SNMP-V3-AUTH-SHORT", Severity::Error, Entry_Snmp_V3_Auth_Short, 0},
    {RuleId::SnmpV3PrivShort, "SNMP-V3-PRIV-SHORT", Severity::Error, Entry_Snmp_V3_Priv_Short, 0},
    {RuleId::SnmpDefaultCommunity, "SNMP-COMMUNITY-DEFAULT", Severity::Warning, Entry_Snmp_Default_Community,
     0},
    {RuleId::SnmpV3Md5, "SNMP-V3-MD5", Severity::Warning, Entry_Snmp_V3_Md5, 0},
    {RuleId::SnmpV3Des, "SNMP-V3-DES", Severity::Warning, Entry_Snmp_V3_Des, 0},
    {RuleId::SnmpV3NoAuth, "SNMP-V3-NOAUTH", Severity::Warning, Entry_Snmp_V3_NoAuth, 0},
    {RuleId::RowOverlapWrite, "ROW-OVERLAP-WRITE", Severity::Error, Entry_Row_Overlap_Write, 0},
    {RuleId::RowOverlapRead, "ROW-OVERLAP-READ", Severity::Warning, Entry_Row_Overlap_Read, 0},
    {RuleId::RowOutsideArray, "ROW-OUTSIDE-ARRAY", Severity::Error, Entry_Row_Outside_Array, 0},
    {RuleId::RowOutsideArea, "ROW-OUTSIDE-AREA", Severity::Error, Entry_Row_Outside_Area, 0},
    {RuleId::RowIntegerWide, "ROW-INT-WIDE", Severity::Error, Entry_Row_Integer_Wide, 0},
    {RuleId::RowTrapDestination, "ROW-TRAP-DESTINATION", Severity::Error, Entry_Row_Trap_Destination, 0},
    {RuleId::RowTrapRoute, "ROW-TRAP-ROUTE", Severity::Error, Entry_Row_Trap_Route, 0},
    {RuleId::RowSmiKeyword, "ROW-SMI-KEYWORD", Severity::Error, Entry_Row_Smi_Keyword, 0},
}};

constexpr bool rulesInIdOrder() {
    for (size_t i = 0; i < Rules.size(); ++i)
        if (static_cast<size_t>(Rules[i].id) != i)
            return false;
    return true;
}
static_assert(rulesInIdOrder(), "Rules lists every rule once, in the order of RuleId");

constexpr const Rule& rule(RuleId id) {
    return Rules[static_cast<size_t>(id)];
}

enum class Document { ParGen, SnmpTrap };
enum class Table { None, Read, Write };

std::string_view documentName(Document document); // "ParGen.xml", "SNMP_Trap.xml"
std::string_view tableName(Table table);          // "read", "write", "" for none
std::string_view severityName(Severity severity); // "error", "warning"

// One thing a rule found.
struct Finding {
    RuleId id = RuleId::CheckComm;
    Document document = Document::ParGen;
    Table table = Table::None;
    int row = 0;        // 1-based row of the table in SNMP_Trap.xml; 0 for none
    std::string field;  // a ParGen.xml key (for an address, the common beginning of its four keys)
                        // or a row attribute; empty for none
    int entry = 0;      // the entry leading the text: the rule's, or the window check's message
    std::string detail; // the part of the text in no language: a name, an address, row numbers, bits

    Severity severity() const { return rule(id).severity; }
    std::string_view code() const { return rule(id).code; }
    bool operator==(const Finding&) const = default;
};

// The finding's text in the table's language.
std::string findingText(const Finding& finding, const i18n::StringTable& strings);
// Where the finding is: "ParGen.xml PROFINET_NAME_STA", "SNMP_Trap.xml read row 3 Position".
std::string findingPlace(const Finding& finding);

} // namespace uc::preflight
