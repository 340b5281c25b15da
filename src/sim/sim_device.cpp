/*
 * Simulates the converter's flash and its boot-loader protocol over datagrams. handle checks the
 * port against the current mode and answers INFO directly; other requests pass through admit and a
 * replay window before execute carries them out on m_flash. Each restart draws a new session
 * number and clears the window, so requests of an earlier session are ignored and a lost reply is
 * resent from m_replies instead of being carried out twice. Writes into the configuration bank are
 * tracked until GoToApp, which hands the written part to onConfigurationImage.
 */
#include "sim/sim_device.hpp"

#include <algorithm>
#include <cstdio>
#include <random>

namespace uc::sim {

using namespace boot;

namespace {

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

// True when address lies in [begin, end] and length bytes from it end at or before end; comparing
// against end - address cannot overflow as address + length could. With {0, Flash_Size}, address
// Flash_Size - 4 with length 8 is refused, and address Flash_Size with length 0 is accepted.
bool inside(uint32_t address, uint32_t length, Range r) {
    return address >= r.begin && address <= r.end && length <= r.end - address;
}

} // namespace

SimDevice::SimDevice(std::vector<uint8_t> flash, Options options)
    : m_flash(std::move(flash)), m_options(options), m_boot(options.startInBoot) {
    // Short flash contents are padded with 0xFF, the erased state, and longer ones are cut to
    // Flash_Size.
    m_flash.resize(Flash_Size, 0xFF);
    // A seed makes the session numbers repeat from run to run; without one, each is drawn from
    // random_device.
    if (options.sessionSeed) {
        m_draw = [random = std::mt19937(*options.sessionSeed)]() mutable {
            return static_cast<uint32_t>(random());
        };
    } else {
        m_draw = [] { return static_cast<uint32_t>(std::random_device()()); };
    }
    restart(m_boot);
}

// A restart of either side forgets the session: requests of the old one are ignored from now on.
void SimDevice::restart(bool boot) {
    m_boot = boot;
    uint32_t session = 0;
    // The new session is never zero and never the one just ended, so no request of the old session
    // can match it.
    while (session == 0 || session == m_session)
        session = m_draw();
    m_session = session;
    m_newest = 0;
    m_seen = 0;
    m_replies.clear();
}

// Whether the request may be carried out (`fresh`), or the cached reply to a repeat, or nothing.
std::optional<std::vector<uint8_t>> SimDevice::admit(const Message& request, bool& fresh) {
    fresh = false;
    if (request.session != m_session)
        return std::nullopt; // another session's request, e.g. one sent before the last restart
    const uint32_t seq = request.sequence;
    // While the window is empty, the first request of a session is fresh whatever its sequence,
    // zero included.
    if (seq > m_newest || (m_newest == 0 && m_seen == 0)) {
        fresh = true;
        return std::nullopt;
    }
    // Example: with newest 10, sequence 8 is 2 behind. If bit 2 of m_seen is set it was already
    // carried out and its cached reply is returned; if the bit is clear it is carried out now, out
    // of order.
    const uint32_t behind = m_newest - seq;
    if (behind >= Replay_Window)
        return std::nullopt; // too old to tell whether it was carried out
    if (!(m_seen >> behind & 1)) {
        fresh = true;
        return std::nullopt;
    }
    // A sequence marked as seen whose reply has been pruned gets no answer.
    if (const auto reply = m_replies.find(seq); reply != m_replies.end())
        return reply->second;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> SimDevice::handle(uint16_t port, std::span<const uint8_t> datagram) {
    const auto request = decode(datagram);
    if (!request || request->command & Reply_Flag)
        return std::nullopt; // damaged or not a request: ignored
    const auto command = static_cast<Command>(request->command);
    if (!m_boot) {
        // The application only answers INFO and GO_TO_BOOT on its own port.
        if (port != Application_Port)
            return std::nullopt;
        if (command != Command::Info && command != Command::GoToBoot)
            return std::nullopt;
    } else if (port != Boot_Port && port != Boot_Port_Sec) {
        return std::nullopt;
    }
    if (command == Command::Info) {
        // INFO changes nothing: it is answered whatever session it names, and tells the session.
        std::vector<uint8_t> payload{static_cast<uint8_t>(Status::Ok)};
        // After the status come the boot flag, flash size, sector size, largest block, replay
        // window and newest sequence, and the reply carries the current session so a client can
        // learn it.
        putU8(payload, m_boot ? 1 : 0);
        putU32(payload, Flash_Size);
        putU32(payload, Sector_Size);
        putU16(payload, static_cast<uint16_t>(Max_Block));
        putU16(payload, static_cast<uint16_t>(Replay_Window));
        putU32(payload, m_newest);
        return encode(
            {static_cast<uint8_t>(request->command | Reply_Flag), request->sequence, payload, m_session});
    }
    // A repeated request (its reply was lost) gets the same reply again and is not carried out
    // twice; so does a copy that arrives late.
    bool fresh = false;
    if (auto cached = admit(*request, fresh); !fresh)
        return cached;
    // The session is read before execute because GoToBoot and GoToApp restart and draw a new one;
    // the reply still names the session the request came with.
    const uint32_t session = m_session;
    const std::vector<uint8_t> payload = execute(*request);
    std::vector<uint8_t> reply =
        encode({static_cast<uint8_t>(request->command | Reply_Flag), request->sequence, payload, session});
    if (session != m_session)
        return reply; // the device restarted: the old session's window is gone with it
    const uint32_t seq = request->sequence;
    if (seq > m_newest || (m_newest == 0 && m_seen == 0)) {
        const uint32_t shift = seq - m_newest;
        // Example: newest 10 with m_seen 0b1, then sequence 13. The bits shift by 3 to 0b1000, bit
        // 0 is set to give 0b1001, and newest becomes 13. A shift of 64 or more clears the bits,
        // since shifting a 64-bit value that far is undefined.
        m_seen = shift >= 64 ? 0 : m_seen << shift;
        m_seen |= 1;
        m_newest = seq;
    } else {
        m_seen |= uint64_t{1} << (m_newest - seq);
    }
    m_replies[seq] = reply;
    // Replies Replay_Window or more behind the newest are dropped. The one just stored is fewer
    // than Replay_Window behind because admit let it through, so the loop never empties the map.
    while (m_newest - m_replies.begin()->first >= Replay_Window)
        m_replies.erase(m_replies.begin());
    return reply;
}

std::vector<uint8_t> SimDevice::execute(const Message& request) {
    // Each reply payload starts with a status byte, and commands that return data append it after
    // that byte.
    std::vector<uint8_t> reply{static_cast<uint8_t>(Status::Ok)};
    Reader r(request.payload);
    uint8_t status = static_cast<uint8_t>(Status::Ok);
    switch (static_cast<Command>(request.command)) {
    case Command::GoToBoot:
        if (!m_boot)
            say("entering the boot loader");
        restart(true);
        // Configuration writes are tracked afresh from each entry into boot mode.
        m_configWrittenEnd = 0;
        break;
    case Command::Erase:
        status = erase(r);
        break;
    case Command::Write:
        status = write(r);
        break;
    case Command::Read:
        status = read(r, reply);
        break;
    case Command::Css:
        status = css(r, reply);
        break;
    case Command::Wid:
        status = wid(r);
        break;
    case Command::GoToApp:
        say("starting the application");
        restart(false);
        // The image is handed over only when some write reached past Config_Bank_Start, as the
        // span from the bank start to the end of the highest write.
        if (m_configWrittenEnd > Config_Bank_Start && onConfigurationImage)
            onConfigurationImage(std::span<const uint8_t>(m_flash).subspan(
                Config_Bank_Start, m_configWrittenEnd - Config_Bank_Start));
        m_configWrittenEnd = 0;
        break;
    default:
        status = static_cast<uint8_t>(Status::Unsupported);
        break;
    }
    // A refused command's reply is its status byte alone, even if the command had already appended
    // data.
    if (status != static_cast<uint8_t>(Status::Ok)) {
        say(std::string(commandName(request.command)) + " refused: " + statusText(status));
        return {status};
    }
    return reply;
}

uint8_t SimDevice::erase(Reader& r) {
    uint32_t address = 0, length = 0;
    if (!r.u32(address) || !r.u32(length))
        return static_cast<uint8_t>(Status::BadRequest);
    if (!inside(address, length, {0, Flash_Size}))
        return static_cast<uint8_t>(Status::OutOfRange);
    // Example with 0x1000-byte sectors: address 0x1100 and length 0x200 round out to
    // 0x1000..0x2000, so the whole sector is erased; the end is clamped to Flash_Size.
    const uint32_t begin = address / Sector_Size * Sector_Size;
    const uint32_t end =
        std::min<uint32_t>((address + length + Sector_Size - 1) / Sector_Size * Sector_Size, Flash_Size);
    std::fill(m_flash.begin() + begin, m_flash.begin() + end, 0xFF);
    say("erased " + hex(begin) + ".." + hex(end));
    return static_cast<uint8_t>(Status::Ok);
}

uint8_t SimDevice::write(Reader& r) {
    uint8_t memoryType = 0, bank = 0;
    uint32_t address = 0;
    uint16_t length = 0;
    // The data is everything after the header and must be exactly `length` bytes, at most
    // Max_Block.
    if (!r.u8(memoryType) || !r.u8(bank) || !r.u32(address) || !r.u16(length) || r.rest().size() != length ||
        length > Max_Block)
        return static_cast<uint8_t>(Status::BadRequest);
    if (memoryType != 0)
        return static_cast<uint8_t>(Status::Unsupported);
    const auto range = bankRange(bank);
    if (!range)
        return static_cast<uint8_t>(Status::Unsupported);
    // Flash bounds are checked before the bank, so an address past the flash gives OutOfRange
    // rather than WrongBank.
    if (!inside(address, length, {0, Flash_Size}))
        return static_cast<uint8_t>(Status::OutOfRange);
    if (!inside(address, length, *range))
        return static_cast<uint8_t>(Status::WrongBank);
    const auto data = r.rest();
    // Writing can only clear bits, so a byte is accepted when every bit set in the data is still
    // set in flash: 0xF0 accepts 0x30 but not 0x31. Every byte is checked before any is written,
    // so a refused write changes nothing.
    for (uint32_t i = 0; i < length; ++i)
        if ((m_flash[address + i] & data[i]) != data[i])
            return static_cast<uint8_t>(Status::NotErased);
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t b = data[i];
        // With corruptFlashAt set, the byte landing at that address is stored with its lowest bit
        // flipped.
        if (m_options.corruptFlashAt && *m_options.corruptFlashAt == address + i)
            b ^= 0x01;
        m_flash[address + i] = b;
    }
    // Only a write that starts inside the configuration bank moves the tracked end.
    if (address >= Config_Bank_Start && address < Config_Bank_End)
        m_configWrittenEnd = std::max(m_configWrittenEnd, address + length);
    return static_cast<uint8_t>(Status::Ok);
}

uint8_t SimDevice::read(Reader& r, std::vector<uint8_t>& reply) {
    uint8_t memoryType = 0;
    uint32_t address = 0;
    uint16_t length = 0;
    if (!r.u8(memoryType) || !r.u32(address) || !r.u16(length) || length > Max_Block)
        return static_cast<uint8_t>(Status::BadRequest);
    if (memoryType != 0)
        return static_cast<uint8_t>(Status::Unsupported);
    if (!inside(address, length, {0, Flash_Size}))
        return static_cast<uint8_t>(Status::OutOfRange);
    // The bytes read follow the Ok status byte in the reply.
    reply.insert(reply.end(), m_flash.begin() + address, m_flash.begin() + address + length);
    return static_cast<uint8_t>(Status::Ok);
}

uint8_t SimDevice::css(Reader& r, std::vector<uint8_t>& reply) {
    uint32_t cssAddress = 0, start = 0, length = 0;
    uint8_t command = 0;
    if (!r.u32(cssAddress) || !r.u8(command) || !r.u32(start) || !r.u32(length))
        return static_cast<uint8_t>(Status::BadRequest);
    if (!inside(start, length, {0, Flash_Size}) || !inside(cssAddress, 16, {0, Flash_Size}))
        return static_cast<uint8_t>(Status::OutOfRange);
    const uint32_t crc = crc32(std::span<const uint8_t>(m_flash).subspan(start, length));
    // The checksum record: command, three zero bytes, start, length, CRC-32 (little-endian).
    std::vector<uint8_t> record{command, 0, 0, 0};
    for (uint32_t v : {start, length, crc})
        for (int k = 0; k < 4; ++k)
            record.push_back(static_cast<uint8_t>(v >> (8 * k)));
    // The CRC is computed before the record is stored, so a record lying inside the checked range
    // does not affect its own CRC.
    storeInternal(cssAddress, record);
    putU32(reply, crc);
    say("checksum record at " + hex(cssAddress) + ": CRC-32 " + hex(crc) + " over " + hex(start) + "+" +
        hex(length));
    return static_cast<uint8_t>(Status::Ok);
}

uint8_t SimDevice::wid(Reader& r) {
    uint32_t address = 0;
    uint8_t command = 0;
    if (!r.u32(address) || !r.u8(command))
        return static_cast<uint8_t>(Status::BadRequest);
    const auto data = r.rest();
    if (!inside(address, static_cast<uint32_t>(data.size()), {0, Flash_Size}))
        return static_cast<uint8_t>(Status::OutOfRange);
    // The bytes after the header are stored as they are; the command byte is only logged.
    storeInternal(address, data);
    say("internal data at " + hex(address) + ": " + std::to_string(data.size()) + " bytes, command " +
        hex(command));
    return static_cast<uint8_t>(Status::Ok);
}

// The boot loader keeps its own records: it erases and rewrites their sector itself.
void SimDevice::storeInternal(uint32_t address, std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), m_flash.begin() + address);
}

void SimDevice::rewriteFlash(uint32_t address, std::span<const uint8_t> bytes) {
    // A rewrite that does not fit in flash is ignored without a report; the comparison is arranged
    // so address + size cannot overflow.
    if (address > m_flash.size() || bytes.size() > m_flash.size() - address)
        return;
    std::copy(bytes.begin(), bytes.end(), m_flash.begin() + address);
}

} // namespace uc::sim
