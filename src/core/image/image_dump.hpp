#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/image_layout.hpp"

// Reading a configuration image back for a person (uc51820-cli dump) or a program.
namespace uc::image {

struct DecodedImage {
    ConfigImage image;
    uint32_t storedChecksum = 0;
    uint32_t computedChecksum = 0;
    bool checksumOk() const { return storedChecksum == computedChecksum; }
    // What no compiled image holds: a record count over 256, bytes in the gap of the parameter
    // block, unknown flag bits, records after the ones in use that are not zero...
    std::vector<std::string> problems;
};

// Decodes 26624 bytes; throws std::invalid_argument for any other size.
DecodedImage decodeImage(std::string_view bytes);

// A field's text up to its first zero byte, each byte taken as the character of that code.
template <size_t N> std::string fieldText(const TextField<N>& field);
std::string bytesToText(const uint8_t* bytes, size_t size);
std::string ipv4Text(uint32_t firstOctetMostSignificant);
// The SNMP agent flags spelled out: "v1 v2 v3 auth priv MD5 SHA DES AES" as far as set.
std::string snmpFlagsText(uint32_t flags);

// A number in hexadecimal, "0x" and at least `digits` upper-case digits.
std::string hexNumber(uint32_t v, int digits);

// The text between `quote` characters, with the quote and backslash escaped and every code point
// `escaped` picks written as \xNN, so that a line shows exactly which bytes are there.
std::string quotedText(const std::string& utf8, char quote, bool (*escaped)(char32_t));

// A plain-text description of the image: both network sides, the names, the SNMP flags and the
// records in use with their fields, the checksum and any problems.
std::string describeImage(const DecodedImage& decoded);
// The same as one JSON object (fields listed in the README).
std::string imageToJson(const DecodedImage& decoded);

template <size_t N> std::string fieldText(const TextField<N>& field) {
    return bytesToText(field.data(), N);
}

} // namespace uc::image
