#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The UDP boot protocol between the update tool and the converter's boot loader (tools/PROTOCOL.md).
namespace uc::boot {

inline constexpr uint8_t Protocol_Version = 2;
inline constexpr size_t Header_Size = 14;
inline constexpr size_t Crc_Size = 4;
inline constexpr size_t Max_Block = 1024; // data bytes of one WRITE or READ
inline constexpr uint8_t Reply_Flag = 0x80;
// The device carries out a request at most once: it remembers the sequence numbers of the newest
// Replay_Window requests of its session (and their replies) and ignores anything older.
inline constexpr uint32_t Replay_Window = 64;

enum class Command : uint8_t {
    Info = 0x01,
    GoToBoot = 0x02,
    Erase = 0x03,
    Write = 0x04,
    Read = 0x05,
    Css = 0x06,
    Wid = 0x07,
    GoToApp = 0x08,
};

enum class Status : uint8_t {
    Ok = 0,
    BadRequest = 1,  // payload too short or inconsistent
    OutOfRange = 2,  // address range outside the flash
    NotErased = 3,   // a write would need bits set that are cleared
    WrongBank = 4,   // address range outside the bank named in the request
    Unsupported = 5, // memory type or command the device does not have
};

std::string statusText(uint8_t status);
const char* commandName(uint8_t command);

struct Message {
    uint8_t command = 0; // a reply has Reply_Flag set
    uint32_t sequence = 0;
    std::vector<uint8_t> payload;
    uint32_t session = 0; // the device's session; 0 in an INFO request that does not know it yet
};

// CRC-32 (IEEE 802.3, reflected, init and final xor 0xFFFFFFFF).
uint32_t crc32(std::span<const uint8_t> data);

// "UB", version, command, session (u32), sequence (u32), payload length (u16), payload, CRC-32 of
// all before it.
std::vector<uint8_t> encode(const Message& message);
// Nothing for a datagram that is too short, has another magic or version, a wrong length or CRC.
std::optional<Message> decode(std::span<const uint8_t> datagram);

// Big-endian payload fields.
void putU8(std::vector<uint8_t>& out, uint8_t v);
void putU16(std::vector<uint8_t>& out, uint16_t v);
void putU32(std::vector<uint8_t>& out, uint32_t v);

class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : m_data(data) {}
    bool u8(uint8_t& v);
    bool u16(uint16_t& v);
    bool u32(uint32_t& v);
    std::span<const uint8_t> rest() const { return m_data.subspan(m_pos); }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

// The converter's memory map as the boot loader knows it.
inline constexpr uint32_t Flash_Size = 0x80000;
inline constexpr uint32_t Sector_Size = 0x1000;
inline constexpr uint32_t Firmware_Bank_Start = 0x8000;
inline constexpr uint32_t Config_Bank_Start = 0x68000;
inline constexpr uint32_t Config_Bank_End = 0x78000;

// The ports a converter answers on unless its job names others.
inline constexpr uint16_t Default_Application_Port = 5000;
inline constexpr uint16_t Default_Boot_Port = 2008;
inline constexpr uint16_t Default_Boot_Port_Sec = 2007;

// Bank 1 firmware, bank 2 configuration, bank 0 any address. Nothing for an unknown bank.
struct Range {
    uint32_t begin;
    uint32_t end;
};
std::optional<Range> bankRange(uint8_t bank);

} // namespace uc::boot
