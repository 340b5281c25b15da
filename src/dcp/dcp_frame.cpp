/*
 * Turns DCP frames into wire bytes and back, and reads the device data they carry. encode lays out
 * the Ethernet and DCP headers, then either the Get option list or the padded blocks. decode
 * reverses this, checking every announced length against the bytes present and failing with a
 * reason a person can read. readDeviceInfo and readSetResults interpret the blocks of a decoded
 * response, while the request and block builders make the frames the client sends. The MAC and IP
 * helpers format and parse addresses for display and input.
 */
#include "dcp/dcp_frame.hpp"

#include "core/platform/number.hpp"

#include <algorithm>
#include <cstdio>

namespace uc::dcp {

namespace {

// Big-endian: put16(0x1234) appends 0x12 then 0x34. put32 writes the high half first, so
// 0x01020304 becomes 01 02 03 04.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v >> 16));
    put16(out, static_cast<uint16_t>(v));
}
// Reads big-endian. The caller must already have checked that at + 1 (at + 3 for get32) lies
// inside the span.
uint16_t get16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}
uint32_t get32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(get16(b, at)) << 16 | get16(b, at + 2);
}
void putMac(std::vector<uint8_t>& out, const Mac& mac) {
    out.insert(out.end(), mac.begin(), mac.end());
}

// Fills a request's header only. responseDelay stays 0, and callers set it only for the multicast
// Identify.
Frame request(const Mac& destination, const Mac& source, uint16_t frameId, Service service, uint32_t xid) {
    Frame f;
    f.destination = destination;
    f.source = source;
    f.frameId = frameId;
    f.service = static_cast<uint8_t>(service);
    f.serviceType = Type_Request;
    f.xid = xid;
    return f;
}

// Set requests put a 2-byte BlockQualifier before the value; e.g. qualifier 1 and name "ab" give
// 00 01 'a' 'b'.
std::vector<uint8_t> withQualifier(uint16_t qualifier, std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    put16(out, qualifier);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Bytes are taken as they are: no character set is checked, and embedded zero bytes stay in the
// string.
std::string text(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// A value outside the enum matches no case and falls through to the numbered message; e.g. 9 gives
// "unknown block error 9".
std::string blockErrorText(uint8_t error) {
    switch (static_cast<BlockError>(error)) {
    case BlockError::None:
        return "no error";
    case BlockError::OptionUnsupported:
        return "the device does not support this option";
    case BlockError::SuboptionUnsupported:
        return "the device does not support this suboption or has no such data";
    case BlockError::SuboptionNotSet:
        return "the suboption could not be set";
    case BlockError::Resource:
        return "the device lacks the resources to carry out the request";
    case BlockError::LocalReasons:
        return "the device refused the setting for reasons of its own (for example a value it does not "
               "accept)";
    case BlockError::InOperation:
        return "the device is in operation with a controller and refuses the setting";
    }
    return "unknown block error " + std::to_string(error);
}

std::vector<uint8_t> encode(const Frame& frame) {
    std::vector<uint8_t> data;
    // A Get request lists option/suboption pairs with no lengths or padding; every other frame
    // carries full blocks.
    if (frame.service == static_cast<uint8_t>(Service::Get) && frame.serviceType == Type_Request) {
        for (const auto& [option, suboption] : frame.getOptions) {
            data.push_back(option);
            data.push_back(suboption);
        }
    } else {
        for (const Block& b : frame.blocks) {
            // Checked per block before its size is written as 16 bits. The total is checked again
            // once all blocks are in.
            if (b.data.size() > Max_Dcp_Data)
                return {};
            data.push_back(b.option);
            data.push_back(b.suboption);
            // The length field holds the unpadded data size, and an odd block gets one zero byte:
            // a 5-byte block takes 4 + 5 + 1 = 10 bytes.
            put16(data, static_cast<uint16_t>(b.data.size()));
            data.insert(data.end(), b.data.begin(), b.data.end());
            if (b.data.size() % 2)
                data.push_back(0);
        }
    }
    if (data.size() > Max_Dcp_Data)
        return {};
    // Layout: destination, source and EtherType (14 bytes); then frame id, service, service type,
    // xid, response delay and data length (12 bytes); then the data.
    std::vector<uint8_t> out;
    putMac(out, frame.destination);
    putMac(out, frame.source);
    put16(out, Ether_Type);
    put16(out, frame.frameId);
    out.push_back(frame.service);
    out.push_back(frame.serviceType);
    put32(out, frame.xid);
    put16(out, frame.responseDelay);
    put16(out, static_cast<uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The DCP length field leaves out this trailing padding, so decode ignores it. E.g. Identify
    // All with one empty block is 26 + 4 = 30 bytes, padded to 60.
    if (out.size() < Min_Frame)
        out.resize(Min_Frame, 0);
    return out;
}

Decoded decode(std::span<const uint8_t> bytes) {
    const auto fail = [](std::string why) { return Decoded{std::nullopt, std::move(why)}; };
    // At least 14 bytes are needed before the EtherType can be read.
    if (bytes.size() < Ethernet_Header)
        return fail("the frame has " + std::to_string(bytes.size()) +
                    " bytes, shorter than an Ethernet header");
    Frame f;
    std::copy_n(bytes.begin(), 6, f.destination.begin());
    std::copy_n(bytes.begin() + 6, 6, f.source.begin());
    size_t at = 12;
    uint16_t type = get16(bytes, at);
    at += 2;
    // An 802.1Q tag is 4 bytes: the tag control field, then the real EtherType, which replaces the
    // one read before.
    if (type == Vlan_Type) {
        if (bytes.size() < at + 4)
            return fail("the frame ends inside its VLAN tag");
        type = get16(bytes, at + 2);
        at += 4;
    }
    if (type != Ether_Type)
        return fail("EtherType " + std::to_string(type) + " is not PROFINET");
    if (bytes.size() < at + Dcp_Header)
        return fail("the frame ends inside the DCP header");
    f.frameId = get16(bytes, at);
    // Only the four DCP frame ids, from Hello to Identify Response, are accepted; other PROFINET
    // traffic fails here.
    if (f.frameId < Frame_Hello || f.frameId > Frame_Identify_Response)
        return fail("frame id " + std::to_string(f.frameId) + " is not a DCP frame");
    f.service = bytes[at + 2];
    f.serviceType = bytes[at + 3];
    f.xid = get32(bytes, at + 4);
    f.responseDelay = get16(bytes, at + 8);
    const uint16_t length = get16(bytes, at + 10);
    at += Dcp_Header;
    // Cannot underflow, because the header check above ensured at + Dcp_Header <= size.
    const size_t available = bytes.size() - at;
    // Bytes past the announced length (Ethernet padding) are ignored; fewer bytes than announced
    // fail the decode.
    if (length > available)
        return fail("the DCP header announces " + std::to_string(length) +
                    " bytes of blocks, the frame holds " + std::to_string(available));
    if (length > Max_Dcp_Data)
        return fail("the DCP header announces " + std::to_string(length) + " bytes of blocks, more than " +
                    std::to_string(Max_Dcp_Data));
    const std::span<const uint8_t> data = bytes.subspan(at, length);
    if (f.service == static_cast<uint8_t>(Service::Get) && f.serviceType == Type_Request) {
        // Pairs need an even byte count; e.g. 4 bytes give two pairs.
        if (data.size() % 2)
            return fail("a Get request's option list has an odd length");
        for (size_t i = 0; i < data.size(); i += 2)
            f.getOptions.emplace_back(data[i], data[i + 1]);
        return {std::move(f), {}};
    }
    size_t pos = 0;
    while (pos < data.size()) {
        // Each block needs its 4-byte header (option, suboption, length) in full.
        if (data.size() - pos < 4)
            return fail("a block header is cut off at byte " + std::to_string(pos) + " of the blocks");
        Block b;
        b.option = data[pos];
        b.suboption = data[pos + 1];
        const uint16_t blockLength = get16(data, pos + 2);
        pos += 4;
        // Compared against what remains, so pos + blockLength never runs past the data.
        if (blockLength > data.size() - pos)
            return fail("block " + std::to_string(b.option) + "/" + std::to_string(b.suboption) +
                        " announces " + std::to_string(blockLength) + " bytes, " +
                        std::to_string(data.size() - pos) + " are left");
        b.data.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                      data.begin() + static_cast<std::ptrdiff_t>(pos + blockLength));
        pos += blockLength;
        // Padding is skipped only when more bytes follow. E.g. 10 bytes holding one 5-byte block:
        // the header ends at 4, the data at 9, the padding makes 10 and the loop ends; 9 bytes
        // would decode the same block.
        if (blockLength % 2 && pos < data.size())
            ++pos; // the padding byte; the last block may leave it out
        f.blocks.push_back(std::move(b));
    }
    return {std::move(f), {}};
}

ReadInfo readDeviceInfo(const Frame& response) {
    const auto fail = [](std::string why) { return ReadInfo{std::nullopt, std::move(why)}; };
    DeviceInfo info;
    // The device is known by the frame's source MAC, not by any block.
    info.mac = response.source;
    // Blocks of kinds not handled below are skipped. A repeated block of a handled kind overwrites
    // the earlier value.
    for (const Block& b : response.blocks) {
        const std::span<const uint8_t> d(b.data);
        // Gives an empty string when the block has at least n bytes, otherwise the reason. A
        // reason fails the whole read, and fields already read are discarded.
        const auto need = [&](size_t n, const char* what) -> std::string {
            if (d.size() >= n)
                return {};
            return std::string("the ") + what + " block has " + std::to_string(d.size()) +
                   " bytes, it needs " + std::to_string(n);
        };
        std::string short_;
        if (b.option == Option_Ip && b.suboption == Sub_Ip_Parameter) {
            // A 2-byte BlockInfo, then address, mask and gateway at 4 bytes each: 14 in all.
            if (short_ = need(14, "IP parameter"); short_.empty()) {
                info.ipInfo = get16(d, 0);
                std::copy_n(d.begin() + 2, 4, info.ip.begin());
                std::copy_n(d.begin() + 6, 4, info.mask.begin());
                std::copy_n(d.begin() + 10, 4, info.gateway.begin());
            }
        } else if (b.option == Option_Device && b.suboption == Sub_Device_Name) {
            // After the 2-byte BlockInfo the rest is the name. More than Max_Name bytes fail the
            // whole read; the name is not cut short.
            if (short_ = need(2, "NameOfStation"); short_.empty()) {
                if (d.size() - 2 > Max_Name)
                    return fail("the NameOfStation has " + std::to_string(d.size() - 2) +
                                " bytes, more than " + std::to_string(Max_Name));
                info.name = text(d.subspan(2));
            }
        } else if (b.option == Option_Device && b.suboption == Sub_Device_Vendor) {
            if (short_ = need(2, "vendor text"); short_.empty())
                info.vendor = text(d.subspan(2));
        } else if (b.option == Option_Device && b.suboption == Sub_Device_Id) {
            // BlockInfo, then the vendor id and device id at offsets 2 and 4.
            if (short_ = need(6, "device id"); short_.empty()) {
                info.vendorId = get16(d, 2);
                info.deviceId = get16(d, 4);
            }
        } else if (b.option == Option_Device && b.suboption == Sub_Device_Role) {
            // BlockInfo, then the role in byte 2.
            if (short_ = need(3, "device role"); short_.empty())
                info.role = d[2];
        }
        if (!short_.empty())
            return fail(short_);
    }
    return {info, {}};
}

std::optional<std::vector<SetResult>> readSetResults(const Frame& response) {
    std::vector<SetResult> results;
    // Only Control/Response blocks count. A frame without any gives an empty list, not nothing,
    // and the client treats that empty list as failure.
    for (const Block& b : response.blocks) {
        if (b.option != Option_Control || b.suboption != Sub_Control_Response)
            continue;
        // Each block needs option, suboption and error bytes; one short block voids the whole
        // list.
        if (b.data.size() < 3)
            return std::nullopt;
        results.push_back({b.data[0], b.data[1], b.data[2]});
    }
    return results;
}

Frame identifyAll(const Mac& source, uint32_t xid, uint16_t responseDelayFactor) {
    // Sent to the Identify multicast address with the All selector block, which carries no data.
    Frame f = request(Identify_Multicast, source, Frame_Identify_Request, Service::Identify, xid);
    f.responseDelay = responseDelayFactor;
    f.blocks.push_back({Option_All, Sub_All, {}});
    return f;
}

Frame identifyByName(const Mac& source, uint32_t xid, std::string_view name, uint16_t responseDelayFactor) {
    Frame f = request(Identify_Multicast, source, Frame_Identify_Request, Service::Identify, xid);
    f.responseDelay = responseDelayFactor;
    // The name filter is the bare name, with no qualifier or BlockInfo before it.
    f.blocks.push_back({Option_Device, Sub_Device_Name, std::vector<uint8_t>(name.begin(), name.end())});
    return f;
}

Frame getRequest(const Mac& device, const Mac& source, uint32_t xid,
                 std::vector<std::pair<uint8_t, uint8_t>> options) {
    // Sent to one device. The options become the pair list that encode writes for Get requests.
    Frame f = request(device, source, Frame_Get_Set, Service::Get, xid);
    f.getOptions = std::move(options);
    return f;
}

Frame setNameRequest(const Mac& device, const Mac& source, uint32_t xid, std::string_view name,
                     bool permanent) {
    Frame f = request(device, source, Frame_Get_Set, Service::Set, xid);
    const std::vector<uint8_t> bytes(name.begin(), name.end());
    f.blocks.push_back({Option_Device, Sub_Device_Name,
                        withQualifier(permanent ? Qualifier_Permanent : Qualifier_Temporary, bytes)});
    return f;
}

Frame setIpRequest(const Mac& device, const Mac& source, uint32_t xid, const Ipv4& ip, const Ipv4& mask,
                   const Ipv4& gateway, bool permanent) {
    Frame f = request(device, source, Frame_Get_Set, Service::Set, xid);
    f.blocks.push_back(ipBlock(permanent ? Qualifier_Permanent : Qualifier_Temporary, ip, mask, gateway));
    return f;
}

Frame signalRequest(const Mac& device, const Mac& source, uint32_t xid) {
    Frame f = request(device, source, Frame_Get_Set, Service::Set, xid);
    // The data is the qualifier (always temporary) followed by the signal value: 4 bytes.
    std::vector<uint8_t> data;
    put16(data, Qualifier_Temporary);
    put16(data, Signal_Flash_Once);
    f.blocks.push_back({Option_Control, Sub_Control_Signal, std::move(data)});
    return f;
}

// With `info`, the name gets a 2-byte prefix, as a response's name block carries. Without it, the
// name is bare, as in an Identify filter.
Block nameBlock(std::string_view name, std::optional<uint16_t> info) {
    std::vector<uint8_t> data;
    if (info)
        put16(data, *info);
    data.insert(data.end(), name.begin(), name.end());
    return {Option_Device, Sub_Device_Name, std::move(data)};
}

// This is the 14-byte layout readDeviceInfo expects. The first word is a BlockInfo in a response
// and a qualifier in a Set request.
Block ipBlock(uint16_t infoOrQualifier, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway) {
    std::vector<uint8_t> data;
    put16(data, infoOrQualifier);
    data.insert(data.end(), ip.begin(), ip.end());
    data.insert(data.end(), mask.begin(), mask.end());
    data.insert(data.end(), gateway.begin(), gateway.end());
    return {Option_Ip, Sub_Ip_Parameter, std::move(data)};
}

// The 3 bytes that readSetResults reads back: the option and suboption concerned, then the error.
Block responseBlock(uint8_t option, uint8_t suboption, uint8_t error) {
    return {Option_Control, Sub_Control_Response, {option, suboption, error}};
}

std::string formatMac(const Mac& mac) {
    // 17 characters plus the terminating zero, in lowercase hex.
    char buffer[18];
    std::snprintf(buffer, sizeof buffer, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
    return buffer;
}

std::optional<Mac> parseMac(std::string_view text) {
    if (text.size() != 17)
        return std::nullopt;
    Mac mac{};
    // The separator is taken from position 2 and every later one must equal it, so
    // "02:00-00:00:00:01" is refused.
    const char separator = text[2];
    if (separator != ':' && separator != '-')
        return std::nullopt;
    for (size_t i = 0; i < 6; ++i) {
        // A negative result from hexDigit is taken as a character that is not a hex digit.
        const int hi = platform::hexDigit(text[i * 3]), lo = platform::hexDigit(text[i * 3 + 1]);
        if (hi < 0 || lo < 0 || (i < 5 && text[i * 3 + 2] != separator))
            return std::nullopt;
        mac[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return mac;
}

std::string formatIp(const Ipv4& ip) {
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

} // namespace uc::dcp
