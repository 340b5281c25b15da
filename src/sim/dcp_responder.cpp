/*
 * Answers PROFINET DCP requests for one simulated converter from an in-memory Identity that the
 * constructor loads from the flash image and Set requests change. handle decodes a frame and sorts
 * it into Identify, Get or Set. Identify and Get take their blocks from infoBlocks, with Identify
 * first filtered by matches, while Set hands each block to setName or setIp. A permanent Set goes
 * through storePermanent, which patches the image fetched by the `image` callback, recomputes its
 * checksum and passes it to `rewrite`. m_identity changes only after that succeeds, so a refused
 * permanent Set leaves memory and flash as they were, while a temporary Set changes m_identity
 * alone.
 */
#include "sim/dcp_responder.hpp"

#include <algorithm>

#include "core/app/constants.hpp"
#include "core/image/image_layout.hpp"
#include "core/preflight/station_name.hpp"

namespace uc::sim {

namespace {

using namespace uc::dcp;

// Where the fields live in the image (parameter record offsets below the split equal image offsets).
constexpr size_t Name_At = 80, Name_Size = 16;
constexpr size_t Ip_At = 40, Mask_At = 44, Gateway_At = 48;
constexpr Ipv4 No_Gateway_In_Image{255, 255, 255, 255};

// Reads a big-endian 16-bit value, so bytes 0x00 0xE8 at `at` give 0x00E8; the caller must make
// sure at + 1 lies inside `d`.
uint16_t get16(std::span<const uint8_t> d, size_t at) {
    return static_cast<uint16_t>(d[at] << 8 | d[at + 1]);
}

bool validMask(const Ipv4& m) {
    const uint32_t v = static_cast<uint32_t>(m[0]) << 24 | m[1] << 16 | m[2] << 8 | m[3];
    const uint32_t inverted = ~v;
    return v != 0 && (inverted & (inverted + 1)) == 0;
}

// Views the same bytes as characters without copying, for the checksum helpers and name
// comparisons; the view is only good while the bytes live.
std::string_view asText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

DcpResponder::DcpResponder(Mac mac, std::function<std::vector<uint8_t>()> image,
                           std::function<void(const std::vector<uint8_t>&)> rewrite)
    : m_mac(mac), m_image(std::move(image)), m_rewrite(std::move(rewrite)) {
    // An image that is erased, of the wrong size or fails its checksum leaves the default
    // Identity: no name, zero addresses and ipSet false.
    if (const auto stored = identityOf(m_image()))
        m_identity = *stored;
}

std::optional<DcpResponder::Identity> DcpResponder::identityOf(std::span<const uint8_t> image) {
    if (image.size() != uc::image::Image_Size)
        return std::nullopt;
    const std::string_view bytes = asText(image);
    // The checksum stored in the image must equal the one computed over its parameters, so an
    // erased or partly written image yields nothing.
    if (uc::image::storedChecksum(bytes) != uc::image::parameterChecksum(bytes))
        return std::nullopt;
    Identity id;
    const auto name = image.subspan(Name_At, Name_Size);
    // The name ends at the first zero byte, or fills all 16 bytes when none of them is zero.
    id.name.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    std::copy_n(image.begin() + Ip_At, 4, id.ip.begin());
    std::copy_n(image.begin() + Mask_At, 4, id.mask.begin());
    std::copy_n(image.begin() + Gateway_At, 4, id.gateway.begin());
    if (id.gateway == No_Gateway_In_Image)
        id.gateway = {};
    // ipSet is not stored in the image; any nonzero address counts as set.
    id.ipSet = id.ip != Ipv4{};
    return id;
}

// Each filter block of an Identify is tested on its own, and handle answers only when every one of
// them matches.
bool DcpResponder::matches(const Block& filter) const {
    if (filter.option == Option_All && filter.suboption == Sub_All)
        return true;
    // The name must equal the filter's bytes exactly, so a filter carrying extra padding bytes
    // does not match.
    if (filter.option == Option_Device && filter.suboption == Sub_Device_Name)
        return asText(filter.data) == m_identity.name;
    // The Device ID filter is four bytes, the vendor ID and then the device ID, each big-endian,
    // and both must be this converter's.
    if (filter.option == Option_Device && filter.suboption == Sub_Device_Id)
        return filter.data.size() == 4 && get16(filter.data, 0) == app::Maker_Vendor_ID &&
               get16(filter.data, 2) == Dcp_Device_Id;
    // Only the first byte of the role filter is looked at; it matches when the IO-device bit is
    // set there.
    if (filter.option == Option_Device && filter.suboption == Sub_Device_Role)
        return !filter.data.empty() && (filter.data[0] & Dcp_Role_Io_Device);
    return false; // a filter this device does not know: it cannot be meant
}

std::vector<Block> DcpResponder::infoBlocks(const std::vector<std::pair<uint8_t, uint8_t>>& wanted, bool all,
                                            std::vector<Block>& errors) const {
    // Builds the reply block for one option/suboption pair, or nothing for a pair this device does
    // not serve; each block's data starts with two zero bytes ahead of its value.
    const auto block = [&](uint8_t option, uint8_t suboption) -> std::optional<Block> {
        std::vector<uint8_t> info{0, 0};
        // `with` appends the given bytes after that two-byte prefix and wraps the result, and each
        // call of `block` uses it at most once.
        const auto with = [&](std::initializer_list<uint8_t> bytes) {
            info.insert(info.end(), bytes);
            return Block{option, suboption, info};
        };
        if (option == Option_Ip && suboption == Sub_Ip_Mac)
            return with({m_mac[0], m_mac[1], m_mac[2], m_mac[3], m_mac[4], m_mac[5]});
        if (option == Option_Ip && suboption == Sub_Ip_Parameter) {
            const Identity& i = m_identity;
            // The IP block says whether an address is set, so a device whose settings were cleared
            // answers Ip_Info_Not_Set with zero addresses.
            return ipBlock(i.ipSet ? Ip_Info_Set : Ip_Info_Not_Set, i.ip, i.mask, i.gateway);
        }
        if (option == Option_Device && suboption == Sub_Device_Name)
            return nameBlock(m_identity.name, 0);
        if (option == Option_Device && suboption == Sub_Device_Vendor) {
            // The vendor text is the fixed "UC51820 " followed by the maker name, with no
            // terminating zero.
            const std::string vendor = std::string("UC51820 ") + app::Maker_Name;
            info.insert(info.end(), vendor.begin(), vendor.end());
            return Block{option, suboption, info};
        }
        if (option == Option_Device && suboption == Sub_Device_Id)
            return with({static_cast<uint8_t>(app::Maker_Vendor_ID >> 8),
                         static_cast<uint8_t>(app::Maker_Vendor_ID), static_cast<uint8_t>(Dcp_Device_Id >> 8),
                         static_cast<uint8_t>(Dcp_Device_Id)});
        if (option == Option_Device && suboption == Sub_Device_Role)
            return with({Dcp_Role_Io_Device, 0});
        return std::nullopt;
    };
    std::vector<Block> blocks;
    // For Identify every supported block is sent in this fixed order. Each pair listed here has a
    // branch in `block` that returns a value, so dereferencing its result never meets an empty
    // optional.
    if (all) {
        for (const auto& [o, s] :
             std::initializer_list<std::pair<uint8_t, uint8_t>>{{Option_Ip, Sub_Ip_Mac},
                                                                {Option_Ip, Sub_Ip_Parameter},
                                                                {Option_Device, Sub_Device_Vendor},
                                                                {Option_Device, Sub_Device_Name},
                                                                {Option_Device, Sub_Device_Id},
                                                                {Option_Device, Sub_Device_Role}})
            blocks.push_back(*block(o, s));
        return blocks;
    }
    // For Get, answered pairs go into the result in request order and unsupported ones become
    // error blocks in `errors`. An unknown suboption of a known option (IP or device) gives
    // SuboptionUnsupported, and any other option gives OptionUnsupported.
    for (const auto& [o, s] : wanted) {
        if (auto b = block(o, s))
            blocks.push_back(std::move(*b));
        else
            errors.push_back(responseBlock(o, s,
                                           static_cast<uint8_t>(o == Option_Ip || o == Option_Device
                                                                    ? BlockError::SuboptionUnsupported
                                                                    : BlockError::OptionUnsupported)));
    }
    return blocks;
}

// The flash image is fetched afresh rather than cached, so a permanent Set patches what flash
// holds now, including anything rewritten since construction.
uint8_t DcpResponder::storePermanent(const Identity& changed) {
    std::vector<uint8_t> image = m_image();
    // Only a valid image is patched: an erased or damaged one makes the Set fail with Resource,
    // and flash stays unchanged.
    if (!identityOf(image)) {
        say("dcp: permanent Set refused: the flash holds no valid configuration image");
        return static_cast<uint8_t>(BlockError::Resource);
    }
    // The whole 16-byte name field is zeroed first so that a shorter new name leaves no bytes of
    // the old one behind, since identityOf reads up to the first zero.
    std::fill_n(image.begin() + Name_At, Name_Size, 0);
    std::copy(changed.name.begin(), changed.name.end(), image.begin() + Name_At);
    std::copy(changed.ip.begin(), changed.ip.end(), image.begin() + Ip_At);
    std::copy(changed.mask.begin(), changed.mask.end(), image.begin() + Mask_At);
    const Ipv4 gateway = changed.gateway == Ipv4{} ? No_Gateway_In_Image : changed.gateway;
    std::copy(gateway.begin(), gateway.end(), image.begin() + Gateway_At);
    // The checksum is computed after every field is in place, then stored little-endian: a sum of
    // 0x12345678 goes in as 78 56 34 12 from Checksum_Offset on.
    const uint32_t sum = uc::image::parameterChecksum(asText(image));
    for (size_t i = 0; i < 4; ++i)
        image[uc::image::Checksum_Offset + i] = static_cast<uint8_t>(sum >> (8 * i));
    m_rewrite(image);
    return 0;
}

// The data is a two-byte big-endian block qualifier followed by the name with no terminator; fewer
// than two bytes is refused.
uint8_t DcpResponder::setName(std::span<const uint8_t> data) {
    if (data.size() < 2)
        return static_cast<uint8_t>(BlockError::SuboptionNotSet);
    // Only the permanent bit of the qualifier counts; without it the new name lasts only as long
    // as this responder does.
    const bool permanent = get16(data, 0) & Qualifier_Permanent;
    const std::string name(asText(data.subspan(2)));
    // The name must fit Station_Name_Device_Max characters and pass the preflight station-name
    // checks with no fault; otherwise it is refused with SuboptionNotSet and nothing changes.
    if (name.size() > preflight::Station_Name_Device_Max || !preflight::stationNameFaults(name).empty()) {
        say("dcp: station name \"" + name + "\" refused");
        return static_cast<uint8_t>(BlockError::SuboptionNotSet);
    }
    // Working on a copy keeps m_identity untouched until the permanent store, when one is asked
    // for, has succeeded.
    Identity changed = m_identity;
    changed.name = name;
    if (permanent)
        if (const uint8_t e = storePermanent(changed); e != 0)
            return e;
    m_identity = changed;
    say("dcp: station name set to \"" + name + "\" (" + (permanent ? "permanent" : "temporary") + ")");
    return 0;
}

uint8_t DcpResponder::setIp(std::span<const uint8_t> data) {
    // Fourteen bytes: the qualifier, then address, mask and gateway, four bytes each in network
    // order.
    if (data.size() < 14)
        return static_cast<uint8_t>(BlockError::SuboptionNotSet);
    const bool permanent = get16(data, 0) & Qualifier_Permanent;
    Identity changed = m_identity;
    std::copy_n(data.begin() + 2, 4, changed.ip.begin());
    std::copy_n(data.begin() + 6, 4, changed.mask.begin());
    std::copy_n(data.begin() + 10, 4, changed.gateway.begin());
    // Address, mask and gateway all zero is a request to clear the IP settings, and it is accepted
    // with ipSet false.
    const bool cleared = changed.ip == Ipv4{} && changed.mask == Ipv4{} && changed.gateway == Ipv4{};
    if (!cleared &&
        (changed.ip == Ipv4{} || !validMask(changed.mask) || changed.ip[0] >= 224 || changed.ip[0] == 127)) {
        say("dcp: IP address " + formatIp(changed.ip) + "/" + formatIp(changed.mask) + " refused");
        return static_cast<uint8_t>(BlockError::SuboptionNotSet);
    }
    changed.ipSet = !cleared;
    if (permanent)
        if (const uint8_t e = storePermanent(changed); e != 0)
            return e;
    m_identity = changed;
    say("dcp: IP address set to " + formatIp(changed.ip) + " mask " + formatIp(changed.mask) + " gateway " +
        formatIp(changed.gateway) + " (" + (permanent ? "permanent" : "temporary") + ")");
    return 0;
}

std::optional<DcpResponder::Reply> DcpResponder::handle(std::span<const uint8_t> bytes) {
    const Decoded d = decode(bytes);
    // Frames that do not decode or are not requests, such as other devices' responses, get no
    // answer.
    if (!d.frame || d.frame->serviceType != Type_Request)
        return std::nullopt;
    const Frame& in = *d.frame;
    // Get and Set are answered only when sent to this MAC, while Identify may also come to the
    // multicast address.
    const bool toMe = in.destination == m_mac;
    Frame out;
    // The response goes back to the sender with the same service and xid, so the requester can
    // pair it with its request.
    out.destination = in.source;
    out.source = m_mac;
    out.service = in.service;
    out.serviceType = Type_Response_Success;
    out.xid = in.xid;
    Reply reply;
    if (in.frameId == Frame_Identify_Request && in.service == static_cast<uint8_t>(Service::Identify)) {
        // An Identify with no filter blocks is not answered; an Identify All carries the All/All
        // filter block, which matches.
        if ((!toMe && in.destination != Identify_Multicast) || in.blocks.empty())
            return std::nullopt;
        if (!std::all_of(in.blocks.begin(), in.blocks.end(), [&](const Block& b) { return matches(b); }))
            return std::nullopt;
        out.frameId = Frame_Identify_Response;
        std::vector<Block> unused;
        // All six info blocks are sent. For the delay, a MAC ending 01 2C (300) with a response
        // delay of 128 gives 300 % 128 = 44, so the answer waits 440 ms; a delay of 0 or 1 sends
        // it at once.
        out.blocks = infoBlocks({}, true, unused);
        // Each device answers at its own point of the window the request announces.
        if (in.responseDelay > 1)
            reply.delay = std::chrono::milliseconds(10 * ((m_mac[4] << 8 | m_mac[5]) % in.responseDelay));
    } else if (in.frameId == Frame_Get_Set && toMe && in.service == static_cast<uint8_t>(Service::Get)) {
        out.frameId = Frame_Get_Set;
        std::vector<Block> errors;
        out.blocks = infoBlocks(in.getOptions, false, errors);
        // Error blocks for unsupported pairs follow all the answered blocks, whatever their place
        // in the request.
        out.blocks.insert(out.blocks.end(), errors.begin(), errors.end());
    } else if (in.frameId == Frame_Get_Set && toMe && in.service == static_cast<uint8_t>(Service::Set)) {
        out.frameId = Frame_Get_Set;
        // Every Set block gets its own response block carrying 0 or its error code, so a refused
        // block does not stop the ones after it.
        for (const Block& b : in.blocks) {
            uint8_t error = 0;
            if (b.option == Option_Device && b.suboption == Sub_Device_Name)
                error = setName(b.data);
            else if (b.option == Option_Ip && b.suboption == Sub_Ip_Parameter)
                error = setIp(b.data);
            else if (b.option == Option_Control && b.suboption == Sub_Control_Signal) {
                // Signal is only logged and answered with success.
                say("dcp: Signal received: the converter blinks its LEDs");
            } else if (b.option == Option_Control &&
                       (b.suboption == Sub_Control_Start || b.suboption == Sub_Control_Stop)) {
                // Brackets around a group of Sets: nothing to do.
            } else {
                error = static_cast<uint8_t>(b.option == Option_Ip || b.option == Option_Device ||
                                                     b.option == Option_Control
                                                 ? BlockError::SuboptionUnsupported
                                                 : BlockError::OptionUnsupported);
            }
            out.blocks.push_back(responseBlock(b.option, b.suboption, error));
        }
        // A Set with no blocks at all gets no answer.
        if (out.blocks.empty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    reply.frame = encode(out);
    // An empty encoding means the frame could not be built, and nothing is sent.
    if (reply.frame.empty())
        return std::nullopt;
    return reply;
}

} // namespace uc::sim
