#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/ipv4.hpp"

// The configuration image bin/bank.bin: a 2048-byte parameter block (the 720-byte parameter
// record, a gap of zeros and a checksum) followed by the read and the write table of 256 SNMP
// access records each. Every multi-byte integer is little-endian.
namespace uc::image {

inline constexpr size_t Image_Size = 26624;
inline constexpr size_t Parameter_Record_Size = 720;
inline constexpr size_t Record_Split = 588;        // record bytes from here on move to Record_Tail_Offset
inline constexpr size_t Record_Tail_Offset = 1912; // image offset of record byte 588
inline constexpr size_t Checksum_Offset = 2044;    // u32: sum of the bytes at 0 to 2043
inline constexpr size_t Read_Table_Offset = 2048;
inline constexpr size_t Write_Table_Offset = 14336;
inline constexpr size_t Access_Record_Size = 48;
inline constexpr size_t Table_Records = 256;
inline constexpr uint32_t Read_Table_Address = 0x68800;  // where the converter sees the read table
inline constexpr uint32_t Write_Table_Address = 0x6B800; // and the write table

// SNMP agent flags (parameter record offset 432).
inline constexpr uint32_t Snmp_Version1 = 0x001;
inline constexpr uint32_t Snmp_Version2 = 0x002;
inline constexpr uint32_t Snmp_Version3 = 0x004;
inline constexpr uint32_t Snmp_Auth = 0x010;
inline constexpr uint32_t Snmp_Priv = 0x020;
inline constexpr uint32_t Snmp_Auth_Md5 = 0x040;
inline constexpr uint32_t Snmp_Auth_Sha = 0x080;
inline constexpr uint32_t Snmp_Priv_Des = 0x100;
inline constexpr uint32_t Snmp_Priv_Aes = 0x200;
inline constexpr uint32_t Snmp_Known_Flags = 0x3F7;

// Record flags (access record offset 7).
inline constexpr uint8_t Record_On_Change = 0x01;
inline constexpr uint8_t Record_On_Timer = 0x04;
inline constexpr uint8_t Record_Integer = 0x08;
inline constexpr uint8_t Record_Known_Flags = 0x0D;

using Ipv4 = platform::Ipv4Octets;
template <size_t N> using TextField = std::array<uint8_t, N>;

// The parameter record with its initial values; the comment gives each field's record offset.
struct ParameterRecord {
    uint32_t reserved0 = 125000;            // 0
    uint32_t reserved4 = 0;                 // 4
    uint32_t reserved8 = 0;                 // 8
    uint32_t reserved12 = 9600;             // 12
    uint16_t reserved16 = 8;                // 16
    uint16_t reserved18 = 0;                // 18
    std::array<uint32_t, 5> reserved20{};   // 20
    Ipv4 profinetIp{};                      // 40
    Ipv4 profinetMask{};                    // 44
    Ipv4 profinetGateway{};                 // 48: 255.255.255.255 when no gateway is used
    uint16_t reserved52 = 10000;            // 52
    uint16_t reserved54 = 10001;            // 54
    uint16_t reserved56 = 10001;            // 56
    uint16_t reserved58 = 0;                // 58
    uint32_t reserved60 = 9600;             // 60
    uint16_t reserved64 = 8;                // 64
    uint16_t reserved66 = 0;                // 66
    std::array<uint32_t, 3> reserved68{};   // 68
    TextField<16> profinetStationName{};    // 80
    std::array<uint8_t, 4> reserved96{};    // 96
    std::array<uint8_t, 4> reserved100{};   // 100
    uint16_t reserved104 = 0;               // 104
    uint16_t reserved106 = 0;               // 106
    std::array<uint32_t, 2> reserved108{};  // 108
    uint32_t profinetOutputSize = 0;        // 116: bytes
    uint32_t profinetInputSize = 0;         // 120: bytes
    uint32_t reserved124 = 0;               // 124
    std::array<uint8_t, 4> reserved128{};   // 128
    std::array<uint32_t, 31> reserved132{}; // 132
    std::array<uint8_t, 4> reserved256{};   // 256
    std::array<uint32_t, 11> reserved260{}; // 260
    Ipv4 snmpIp{};                          // 304
    Ipv4 snmpMask{};                        // 308
    Ipv4 snmpGateway{};                     // 312: 255.255.255.255 when no gateway is used
    uint16_t reserved316 = 0;               // 316
    uint16_t reserved318 = 0;               // 318
    uint32_t reserved320 = 0;               // 320
    std::array<uint32_t, 23> reserved324{}; // 324
    uint32_t readRecordCount = 0;           // 416: 0 to 256
    uint32_t writeRecordCount = 0;          // 420: 0 to 256
    uint32_t readTableAddress = 0;          // 424
    uint32_t writeTableAddress = 0;         // 428
    uint32_t snmpFlags = 0;                 // 432: Snmp_* bits
    uint32_t reserved436 = 0;               // 436
    TextField<16> snmpSystemName{};         // 440
    TextField<16> snmpContact{};            // 456
    TextField<16> snmpLocation{};           // 472
    TextField<20> snmpV3User{};             // 488
    TextField<16> snmpV3AuthPassPhrase{};   // 508
    TextField<16> snmpV3PrivPassPhrase{};   // 524: text, or bytes when given in hexadecimal
    std::array<uint8_t, 16> reserved540{};  // 540
    std::array<uint32_t, 8> reserved556{};  // 556
    std::array<uint8_t, 128> reserved588{}; // 588 (image offset 1912)
    uint32_t reserved716 = 0;               // 716 (image offset 2040)

    bool operator==(const ParameterRecord&) const = default;
};

// One SNMP access record of 48 bytes.
struct AccessRecord {
    uint16_t position = 0;        // 0: byte position in the data array
    uint16_t startBit = 0;        // 2
    uint16_t sizeBits = 0;        // 4
    uint8_t reserved6 = 0;        // 6
    uint8_t flags = 0;            // 7: Record_* bits
    uint32_t trapPeriodMs = 0;    // 8
    TextField<16> community{};    // 12
    TextField<16> objectName{};   // 28
    uint32_t trapDestination = 0; // 44: first octet most significant

    bool operator==(const AccessRecord&) const = default;
};

using RecordTable = std::array<AccessRecord, Table_Records>;

// Everything the image holds apart from the checksum.
struct ConfigImage {
    ParameterRecord parameters;
    RecordTable readRecords{};
    RecordTable writeRecords{};

    bool operator==(const ConfigImage&) const = default;
};

// Visits every field of the parameter record (const or not) in layout order with its record
// offset: visit(offset, field). The serialiser and the decoder both walk this one list.
template <class Record, class Visit> void forEachField(Record& r, Visit&& visit) {
    visit(0, r.reserved0);
    visit(4, r.reserved4);
    visit(8, r.reserved8);
    visit(12, r.reserved12);
    visit(16, r.reserved16);
    visit(18, r.reserved18);
    visit(20, r.reserved20);
    visit(40, r.profinetIp);
    visit(44, r.profinetMask);
    visit(48, r.profinetGateway);
    visit(52, r.reserved52);
    visit(54, r.reserved54);
    visit(56, r.reserved56);
    visit(58, r.reserved58);
    visit(60, r.reserved60);
    visit(64, r.reserved64);
    visit(66, r.reserved66);
    visit(68, r.reserved68);
    visit(80, r.profinetStationName);
    visit(96, r.reserved96);
    visit(100, r.reserved100);
    visit(104, r.reserved104);
    visit(106, r.reserved106);
    visit(108, r.reserved108);
    visit(116, r.profinetOutputSize);
    visit(120, r.profinetInputSize);
    visit(124, r.reserved124);
    visit(128, r.reserved128);
    visit(132, r.reserved132);
    visit(256, r.reserved256);
    visit(260, r.reserved260);
    visit(304, r.snmpIp);
    visit(308, r.snmpMask);
    visit(312, r.snmpGateway);
    visit(316, r.reserved316);
    visit(318, r.reserved318);
    visit(320, r.reserved320);
    visit(324, r.reserved324);
    visit(416, r.readRecordCount);
    visit(420, r.writeRecordCount);
    visit(424, r.readTableAddress);
    visit(428, r.writeTableAddress);
    visit(432, r.snmpFlags);
    visit(436, r.reserved436);
    visit(440, r.snmpSystemName);
    visit(456, r.snmpContact);
    visit(472, r.snmpLocation);
    visit(488, r.snmpV3User);
    visit(508, r.snmpV3AuthPassPhrase);
    visit(524, r.snmpV3PrivPassPhrase);
    visit(540, r.reserved540);
    visit(556, r.reserved556);
    visit(588, r.reserved588);
    visit(716, r.reserved716);
}

// The same for an access record (const or not) with offsets inside the record.
template <class Record, class Visit> void forEachRecordField(Record& a, Visit&& visit) {
    visit(0, a.position);
    visit(2, a.startBit);
    visit(4, a.sizeBits);
    visit(6, a.reserved6);
    visit(7, a.flags);
    visit(8, a.trapPeriodMs);
    visit(12, a.community);
    visit(28, a.objectName);
    visit(44, a.trapDestination);
}

// The 26624 bytes of the image, checksum included.
std::string serializeImage(const ConfigImage& image);
// The sum of the bytes at 0 to 2043.
uint32_t parameterChecksum(std::string_view bytes);
// Reads every field back from 26624 bytes (the checksum is not checked here).
ConfigImage deserializeImage(std::string_view bytes);
uint32_t storedChecksum(std::string_view bytes);

} // namespace uc::image
