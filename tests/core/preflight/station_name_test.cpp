#include <gtest/gtest.h>

#include "core/preflight/station_name.hpp"

namespace {

using namespace uc::preflight;
using Faults = std::vector<RuleId>;

std::string repeat(char c, size_t n) {
    return std::string(n, c);
}

struct NameCase {
    std::string name;
    Faults faults;
};

// Each clause on both sides of its limit, and the examples of valid and invalid names published
// with the PROFINET naming rules. A name valid for PROFINET but longer than 16 characters is
// refused for this converter only (NameDeviceLength).
const std::vector<NameCase>& nameCases() {
    const RuleId Long = RuleId::NameDeviceLength;
    static const std::vector<NameCase> cases = {
        // Published examples.
        {"device-1.machine-1.plant-1.vendor", {Long}},
        {"xn--mhle1-kva.xn--lnsburg-d1a", {Long}}, // labels in the IDNA form are allowed
        {"port-xyz", {}},
        {"port-xyz-abcde", {}},
        {"port-123", {RuleId::NamePort}},
        {"port-123-12345", {RuleId::NamePort}},
        {"1.2.3.4", {RuleId::NameAddress}},
        {"device", {}},
        {"a", {}},

        // Characters.
        {"my_station 1", {RuleId::NameCharacters}},
        {"Device", {RuleId::NameCharacters}},
        {"z09-", {RuleId::NameLabelHyphen}},
        {"d\xC3\xBCsseldorf", {RuleId::NameCharacters}}, // a letter outside a-z
        {"a/b", {RuleId::NameCharacters}},

        // Label length: 63 and 64, empty labels.
        {repeat('a', 63), {Long}},
        {repeat('a', 64), {RuleId::NameLabelLength, Long}},
        {"a..b", {RuleId::NameLabelLength}},
        {".a", {RuleId::NameLabelLength}},
        {"a.", {RuleId::NameLabelLength}},
        {".", {RuleId::NameLabelLength}},

        // Hyphens at the ends of a label and in the middle.
        {"-a", {RuleId::NameLabelHyphen}},
        {"a.b-", {RuleId::NameLabelHyphen}},
        {"a-b.c-d", {}},
        {"-", {RuleId::NameLabelHyphen}},
        {"a--b", {RuleId::NameDoubleHyphen}},
        {"xn--a", {}},
        {"xn--a--b", {}},
        {"a.xn--b", {}},
        {"xn-a--b", {RuleId::NameDoubleHyphen}},
        {"axn--b", {RuleId::NameDoubleHyphen}},

        // Total length: 240 and 241 (four labels of 59 and dots).
        {repeat('a', 59) + "." + repeat('b', 59) + "." + repeat('c', 59) + "." + repeat('d', 60), {Long}},
        {repeat('a', 59) + "." + repeat('b', 59) + "." + repeat('c', 59) + "." + repeat('d', 61),
         {RuleId::NameLength, Long}},

        // n.n.n.n with n of 1 to 3 digits only.
        {"192.168.000.001", {RuleId::NameAddress}},
        {"1.2.3.1234", {}},
        {"1.2.3", {}},
        {"1.2.3.4.5", {}},
        {"1.2.3.a", {}},
        {"1.2.3.4a", {}},

        // "port-" + 3 digits (+ "-" + 5 digits) in the first label only.
        {"port-12", {}},
        {"port-1234", {}},
        {"port-123-1234", {}},
        {"port-123-123456", {}},
        {"port-12a", {}},
        {"port-123.device", {RuleId::NamePort}},
        {"device.port-123", {}},
        {"port-123-12345.a", {RuleId::NamePort}},

        // The image's 16 characters.
        {repeat('a', 16), {}},
        {repeat('a', 17), {Long}},

        // Empty: a warning, nothing else.
        {"", {RuleId::NameEmpty}},
    };
    return cases;
}

TEST(StationName, EachClauseOnBothSidesOfItsLimit) {
    for (const NameCase& c : nameCases())
        EXPECT_EQ(stationNameFaults(c.name), c.faults) << '"' << c.name << '"';
}

TEST(StationName, SuggestionsKeepWhatTheyCan) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"My_Station 1", "my-station-1"},
        {"my_station 1", "my-station-1"},
        {"-Pump--2-", "pump-2"},
        {"a..b", "a.b"},
        {"1.2.3.4", "1-2-3-4"},
        {"port-123", "dev-port-123"},
        {"port-123-12345", "dev-port-123-123"},
        {"xn--mhle1-kva.x", "xn--mhle1-kva.x"},
        {"Werk_Düsseldorf_Halle 3", "werk-d-sseldorf"},
        {"abcdefghijklmno-q", "abcdefghijklmno"},
        {"___", "device"},
        {"", "device"},
    };
    for (const auto& [name, suggestion] : cases)
        EXPECT_EQ(suggestStationName(name), suggestion) << name;
}

TEST(StationName, EverySuggestionIsValid) {
    for (const NameCase& c : nameCases()) {
        const std::string s = suggestStationName(c.name);
        EXPECT_TRUE(stationNameFaults(s).empty()) << '"' << c.name << "\" gives \"" << s << '"';
    }
}

} // namespace
