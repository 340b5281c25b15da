/*
 * Tests how agentSetup turns a configuration image into access-control lines, an object list and
 * an optional SNMPv3 user, and how privacyFieldIsKey classifies the privacy field. It also covers
 * applyPlcFile, which writes read records by name into a DataArray, and animateReadRecords, which
 * changes those records step by step. All of these start from one plant() image: two read records
 * of different communities and one write record. Only the SNMP flags and the v3 fields vary per
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "sim/agent_config.hpp"
#include "sim/plc_arrays.hpp"

namespace {

using namespace uc;
using namespace uc::sim;

// Copies at most N bytes and leaves the rest zero. A string of N or more bytes fills the field
// with no terminating zero.
template <size_t N> image::TextField<N> text(const char* s) {
    image::TextField<N> field{};
    std::memcpy(field.data(), s, std::min(N, std::strlen(s)));
    return field;
}

// Builds one access record. Only the integer flag is ever set here, from isInt.
image::AccessRecord record(const char* name, const char* community, uint16_t position, uint16_t bits,
                           bool isInt) {
    image::AccessRecord r;
    r.objectName = text<16>(name);
    r.community = text<16>(community);
    r.position = position;
    r.sizeBits = bits;
    r.flags = isInt ? image::Record_Integer : 0;
    return r;
}

// Two read records of different communities and one write record.
image::ConfigImage plant(uint32_t flags) {
    image::ConfigImage img;
    img.parameters.snmpFlags = flags;
    img.parameters.snmpSystemName = text<16>("pumpsnmp");
    img.parameters.readRecordCount = 2;
    img.parameters.writeRecordCount = 1;
    img.readRecords[0] = record("temp", "public", 10, 16, true);
    // This record has no object name. The test below expects the setup to call it bufferinval2 and
    // to keep it linked to this record at position 100.
    img.readRecords[1] = record("", "harbor", 100, 32, false); // no name: bufferinval2
    img.writeRecords[0] = record("setpoint", "private", 200, 32, true);
    return img;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string Data = ".1.3.6.1.4.1.32473.1.1.1";

TEST(AgentSetup, EachCommunitySeesItsOwnRecordsAndTheSharedObjects) {
    const image::ConfigImage img = plant(image::Snmp_Version1 | image::Snmp_Version2);
    const AgentSetup setup = agentSetup(img);
    // The index after c, g, r and w follows the communities sorted by name, so public, third in
    // order, becomes c3/g3/r3/w3.
    const auto& v = setup.vacmLines;
    // Communities in name order: harbor c1, private c2, public c3.
    EXPECT_TRUE(has(v, "com2sec c3 default public"));
    EXPECT_TRUE(has(v, "group g3 v1 c3"));
    EXPECT_TRUE(has(v, "group g3 v2c c3"));
    EXPECT_TRUE(has(v, "view r3 included .1.3.6.1.2.1.1"));
    EXPECT_TRUE(has(v, "view r3 included " + Data + ".4.9.1"));  // its record
    EXPECT_FALSE(has(v, "view r3 included " + Data + ".4.9.2")); // harbor's
    EXPECT_TRUE(has(v, "view r3 included " + Data + ".5.1"));    // reads the write blocks...
    EXPECT_FALSE(has(v, "view w3 included " + Data + ".5.1"));   // ...but writes none
    EXPECT_TRUE(has(v, "view w2 included " + Data + ".5.1"));    // a write community does
    EXPECT_TRUE(has(v, "view w2 included " + Data + ".5.9.1"));
    EXPECT_TRUE(has(v, "access g3 \"\" any noauth exact r3 w3 none"));
    EXPECT_FALSE(setup.user);

    // Expects 22 objects. Index 12 must be the unnamed read record, carrying the record's position
    // 100.
    ASSERT_EQ(setup.objects.size(), 3u + 16u + 3u);
    EXPECT_EQ(setup.objects[3 + 8 + 1].object.name, "bufferinval2");
    ASSERT_TRUE(setup.objects[3 + 8 + 1].record);
    EXPECT_EQ(setup.objects[3 + 8 + 1].record->position, 100);
}

TEST(AgentSetup, VersionsNotEnabledHaveNoGroup) {
    // With only the v2 flag set, no group line may name the v1 security model.
    const image::ConfigImage img = plant(image::Snmp_Version2);
    const AgentSetup setup = agentSetup(img);
    for (const std::string& line : setup.vacmLines)
        EXPECT_EQ(line.find(" v1 "), std::string::npos) << line;
}

TEST(AgentSetup, SnmpV3UserOrWhyNot) {
    // The base for every case except the last: v3 with authentication and privacy. Each case adds
    // its own algorithms.
    const uint32_t v3 = image::Snmp_Version3 | image::Snmp_Auth | image::Snmp_Priv;
    struct Case {
        const char* what;
        uint32_t flags;
        const char* user;
        const char* auth;
        std::vector<uint8_t> priv;
        bool served;
        bool key;
    } const cases[] = {
        {"pass phrases",
         v3 | image::Snmp_Auth_Sha | image::Snmp_Priv_Des,
         "operator",
         "authsecret1",
         {'p', 'r', 'i', 'v', 's', 'e', 'c', 'r', 'e', 't'},
         true,
         false},
        {"a key in hexadecimal",
         v3 | image::Snmp_Auth_Md5 | image::Snmp_Priv_Aes,
         "operator",
         "authsecret1",
         {0x00, 0x11, 0x22, 0x33},
         true,
         true},
        {"a short authentication pass phrase",
         v3 | image::Snmp_Auth_Md5 | image::Snmp_Priv_Aes,
         "operator",
         "short",
         {'p', 'r', 'i', 'v', 's', 'e', 'c', 'r', 'e', 't'},
         false,
         false},
        {"a short privacy pass phrase",
         v3 | image::Snmp_Auth_Md5 | image::Snmp_Priv_Aes,
         "operator",
         "authsecret1",
         {'p', 'r', 'i', 'v'},
         false,
         false},
        {"no user name",
         v3 | image::Snmp_Auth_Md5 | image::Snmp_Priv_Aes,
         "",
         "authsecret1",
         {'p', 'r', 'i', 'v', 's', 'e', 'c', 'r', 'e', 't'},
         false,
         false},
        {"no authentication: no pass phrase needed", image::Snmp_Version3, "viewer", "", {}, true, false},
    };
    // served says whether the user is created, and key says whether the privacy value is taken as
    // a key. A refused user must leave exactly one note that starts with "SNMPv3 is off: ".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image::ConfigImage img = plant(c.flags);
        img.parameters.snmpV3User = text<20>(c.user);
        img.parameters.snmpV3AuthPassPhrase = text<16>(c.auth);
        std::copy(c.priv.begin(), c.priv.end(), img.parameters.snmpV3PrivPassPhrase.begin());
        const AgentSetup setup = agentSetup(img);
        EXPECT_EQ(setup.user.has_value(), c.served);
        if (setup.user) {
            EXPECT_EQ(setup.user->privKey.has_value(), c.key);
            EXPECT_TRUE(has(setup.vacmLines, "group gu usm " + std::string(c.user)));
        } else {
            ASSERT_EQ(setup.notes.size(), 1u);
            EXPECT_EQ(setup.notes[0].rfind("SNMPv3 is off: ", 0), 0u) << setup.notes[0];
        }
    }
}

// Plain text, an empty field and 16 letters with no terminator all read as text. A control byte, a
// zero byte followed by more text, or bytes such as 0xC0 make the field a key.
TEST(AgentSetup, PrivacyFieldHoldsAKeyWhenItIsNoText) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool key;
    } const cases[] = {
        {{'a', 'b', 'c'}, false}, {{}, false},           {std::vector<uint8_t>(16, 'x'), false},
        {{0x01, 'a'}, true},      {{'a', 0, 'b'}, true}, {{0xC0, 0xFF, 0xEE}, true},
    };
    for (const Case& c : cases) {
        image::TextField<16> field{};
        std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
        EXPECT_EQ(privacyFieldIsKey(field), c.key) << c.bytes.size();
    }
}

TEST(PlcFile, SetsReadRecordsByNameAndRefusesABadFileWhole) {
    const image::ConfigImage img = plant(image::Snmp_Version2);
    const AgentSetup setup = agentSetup(img);
    DataArray read{};
    // Accepts comment lines, blank lines, leading blanks and CRLF endings. temp sits at position
    // 10 with 16 bits, so 0x1234 lands low byte first: read[10]=0x34, read[11]=0x12. The 32-bit
    // unnamed record holds 4 bytes, so "ab" is padded with two zero bytes.
    ASSERT_TRUE(applyPlcFile("# plant values\n temp = 0x1234\r\n\nbufferinval2 = ab\n", setup, read).ok());
    EXPECT_EQ(read[10], 0x34);
    EXPECT_EQ(read[11], 0x12);
    EXPECT_EQ(image::recordOctets(read, img.readRecords[1]), std::string("ab\0\0", 4));

    struct Case {
        const char* text;
        const char* error;
    } const cases[] = {
        {"temp = 1\nsetpoint = 5\n", "line 2: \"setpoint\" is not a read record of the configuration"},
        {"temp = 1\ntemp 5\n", "line 2: not NAME = VALUE"},
        {"temp = 70000\n", "line 1: temp: the value must lie between 0 and 65535 (16 bits)"},
        {"bufferinval2 = abcde\n", "line 1: bufferinval2: the value has 5 bytes; the object holds at most 4"},
    };
    for (const Case& c : cases) {
        const DataArray before = read;
        const platform::Status applied = applyPlcFile(c.text, setup, read);
        EXPECT_EQ(applied.error(), c.error);
        EXPECT_EQ(read, before); // nothing of a refused file is taken
    }
}

TEST(PlcAnimation, IntegersCountAndStringsAlternate) {
    const image::ConfigImage img = plant(image::Snmp_Version2);
    const AgentSetup setup = agentSetup(img);
    DataArray read{};
    // Starts temp at its largest 16-bit value, so step 1 must wrap it to 0 without carrying into
    // byte 12. String records are filled with 0x55 on step 1 and 0xAA on step 2, while the integer
    // counts on to 1.
    image::writeRecordBits(read, img.readRecords[0], 0xFFFF);
    animateReadRecords(read, setup, 1);
    EXPECT_EQ(image::recordInteger(read, img.readRecords[0]), 0); // wraps within its 16 bits
    EXPECT_EQ(read[12], 0);
    EXPECT_EQ(image::recordOctets(read, img.readRecords[1]), "\x55\x55\x55\x55");
    animateReadRecords(read, setup, 2);
    EXPECT_EQ(image::recordInteger(read, img.readRecords[0]), 1);
    EXPECT_EQ(image::recordOctets(read, img.readRecords[1]), "\xAA\xAA\xAA\xAA");
}

} // namespace
