/*
 * Compares two address readers. Valid_IP splits text into four octet strings and reports whether
 * each converts to a value from 0 to 255, while parseIpv4Host returns four byte values only for
 * plain dotted decimal. Both allow spaces around the dots. Only Valid_IP accepts hexadecimal forms
 * and keeps octet texts as written; parseIpv4Host reads leading zeros as decimal and refuses a
 * sign, a trailing tab and overlong numbers.
 */
#include <gtest/gtest.h>

#include "core/device/valid_ip.hpp"

namespace {

struct ValidCase {
    const char* text;
    bool valid;
    const char* octets[4];
};

const ValidCase validCases[] = {
    {"192.168.2.205", true, {"192", "168", "2", "205"}},
    {"  10 . 0 .0 . 7  ", true, {"10", "0", "0", "7"}},
    {"0.0.0.0", true, {"0", "0", "0", "0"}},
    {"255.255.255.255", true, {"255", "255", "255", "255"}},
    {"010.001.000.007", true, {"010", "001", "000", "007"}}, // octet texts are kept as written
    {"0x0A.$FF.1.1", true, {"0x0A", "$FF", "1", "1"}},       // the shared conversion reads hexadecimal
    {"300.1.1.1", false, {}},
    {"1.1.1.256", false, {}},
    {"1.1.1", false, {}},
    {"10.0", false, {}},
    {"", false, {}},
    {"   ", false, {}},
    {"1..1.1", false, {}},
    {"a.b.c.d", false, {}},
    {"1.1.1.-1", false, {}},
    {"1.1.1.1.1", false, {}}, // the fourth octet "1.1" does not convert
    {"1.1.1.1 x", false, {}},
};

TEST(ValidIp, SplitsAndChecksTheAddressText) {
    for (const ValidCase& c : validCases) {
        // Outputs start as k1 to k4, so a refused text must leave every one untouched and an
        // accepted one must overwrite all four.
        std::string o[4] = {"k1", "k2", "k3", "k4"};
        EXPECT_EQ(uc::device::Valid_IP(c.text, o[0], o[1], o[2], o[3]), c.valid) << '"' << c.text << '"';
        for (int i = 0; i < 4; ++i) {
            const std::string expected = c.valid ? c.octets[i] : "k" + std::to_string(i + 1);
            EXPECT_EQ(o[i], expected) << '"' << c.text << "\" octet " << i + 1;
        }
    }
}

struct HostCase {
    const char* text;
    std::optional<uc::platform::Ipv4Octets> expected;
};

const HostCase hostCases[] = {
    {"127.0.0.1", uc::platform::Ipv4Octets{127, 0, 0, 1}},
    {" 192. 168 .002.010", uc::platform::Ipv4Octets{192, 168, 2, 10}}, // leading zeros are decimal, not octal
    {"0000255.0.0.0", uc::platform::Ipv4Octets{255, 0, 0, 0}},
    {"256.0.0.1", std::nullopt},
    {"localhost", std::nullopt},
    {"example.com", std::nullopt},
    {"0x7f.0.0.1", std::nullopt},
    {"127.1", std::nullopt},
    {"1.2.3.4.5", std::nullopt},
    {"1.2..4", std::nullopt},
    {"1.2.3.", std::nullopt},
    {"", std::nullopt},
    {"+1.2.3.4", std::nullopt},
    {"1.2.3.4\t", std::nullopt},
    {"99999999999999999999.1.1.1", std::nullopt},
};

TEST(PingHost, AcceptsOnlyFourDecimalOctets) {
    for (const HostCase& c : hostCases)
        EXPECT_EQ(uc::platform::parseIpv4Host(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
