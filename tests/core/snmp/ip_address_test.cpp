/*
 * Pins the value and validity parseIpAddress gives for each text. The value is checked for invalid
 * text too, fixing what the parser leaves after it stops at a fault.
 */
#include <gtest/gtest.h>

#include "core/snmp/ip_address.hpp"

namespace {

struct IpCase {
    const char* text;
    uint32_t value;
    bool valid;
};

// A blank is skipped only before the first part. Parts may be written in hexadecimal with the
// prefixes the "$C0" case shows.
const IpCase cases[] = {IpCase{"192.168.1.125", 0xC0A8017Du, true},   //
                        IpCase{"0.0.0.0", 0u, true},                  //
                        IpCase{"255.255.255.255", 0xFFFFFFFFu, true}, //
                        IpCase{"", 0u, false},                        //
                        IpCase{"192.168.1", 0xC0A80001u, false},      // third part missing
                        IpCase{"1.2.3.4.5", 0x01020300u, false},      // fourth part is "4.5"
                        IpCase{"256.1.1.1", 0x00010101u, false},      // out of range: octet 0
                        IpCase{"10.-1.0.1", 0x0A000001u, false},      //
                        IpCase{"10.0.0.1 ", 0x0A000000u, false},      // a trailing blank is no number
                        IpCase{" 10.0.0.1", 0x0A000001u, true},       // leading blanks are skipped
                        IpCase{"$C0.0xA8.1.x7D", 0xC0A8017Du, true},  // hexadecimal parts
                        IpCase{"1..3.4", 0x01000304u, false},         // empty part
                        IpCase{"abc", 0u, false},                     //
                        IpCase{"1.2.3.", 0x01020300u, false}};        // empty fourth part

// Both fields are compared for each text, which is quoted so that leading and trailing blanks
// show.
TEST(IpAddressParse, YieldsValueAndValidity) {
    for (const IpCase& c : cases) {
        const uc::snmp::IpParse p = uc::snmp::parseIpAddress(c.text);
        EXPECT_EQ(p.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(p.valid, c.valid) << '"' << c.text << '"';
    }
}

} // namespace
