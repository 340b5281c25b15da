#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/comm/pargen_document.hpp"
#include "core/image/image_layout.hpp"
#include "core/snmp/snmp_trap_document.hpp"

// The data arrays of the converter and where the access records sit in them.
//
// Each table has an array of 1024 bytes. The read table's array carries what the IO controller
// sends (its output data, PROFINET_NB_OUT bytes of it); the write table's array what the IO
// controller receives (its input data, PROFINET_NB_IN bytes). A record covers `sizeBits` bits
// from bit `startBit` of byte `position`: bit n of the array is bit n % 8 of byte n / 8 (bit 0
// the least significant), so a record's first bit is position * 8 + startBit and its bits run on
// into the following bytes (core/image/record_value.hpp holds the one implementation).
namespace uc::preflight {

inline constexpr uint32_t Data_Array_Bytes = 1024;
inline constexpr uint32_t Data_Array_Bits = Data_Array_Bytes * 8;

// Bits first to last of an array, both included.
struct BitRange {
    uint32_t first = 0;
    uint32_t last = 0;
    bool operator==(const BitRange&) const = default;
};

// The bits a record covers as the image stores it; nothing for a record of no bits.
std::optional<BitRange> recordBits(const image::AccessRecord& record);
// "byte.bit" of one bit, and "byte.bit-byte.bit" of a range.
std::string bitName(uint32_t bit);
std::string rangeName(const BitRange& range);

// An enabled row of SNMP_Trap.xml that reaches the image, with its record as compiled.
struct AccessRow {
    int row = 0; // 1-based row of the table in the document
    const snmp::TrapRowAttrs* attrs = nullptr;
    image::AccessRecord record;
};

// The rows the image holds, in table order: the enabled rows, at most 256 of each table. They
// point into the document, which must outlive them; a load with an error gives no rows.
struct AccessRows {
    std::vector<AccessRow> read;
    std::vector<AccessRow> write;
};
AccessRows accessRows(const snmp::TrapLoad& trap);

struct MapRow {
    int row = 0;
    std::string description;
    std::optional<BitRange> bits; // nothing for a row of no bits
    bool operator==(const MapRow&) const = default;
};

struct MapOverlap {
    int rowA = 0; // rowA < rowB
    int rowB = 0;
    BitRange bits; // the bits both cover
    bool operator==(const MapOverlap&) const = default;
};

struct TableMap {
    // Bytes of the table's PROFINET area; nothing when the document's count is not 1 to 1023.
    std::optional<uint32_t> areaBytes;
    std::vector<MapRow> rows;         // in table order
    std::vector<MapOverlap> overlaps; // by rowA, then rowB
    std::vector<BitRange> free;       // bits of the area (of the whole array without one) no row covers
};

struct DataMap {
    TableMap read;
    TableMap write;
};

// The map of one table's rows, for an area of `areaBytes` bytes.
TableMap tableMap(const std::vector<AccessRow>& rows, std::optional<uint32_t> areaBytes);
// The areas as the communication settings give them: the read table PROFINET_NB_OUT bytes, the
// write table PROFINET_NB_IN bytes (the window's fallback for a missing key).
std::optional<uint32_t> readAreaBytes(const comm::ParGenDocument& parGen);
std::optional<uint32_t> writeAreaBytes(const comm::ParGenDocument& parGen);
// Both maps of a project's documents (documents with a load error count as missing).
DataMap dataMap(const comm::ParGenLoad& parGen, const snmp::TrapLoad& trap);
DataMap dataMap(const comm::ParGenDocument& parGen, const AccessRows& rows);

// The rows of a map covering bit `bit` of the array, in table order.
std::vector<int> rowsAt(const TableMap& map, uint32_t bit);

} // namespace uc::preflight
