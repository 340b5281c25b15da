/*
 * Reads and writes a record's value inside a byte data array bit by bit: array bit n is bit n%8 of
 * byte n/8, and a record covers sizeBits bits from position*8+startBit. Integer records
 * (Record_Integer flag) read as unsigned below 32 bits and sign-extended from 32 to 63; string
 * records are sizeBits/8 whole bytes. The check functions hold the range rules. Each store runs
 * its check first, so a refused value leaves the array unchanged. parseRecordInput turns a user's
 * text into a RecordInput that storeRecordInput then writes.
 */
#include "core/image/record_value.hpp"

#include "core/platform/number.hpp"

#include <algorithm>
#include <charconv>

namespace uc::image {

namespace {

bool getBit(std::span<const uint8_t> array, uint64_t bit) {
    // Bits past the end of the array read as 0.
    return bit / 8 < array.size() && ((array[bit / 8] >> (bit % 8)) & 1u);
}

void setBit(std::span<uint8_t> array, uint64_t bit, bool value) {
    // Writes past the end of the array are skipped, so a record reaching beyond it changes only
    // the part inside.
    if (bit / 8 >= array.size())
        return;
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    array[bit / 8] = static_cast<uint8_t>(value ? array[bit / 8] | mask : array[bit / 8] & ~mask);
}

uint32_t integerWidth(const AccessRecord& record) {
    // Widths above 64 are cut to 64, the most a uint64_t holds.
    return std::min<uint32_t>(record.sizeBits, 64);
}

bool hasHexPrefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

} // namespace

RecordBits recordBitsOf(const AccessRecord& record) {
    // The sum is done in 32 bits, so the largest position, 65535*8 plus a start bit, does not
    // wrap.
    return {uint32_t{record.position} * 8 + record.startBit, record.sizeBits};
}

bool isIntegerRecord(const AccessRecord& record) {
    return (record.flags & Record_Integer) != 0;
}

uint32_t recordStringBytes(const AccessRecord& record) {
    return record.sizeBits / 8u;
}

uint64_t readRecordBits(std::span<const uint8_t> array, const AccessRecord& record) {
    const RecordBits bits = recordBitsOf(record);
    uint64_t value = 0;
    // Record bit i becomes value bit i; e.g. position 0, start bit 4, 4 bits over byte 0xA5 gives
    // 0xA.
    for (uint32_t i = 0; i < std::min<uint32_t>(bits.size, 64); ++i)
        if (getBit(array, uint64_t{bits.first} + i))
            value |= uint64_t{1} << i;
    return value;
}

void writeRecordBits(std::span<uint8_t> array, const AccessRecord& record, uint64_t value) {
    const RecordBits bits = recordBitsOf(record);
    for (uint32_t i = 0; i < std::min<uint32_t>(bits.size, 64); ++i)
        setBit(array, uint64_t{bits.first} + i, (value >> i) & 1u);
}

int64_t recordInteger(std::span<const uint8_t> array, const AccessRecord& record) {
    const uint32_t width = integerWidth(record);
    const uint64_t raw = readRecordBits(array, record);
    // E.g. a 16-bit record holding 0xFFFF gives 65535, a 32-bit one holding 0xFFFFFFFF gives -1,
    // and 64 bits are taken as they stand.
    if (width < 32)
        return static_cast<int64_t>(raw);
    if (width < 64 && (raw >> (width - 1)) & 1u)
        return static_cast<int64_t>(raw | (~uint64_t{0} << width)); // sign extension
    return static_cast<int64_t>(raw);
}

int32_t recordSnmpInteger(std::span<const uint8_t> array, const AccessRecord& record) {
    const int64_t value = recordInteger(array, record);
    // Values outside the SNMP INTEGER range are pinned to its nearest end rather than wrapped.
    return static_cast<int32_t>(std::clamp(value, Snmp_Integer_Min, Snmp_Integer_Max));
}

std::string recordOctets(std::span<const uint8_t> array, const AccessRecord& record) {
    const RecordBits bits = recordBitsOf(record);
    std::string bytes(recordStringBytes(record), '\0');
    // Only whole bytes are read, bit 0 first; the last 4 bits of a 20-bit string are not read.
    for (size_t k = 0; k < bytes.size(); ++k) {
        uint8_t b = 0;
        for (uint32_t i = 0; i < 8; ++i)
            if (getBit(array, uint64_t{bits.first} + k * 8 + i))
                b = static_cast<uint8_t>(b | (1u << i));
        bytes[k] = static_cast<char>(b);
    }
    return bytes;
}

platform::Status checkRecordInteger(const AccessRecord& record, int64_t value) {
    if (!isIntegerRecord(record))
        return "the object is an octet string, not an integer";
    const uint32_t width = integerWidth(record);
    if (width == 0)
        return "the record has no bits";
    // Below 32 bits values are unsigned, e.g. 12 bits allow 0 to 4095; from 32 bits on the limit
    // is the SNMP INTEGER range, whatever the width.
    if (width < 32) {
        const int64_t max = (int64_t{1} << width) - 1;
        if (value < 0 || value > max)
            return "the value must lie between 0 and " + std::to_string(max) + " (" + std::to_string(width) +
                   " bits)";
        return {};
    }
    if (value < Snmp_Integer_Min || value > Snmp_Integer_Max)
        return "the value must lie between -2147483648 and 2147483647 (an SNMP INTEGER)";
    return {};
}

platform::Status checkRecordOctets(const AccessRecord& record, std::string_view bytes) {
    if (isIntegerRecord(record))
        return "the object is an integer, not an octet string";
    const uint32_t size = recordStringBytes(record);
    // Shorter values pass; storeRecordOctets fills the rest with zeros.
    if (bytes.size() > size)
        return "the value has " + std::to_string(bytes.size()) + " bytes; the object holds at most " +
               std::to_string(size);
    return {};
}

platform::Status storeRecordInteger(std::span<uint8_t> array, const AccessRecord& record, int64_t value) {
    if (platform::Status checked = checkRecordInteger(record, value); !checked.ok())
        return checked;
    // Only the low width bits are written; e.g. -1 in a 32-bit record sets 32 one bits.
    writeRecordBits(array, record, static_cast<uint64_t>(value)); // two's complement: sign-extended
    return {};
}

platform::Status storeRecordOctets(std::span<uint8_t> array, const AccessRecord& record,
                                   std::string_view bytes) {
    if (platform::Status checked = checkRecordOctets(record, bytes); !checked.ok())
        return checked;
    const uint64_t first = recordBitsOf(record).first;
    const uint32_t size = recordStringBytes(record);
    // Every byte of the record is written, so a shorter value clears the bytes after it.
    for (uint32_t k = 0; k < size; ++k) {
        const uint8_t b = k < bytes.size() ? static_cast<uint8_t>(bytes[k]) : 0;
        for (uint32_t i = 0; i < 8; ++i)
            setBit(array, first + uint64_t{k} * 8 + i, (b >> i) & 1u);
    }
    return {};
}

platform::Status parseRecordInput(const AccessRecord& record, std::string_view text, RecordInput& out) {
    // Cleared first, so a refused text leaves no value. A sign may come before the 0x prefix:
    // "-0x10" gives -16, while "0x-1" is refused.
    out = {};
    if (isIntegerRecord(record)) {
        std::string_view digits = text;
        bool negative = false;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        const bool hex = hasHexPrefix(digits);
        if (hex)
            digits.remove_prefix(2);
        uint64_t magnitude = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, hex ? 16 : 10);
        // Refuses "", "-" and "0x", trailing characters, and magnitudes above 2^40, which also
        // keeps the negation from overflowing.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            magnitude > uint64_t{1} << 40)
            return "\"" + std::string(text) + "\" is not an integer";
        const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        if (platform::Status checked = checkRecordInteger(record, value); !checked.ok())
            return checked;
        out.integer = value;
        return {};
    }
    // For strings, a 0x prefix means hex pairs: "0x4142" gives "AB". Any other text is taken byte
    // for byte, so a text that starts with 0x cannot be stored as it reads.
    if (hasHexPrefix(text)) {
        const std::string_view digits = text.substr(2);
        if (digits.size() % 2 != 0)
            return "\"" + std::string(text) + "\" is not pairs of hexadecimal digits";
        for (size_t i = 0; i < digits.size(); i += 2) {
            const int hi = platform::hexDigit(digits[i]), lo = platform::hexDigit(digits[i + 1]);
            if (hi < 0 || lo < 0)
                return "\"" + std::string(text) + "\" is not pairs of hexadecimal digits";
            out.octets.push_back(static_cast<char>(hi * 16 + lo));
        }
    } else {
        out.octets = std::string(text);
    }
    return checkRecordOctets(record, out.octets);
}

platform::Status storeRecordInput(std::span<uint8_t> array, const AccessRecord& record,
                                  const RecordInput& input) {
    // parseRecordInput sets integer only for integer records, so a parsed string input always
    // takes the octets path.
    return input.integer ? storeRecordInteger(array, record, *input.integer)
                         : storeRecordOctets(array, record, input.octets);
}

} // namespace uc::image
