#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/image/image_layout.hpp"
#include "core/platform/status.hpp"

// How a record's value sits in its data array (tools/PROTOCOL.md, "Record values"). The one
// implementation for the simulated converter, the monitor's SET check, the data-area map and the
// simulator's PLC file.
//
// Bit n of an array is bit n % 8 of byte n / 8 (bit 0 the least significant). A record covers
// `sizeBits` bits from array bit position * 8 + startBit; its value's bit i is the record's i-th bit,
// so an integer that starts on a byte boundary is stored little-endian. Bits past the end of the
// array read as 0 and are never written.
//
// Integers (Record_Integer set): a record of 1 to 31 bits holds an unsigned number, 0 to 2^size - 1.
// A record of 32 to 64 bits holds a two's-complement signed number of its width. An SNMP INTEGER is
// 32 bits signed, so a wider record answers its value clipped to -2^31 .. 2^31 - 1, and a SET
// sign-extends the value to the record's width.
//
// Octet strings: sizeBits / 8 bytes (a size that is no multiple of 8 leaves the remaining bits out);
// a GET answers every byte, zeros included; a SET takes at most that many bytes and fills the rest
// with zeros.
namespace uc::image {

inline constexpr uint32_t Record_Array_Bytes = 1024;
inline constexpr int64_t Snmp_Integer_Min = -2147483648LL;
inline constexpr int64_t Snmp_Integer_Max = 2147483647LL;

struct RecordBits {
    uint32_t first = 0; // array bit of the record's first bit
    uint32_t size = 0;  // bits; 0 for a record of no bits
    bool operator==(const RecordBits&) const = default;
};

RecordBits recordBitsOf(const AccessRecord& record);
bool isIntegerRecord(const AccessRecord& record);
// The bytes an octet-string record holds.
uint32_t recordStringBytes(const AccessRecord& record);

// The record's raw bits, up to 64, bit 0 first (bits past the array read as 0).
uint64_t readRecordBits(std::span<const uint8_t> array, const AccessRecord& record);
void writeRecordBits(std::span<uint8_t> array, const AccessRecord& record, uint64_t bits);

// The integer the record holds, by its width (unsigned below 32 bits, signed from 32 on).
int64_t recordInteger(std::span<const uint8_t> array, const AccessRecord& record);
// What an SNMP GET answers for an integer record: recordInteger clipped to INTEGER's range.
int32_t recordSnmpInteger(std::span<const uint8_t> array, const AccessRecord& record);
std::string recordOctets(std::span<const uint8_t> array, const AccessRecord& record);

// Whether an integer fits the record: 0 .. 2^size - 1 below 32 bits, INTEGER's range from 32 on.
platform::Status checkRecordInteger(const AccessRecord& record, int64_t value);
platform::Status checkRecordOctets(const AccessRecord& record, std::string_view bytes);
// Store a value that passed its check; a value that does not is refused and nothing changes.
platform::Status storeRecordInteger(std::span<uint8_t> array, const AccessRecord& record, int64_t value);
platform::Status storeRecordOctets(std::span<uint8_t> array, const AccessRecord& record,
                                   std::string_view bytes);

// A value typed by a person (command line, monitor, PLC file) for the record: a decimal integer
// (optionally signed) or 0x-hexadecimal for an integer record; for a string record the text itself,
// or 0x followed by pairs of hexadecimal digits for bytes. The bytes to store, after the record's check.
struct RecordInput {
    std::optional<int64_t> integer;
    std::string octets;
};
platform::Status parseRecordInput(const AccessRecord& record, std::string_view text, RecordInput& out);
platform::Status storeRecordInput(std::span<uint8_t> array, const AccessRecord& record,
                                  const RecordInput& input);

} // namespace uc::image
