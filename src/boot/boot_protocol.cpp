/*
 * Converts messages to and from their wire form. A datagram is 'U', 'B', the protocol version and
 * the command byte, then big-endian session, sequence and payload length, then the payload, then a
 * CRC-32 over everything before it. decode rejects a datagram whose size, magic bytes, version,
 * length or checksum do not agree. Reader provides bounds-checked big-endian reads that report
 * when the data runs short, and the remaining functions turn status and command codes into text
 * and bank numbers into address ranges.
 */
#include "boot/boot_protocol.hpp"

#include <array>

namespace uc::boot {

std::string statusText(uint8_t status) {
    switch (static_cast<Status>(status)) {
    case Status::Ok:
        return "done";
    case Status::BadRequest:
        return "malformed request";
    case Status::OutOfRange:
        return "address outside the flash memory";
    case Status::NotErased:
        return "memory not erased";
    case Status::WrongBank:
        return "address outside the memory bank";
    case Status::Unsupported:
        return "not supported by the device";
    }
    // Codes outside the enum fall through to this numbered text.
    return "unknown status " + std::to_string(status);
}

const char* commandName(uint8_t command) {
    // Reply_Flag is masked off, so a request and its reply get the same name.
    switch (static_cast<Command>(command & ~Reply_Flag)) {
    case Command::Info:
        return "INFO";
    case Command::GoToBoot:
        return "GO_TO_BOOT";
    case Command::Erase:
        return "ERASE";
    case Command::Write:
        return "WRITE";
    case Command::Read:
        return "READ";
    case Command::Css:
        return "CSS";
    case Command::Wid:
        return "WID";
    case Command::GoToApp:
        return "GO_TO_APP";
    }
    return "?";
}

namespace {

// Builds the standard reflected CRC-32 lookup table at compile time, one entry per byte value.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto Crc_Table = makeCrcTable();

} // namespace

uint32_t crc32(std::span<const uint8_t> data) {
    // Starts from all ones and inverts the result at the end, as the standard CRC-32 does.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : data)
        c = Crc_Table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
// Big-endian, high byte first; for example, 0x1234 gives 0x12 then 0x34.
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, static_cast<uint16_t>(v >> 16));
    putU16(out, static_cast<uint16_t>(v));
}

bool Reader::u8(uint8_t& v) {
    if (m_pos + 1 > m_data.size())
        return false;
    v = m_data[m_pos++];
    return true;
}
bool Reader::u16(uint16_t& v) {
    uint8_t a = 0, b = 0;
    // The length is checked once up front, so both u8 reads succeed and the position is never left
    // half-advanced.
    if (m_pos + 2 > m_data.size())
        return false;
    u8(a);
    u8(b);
    v = static_cast<uint16_t>(a << 8 | b);
    return true;
}
bool Reader::u32(uint32_t& v) {
    uint16_t a = 0, b = 0;
    if (m_pos + 4 > m_data.size())
        return false;
    u16(a);
    u16(b);
    v = static_cast<uint32_t>(a) << 16 | b;
    return true;
}

std::vector<uint8_t> encode(const Message& m) {
    std::vector<uint8_t> out{'U', 'B', Protocol_Version, m.command};
    putU32(out, m.session);
    putU32(out, m.sequence);
    putU16(out, static_cast<uint16_t>(m.payload.size()));
    out.insert(out.end(), m.payload.begin(), m.payload.end());
    putU32(out, crc32(out));
    return out;
}

std::optional<Message> decode(std::span<const uint8_t> d) {
    // The minimum-size check guarantees that the header reads below succeed.
    if (d.size() < Header_Size + Crc_Size)
        return std::nullopt;
    if (d[0] != 'U' || d[1] != 'B' || d[2] != Protocol_Version)
        return std::nullopt;
    Reader r(d);
    uint8_t skip = 0;
    Message m;
    uint16_t length = 0;
    r.u8(skip);
    r.u8(skip);
    r.u8(skip);
    r.u8(m.command);
    r.u32(m.session);
    r.u32(m.sequence);
    r.u16(length);
    // The total must be exactly header plus length plus CRC; extra or missing bytes reject the
    // datagram.
    if (d.size() != Header_Size + length + Crc_Size)
        return std::nullopt;
    Reader tail(d.subspan(Header_Size + length));
    uint32_t crc = 0;
    tail.u32(crc);
    // The checksum covers the header and the payload.
    if (crc != crc32(d.first(Header_Size + length)))
        return std::nullopt;
    m.payload.assign(d.begin() + Header_Size, d.begin() + static_cast<long>(Header_Size + length));
    return m;
}

std::optional<Range> bankRange(uint8_t bank) {
    switch (bank) {
    case 0:
        // Bank 0 covers the whole flash; bank numbers other than 0 to 2 give nothing.
        return Range{0, Flash_Size};
    case 1:
        return Range{Firmware_Bank_Start, Config_Bank_Start};
    case 2:
        return Range{Config_Bank_Start, Config_Bank_End};
    default:
        return std::nullopt;
    }
}

} // namespace uc::boot
