// DCP frames in and out: the bytes a request is built of, and what the decoder makes of frames as
// they arrive from the wire, cut short, too long or hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dcp/dcp_frame.hpp"

namespace uc::dcp {
namespace {

// Keeps only the hex digits of text, so the spaces that group fields in the cases are ignored,
// then reads the digits two at a time into bytes. A last unpaired digit is dropped because the
// loop needs both i and i+1, so "0a 1" gives the single byte 0x0a.
std::vector<uint8_t> hex(std::string_view text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

constexpr Mac Pc{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
constexpr Mac Device{0x02, 0x00, 0x00, 0x00, 0x00, 0x02};
// Destination first, then source, then EtherType 8892, the one value the decoder accepts.
// EthToDevice swaps the two addresses for the requests the PC sends to one device.
const std::string Eth = "020000000001 020000000002 8892"; // to the PC from the device
const std::string EthToDevice = "020000000002 020000000001 8892";

// Each case is checked both ways: the encoder must produce the hand-written bytes, and decoding
// what it built must give back a Frame equal to the one passed in.
TEST(DcpFrame, RequestsAreBuiltFieldByField) {
    struct Case {
        const char* what;
        Frame frame;
        std::string bytes; // without the padding to 60 bytes
    };
    // The block length leaves out the pad byte of an odd block, but the data length counts it. For
    // the name "abc" the block says 0003, and the data length 0008 is 4 header bytes plus 3 plus 1
    // pad. The permanent Set says 0005 for its qualifier 0001 and 3 name bytes, and 000a for all
    // ten. The temporary address Set carries qualifier 0000 and 12 address bytes, so its block
    // says 000e and the data length 0012.
    const Case cases[] = {
        {"Identify All with its delay factor", identifyAll(Pc, 0x01020304, 100),
         "010ecf000000 020000000001 8892 fefe 05 00 01020304 0064 0004 ffff 0000"},
        {"Identify by name", identifyByName(Pc, 7, "abc", 1),
         "010ecf000000 020000000001 8892 fefe 05 00 00000007 0001 0008 0202 0003 616263 00"},
        {"Get lists option pairs without lengths", getRequest(Device, Pc, 9, {{2, 2}, {1, 2}}),
         EthToDevice + "fefd 03 00 00000009 0000 0004 0202 0102"},
        {"permanent Set of the name, odd length padded", setNameRequest(Device, Pc, 1, "dev", true),
         EthToDevice + "fefd 04 00 00000001 0000 000a 0202 0005 0001 646576 00"},
        {"temporary Set of the address",
         setIpRequest(Device, Pc, 2, {192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}, false),
         EthToDevice + "fefd 04 00 00000002 0000 0012 0102 000e 0000 c0a8000a ffffff00 c0a80001"},
        {"Signal flashes once", signalRequest(Device, Pc, 3),
         EthToDevice + "fefd 04 00 00000003 0000 0008 0503 0004 0000 0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> expected = hex(c.bytes);
        // encode pads short frames with zeros up to Min_Frame, so the expectation is padded the
        // same way; std::max leaves an expectation that is already longer untouched.
        expected.resize(std::max(expected.size(), Min_Frame), 0);
        const std::vector<uint8_t> built = encode(c.frame);
        EXPECT_EQ(built, expected);
        // The built bytes include that padding, so this also checks that the decoder stops at the
        // data length instead of reading the zeros as blocks.
        const Decoded back = decode(built);
        ASSERT_TRUE(back.frame) << back.error;
        EXPECT_EQ(*back.frame, c.frame);
    }
}

TEST(DcpFrame, FramesFromTheWire) {
    // The common head of a response from Device: frame id feff followed by the same header fields
    // the requests carry. Each case appends its own data length and blocks.
    const std::string response = Eth + "feff 05 01 00000005 0000";
    struct Case {
        const char* what;
        std::string bytes;
        std::string error; // empty: decodes
        size_t blocks = 0;
    };
    // In the first case, 000f (15) covers the 0202 block of 4+5 bytes plus its pad, and the 0203
    // block of 4+1 bytes with no pad after it. The oversized case announces 0590 (1424) and
    // supplies 1480 zero bytes, so only the 1416 limit can refuse it.
    const Case cases[] = {
        {"Identify response, odd block without its padding at the end",
         response + "000f 0202 0005 0000 616263 00 0203 0001 07", "", 2},
        {"802.1Q tag before the EtherType",
         "020000000001 020000000002 8100 0000 8892 feff 05 01 00000005 0000 0000", "", 0},
        {"trailing Ethernet padding after the blocks", response + "0004 0204 0000 000000000000", "", 1},
        {"shorter than an Ethernet header", "020000000001 0200000000", "shorter than an Ethernet header"},
        {"cut inside the VLAN tag", "020000000001 020000000002 8100 00", "inside its VLAN tag"},
        {"not PROFINET", "020000000001 020000000002 0800 4500", "is not PROFINET"},
        {"cyclic real-time frame id", Eth + "8000 05 01 00000005 0000 0000", "is not a DCP frame"},
        {"cut inside the DCP header", Eth + "feff 05 01 0000", "inside the DCP header"},
        {"blocks announced beyond the frame", response + "0010 0202 0002", "announces 16 bytes of blocks"},
        {"oversized data length", response + "0590" + std::string(2960, '0'), "more than 1416"},
        {"block header cut off", response + "0002 0202", "block header is cut off"},
        {"block length beyond the data", response + "0006 0202 ffff 0000", "announces 65535 bytes"},
        {"Get request with half an option pair", EthToDevice + "fefd 03 00 00000001 0000 0003 020201",
         "odd length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = decode(hex(c.bytes));
        // An empty error marks a frame that must decode, and its block count is checked. Otherwise
        // decoding must fail and its message must contain the fragment, so rewording a message
        // breaks these cases.
        if (c.error.empty()) {
            ASSERT_TRUE(d.frame) << d.error;
            EXPECT_EQ(d.frame->blocks.size(), c.blocks);
        } else {
            EXPECT_FALSE(d.frame);
            EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
        }
    }
}

// The frame's source becomes the device's MAC. In the device id block, the bytes after the first
// two give vendor 0x012C and device 0x00E8, read big-endian. The role and vendor blocks likewise
// skip two leading bytes.
TEST(DcpFrame, DeviceInfoFromTheBlocks) {
    Frame r;
    r.source = Device;
    r.blocks = {nameBlock("uc51820-1", 0),
                ipBlock(Ip_Info_Set, {192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}),
                {Option_Device, Sub_Device_Id, {0, 0, 0x01, 0x2C, 0x00, 0xE8}},
                {Option_Device, Sub_Device_Role, {0, 0, 0x01, 0}},
                {Option_Device, Sub_Device_Vendor, {0, 0, 'U', 'C'}},
                {0x80, 0x01, {1, 2, 3}}}; // a manufacturer's block is skipped
    const ReadInfo read = readDeviceInfo(r);
    ASSERT_TRUE(read.info) << read.error;
    EXPECT_EQ(read.info->mac, Device);
    EXPECT_EQ(read.info->name, "uc51820-1");
    EXPECT_EQ(formatIp(read.info->ip), "192.168.0.10");
    EXPECT_EQ(formatIp(read.info->gateway), "192.168.0.1");
    EXPECT_EQ(read.info->vendorId, 0x012C);
    EXPECT_EQ(read.info->deviceId, 0x00E8);
    EXPECT_EQ(read.info->role, 1);
    EXPECT_EQ(read.info->vendor, "UC");

    // Blocks too short for their fields, and a name longer than any station name.
    const std::pair<Block, const char*> hostile[] = {
        {{Option_Ip, Sub_Ip_Parameter, std::vector<uint8_t>(13)}, "IP parameter block has 13 bytes"},
        {{Option_Device, Sub_Device_Id, {0, 0, 1}}, "device id block has 3 bytes"},
        {{Option_Device, Sub_Device_Name, {0}}, "NameOfStation block has 1 bytes"},
        {nameBlock(std::string(241, 'a'), 0), "241 bytes, more than 240"},
        {{Option_Device, Sub_Device_Role, {0, 0}}, "device role block has 2 bytes"},
    };
    // Each hostile block is read alone in an otherwise empty Frame and must make readDeviceInfo
    // fail with a message naming its size. The IP block has 13 bytes, one fewer than the 14 the
    // address Set above carries; the 241-byte name is one over the 240 limit.
    for (const auto& [block, error] : hostile) {
        SCOPED_TRACE(error);
        Frame bad;
        bad.blocks = {block};
        const ReadInfo badRead = readDeviceInfo(bad);
        EXPECT_FALSE(badRead.info);
        EXPECT_NE(badRead.error.find(error), std::string::npos) << badRead.error;
    }
}

// readSetResults turns each response block into {option, suboption, error}, as {2, 2, 0} and {1,
// 2, 5} show for the name and address blocks. blockErrorText names any code it does not know, such
// as 200.
TEST(DcpFrame, SetResultsAndTheirMessages) {
    Frame r;
    r.blocks = {responseBlock(Option_Device, Sub_Device_Name, 0),
                responseBlock(Option_Ip, Sub_Ip_Parameter, 5)};
    const auto results = readSetResults(r);
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, (std::vector<SetResult>{{2, 2, 0}, {1, 2, 5}}));
    EXPECT_NE(blockErrorText(5).find("refused"), std::string::npos);
    EXPECT_NE(blockErrorText(200).find("unknown block error 200"), std::string::npos);
    // Two bytes hold the option pair but no error byte, and one such block is enough to make the
    // whole read fail.
    r.blocks = {{Option_Control, Sub_Control_Response, {2, 2}}};
    EXPECT_FALSE(readSetResults(r)) << "a result block without its error byte";
}

TEST(DcpFrame, MacAddresses) {
    EXPECT_EQ(parseMac("02:00:00:00:00:02"), Device);
    EXPECT_EQ(parseMac("02-00-00-00-00-02"), Device);
    // The bad inputs break one rule each: empty, five groups, a non-hex digit, mixed separators, a
    // three-digit group.
    for (const char* bad :
         {"", "02:00:00:00:00", "02:00:00:00:00:0g", "02:00-00:00:00:02", "02:00:00:00:00:020"})
        EXPECT_FALSE(parseMac(bad)) << bad;
    EXPECT_EQ(formatMac(Device), "02:00:00:00:00:02");
}

} // namespace
} // namespace uc::dcp
