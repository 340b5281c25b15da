#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Comparing two configuration images field by field, as a person reads them: "SNMP system name:
// device 'hall3', project 'hall 3'", "read row 12 position: device 40, project 42", "write table:
// device 10 rows, project 12". Every byte of the two images is covered, so two images without a
// difference are the same bytes.
namespace uc::image {

// How a value is shown: a text in quotes, a number (a JSON number too), anything else as it is.
enum class ValueKind { Text, Number, Plain };

struct FieldDifference {
    std::string field; // "SNMP system name", "read row 12 position", "write table"
    std::string a;     // the value of each side, unquoted: "hall3", "40", "192.168.0.5", "none"
    std::string b;
    ValueKind kind = ValueKind::Plain;
    std::string unit; // shown after the first side's value: " rows", " bits", " ms"

    bool operator==(const FieldDifference&) const = default;
};

// The names of the two sides in the lines: "device" and "project", or "a" and "b".
struct SideLabels {
    std::string a = "device";
    std::string b = "project";
};

struct ChecksumState {
    uint32_t stored = 0;
    uint32_t computed = 0;
    bool ok() const { return stored == computed; }
};

struct ImageComparison {
    std::vector<FieldDifference> differences; // in image order
    ChecksumState a;
    ChecksumState b;
    bool equal() const { return differences.empty(); }
};

// Compares two images of 26624 bytes each; throws std::invalid_argument for any other size.
ImageComparison compareImages(std::string_view a, std::string_view b);

// One side's value as a line shows it: a text in quotes with control characters escaped.
std::string shownValue(const FieldDifference& d, const std::string& value);
// The same with the unit: "10 rows", "1 row", "16 bits".
std::string shownValueWithUnit(const FieldDifference& d, const std::string& value);
// "SNMP system name: device 'hall3', project 'hall 3'".
std::string differenceLine(const FieldDifference& d, const SideLabels& labels = {});
// "correct (0x00012345)" or "WRONG: stored 0x00000000, the parameter bytes sum to 0x00012345".
std::string checksumText(const ChecksumState& c);
// {"equal":..., "differences":[{"field":..,"a":..,"b":..}], "checksum":{"a":{...},"b":{...}}}
std::string comparisonToJson(const ImageComparison& c);

} // namespace uc::image
