#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// PROFINET DCP frames (IEC 61158-6-10): Ethernet II, EtherType 0x8892, a 12-byte DCP header and
// blocks of option, suboption, length and data, each padded to an even length. Every field is
// big-endian. Decoding checks every length against the bytes that are really there.
namespace uc::dcp {

using Mac = std::array<uint8_t, 6>;
using Ipv4 = std::array<uint8_t, 4>;

inline constexpr uint16_t Ether_Type = 0x8892;
inline constexpr uint16_t Vlan_Type = 0x8100;
inline constexpr Mac Identify_Multicast{0x01, 0x0E, 0xCF, 0x00, 0x00, 0x00};
inline constexpr size_t Ethernet_Header = 14;
inline constexpr size_t Dcp_Header = 12;     // frame id to the blocks' length
inline constexpr size_t Min_Frame = 60;      // without the frame check sequence; shorter frames are padded
inline constexpr size_t Max_Dcp_Data = 1416; // the blocks of one frame at most
inline constexpr size_t Max_Name = 240;      // NameOfStation

inline constexpr uint16_t Frame_Hello = 0xFEFC;
inline constexpr uint16_t Frame_Get_Set = 0xFEFD;
inline constexpr uint16_t Frame_Identify_Request = 0xFEFE;
inline constexpr uint16_t Frame_Identify_Response = 0xFEFF;

enum class Service : uint8_t { Get = 3, Set = 4, Identify = 5, Hello = 6 };
inline constexpr uint8_t Type_Request = 0;
inline constexpr uint8_t Type_Response_Success = 1;
inline constexpr uint8_t Type_Response_Unsupported = 5;

// Options and suboptions.
inline constexpr uint8_t Option_Ip = 1;
inline constexpr uint8_t Sub_Ip_Mac = 1;
inline constexpr uint8_t Sub_Ip_Parameter = 2;
inline constexpr uint8_t Option_Device = 2;
inline constexpr uint8_t Sub_Device_Vendor = 1;
inline constexpr uint8_t Sub_Device_Name = 2;
inline constexpr uint8_t Sub_Device_Id = 3;
inline constexpr uint8_t Sub_Device_Role = 4;
inline constexpr uint8_t Sub_Device_Options = 5;
inline constexpr uint8_t Option_Control = 5;
inline constexpr uint8_t Sub_Control_Start = 1;
inline constexpr uint8_t Sub_Control_Stop = 2;
inline constexpr uint8_t Sub_Control_Signal = 3;
inline constexpr uint8_t Sub_Control_Response = 4;
inline constexpr uint8_t Option_All = 0xFF;
inline constexpr uint8_t Sub_All = 0xFF;

// BlockQualifier of a Set: kept until the device restarts, or stored.
inline constexpr uint16_t Qualifier_Temporary = 0;
inline constexpr uint16_t Qualifier_Permanent = 1;
inline constexpr uint16_t Signal_Flash_Once = 0x0100;

// BlockInfo of the IP parameter block.
inline constexpr uint16_t Ip_Info_Not_Set = 0;
inline constexpr uint16_t Ip_Info_Set = 1;
inline constexpr uint16_t Ip_Info_Dhcp = 2;
inline constexpr uint16_t Ip_Info_Conflict = 0x80;

// BlockError of a Control/Response block.
enum class BlockError : uint8_t {
    None = 0,
    OptionUnsupported = 1,
    SuboptionUnsupported = 2,
    SuboptionNotSet = 3,
    Resource = 4,
    LocalReasons = 5,
    InOperation = 6,
};
std::string blockErrorText(uint8_t error);

struct Block {
    uint8_t option = 0;
    uint8_t suboption = 0;
    std::vector<uint8_t> data; // the bytes after the block length, without the padding

    bool operator==(const Block&) const = default;
};

struct Frame {
    Mac destination{};
    Mac source{};
    uint16_t frameId = 0;
    uint8_t service = 0;
    uint8_t serviceType = 0;
    uint32_t xid = 0;
    // ResponseDelayFactor in an Identify request sent to the multicast address, 0 elsewhere.
    uint16_t responseDelay = 0;
    std::vector<Block> blocks;
    // A Get request carries option/suboption pairs without lengths, not blocks.
    std::vector<std::pair<uint8_t, uint8_t>> getOptions;

    bool operator==(const Frame&) const = default;
};

// The frame's bytes, padded to Min_Frame. Block data longer than the frame can carry is the
// caller's fault: nothing is built then (empty result).
std::vector<uint8_t> encode(const Frame& frame);

struct Decoded {
    std::optional<Frame> frame;
    std::string error; // why the bytes are not a DCP frame, when frame is empty
};
// Reads a frame as it arrived (an optional 802.1Q tag is skipped, trailing padding ignored).
Decoded decode(std::span<const uint8_t> bytes);

// What a device says about itself in an Identify or Get response.
struct DeviceInfo {
    Mac mac{};
    std::string name;
    std::optional<uint16_t> ipInfo; // BlockInfo of the IP parameter block, when it came
    Ipv4 ip{}, mask{}, gateway{};
    std::optional<uint16_t> vendorId, deviceId;
    std::optional<uint8_t> role;
    std::string vendor;

    bool operator==(const DeviceInfo&) const = default;
};
// The device's blocks of a response read into a DeviceInfo; a block too short for its fields
// gives an error, unknown blocks are skipped.
struct ReadInfo {
    std::optional<DeviceInfo> info;
    std::string error;
};
ReadInfo readDeviceInfo(const Frame& response);

// The Control/Response blocks of a Set or Signal response: which option the device refused.
struct SetResult {
    uint8_t option = 0;
    uint8_t suboption = 0;
    uint8_t error = 0;
    bool operator==(const SetResult&) const = default;
};
std::optional<std::vector<SetResult>> readSetResults(const Frame& response);

// Requests as the client sends them.
Frame identifyAll(const Mac& source, uint32_t xid, uint16_t responseDelayFactor);
Frame identifyByName(const Mac& source, uint32_t xid, std::string_view name, uint16_t responseDelayFactor);
Frame getRequest(const Mac& device, const Mac& source, uint32_t xid,
                 std::vector<std::pair<uint8_t, uint8_t>> options);
Frame setNameRequest(const Mac& device, const Mac& source, uint32_t xid, std::string_view name,
                     bool permanent);
Frame setIpRequest(const Mac& device, const Mac& source, uint32_t xid, const Ipv4& ip, const Ipv4& mask,
                   const Ipv4& gateway, bool permanent);
Frame signalRequest(const Mac& device, const Mac& source, uint32_t xid);

// Block builders.
Block nameBlock(std::string_view name, std::optional<uint16_t> info);
Block ipBlock(uint16_t infoOrQualifier, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway);
Block responseBlock(uint8_t option, uint8_t suboption, uint8_t error);

std::string formatMac(const Mac& mac);              // "02:00:00:00:00:01"
std::optional<Mac> parseMac(std::string_view text); // "02:00:00:00:00:01" or with "-"
std::string formatIp(const Ipv4& ip);

} // namespace uc::dcp
