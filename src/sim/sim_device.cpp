#include "sim/sim_device.hpp"

#include <algorithm>
#include <cstdio>

namespace uc::sim {

namespace {

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

bool inside(uint32_t address, uint32_t length, boot::Range r) {
    return address >= r.begin && address <= r.end && length <= r.end - address;
}

} // namespace

SimDevice::SimDevice(std::vector<uint8_t> flash, Options options)
    : m_flash(std::move(flash)), m_options(options), m_boot(options.startInBoot) {
    m_flash.resize(boot::Flash_Size, 0xFF);
}

std::optional<std::vector<uint8_t>> SimDevice::handle(uint16_t port, std::span<const uint8_t> datagram) {
    const auto request = boot::decode(datagram);
    if (!request || request->command & boot::Reply_Flag)
        return std::nullopt; // damaged or not a request: ignored
    // A repeated request (its reply was lost) gets the same reply again and is not carried out twice,
    // also when it moved the device between application and boot loader.
    if (m_lastReply && m_lastReply->first == request->sequence && m_lastCommand == request->command &&
        m_lastPort == port)
        return m_lastReply->second;
    if (!m_boot) {
        // The application only answers INFO and GO_TO_BOOT on its own port.
        if (port != Application_Port)
            return std::nullopt;
        const auto command = static_cast<boot::Command>(request->command);
        if (command != boot::Command::Info && command != boot::Command::GoToBoot)
            return std::nullopt;
    } else if (port != Boot_Port && port != Boot_Port_Sec) {
        return std::nullopt;
    }
    const std::vector<uint8_t> payload = execute(*request);
    std::vector<uint8_t> reply =
        boot::encode({static_cast<uint8_t>(request->command | boot::Reply_Flag), request->sequence, payload});
    m_lastReply = std::make_pair(request->sequence, reply);
    m_lastCommand = request->command;
    m_lastPort = port;
    return reply;
}

std::vector<uint8_t> SimDevice::execute(const boot::Message& request) {
    std::vector<uint8_t> reply{static_cast<uint8_t>(boot::Status::Ok)};
    boot::Reader r(request.payload);
    uint8_t status = static_cast<uint8_t>(boot::Status::Ok);
    switch (static_cast<boot::Command>(request.command)) {
    case boot::Command::Info:
        boot::putU8(reply, m_boot ? 1 : 0);
        boot::putU32(reply, boot::Flash_Size);
        boot::putU32(reply, boot::Sector_Size);
        boot::putU16(reply, static_cast<uint16_t>(boot::Max_Block));
        break;
    case boot::Command::GoToBoot:
        if (!m_boot)
            say("entering the boot loader");
        m_boot = true;
        m_configWrittenEnd = 0;
        break;
    case boot::Command::Erase:
        status = erase(r);
        break;
    case boot::Command::Write:
        status = write(r);
        break;
    case boot::Command::Read:
        status = read(r, reply);
        break;
    case boot::Command::Css:
        status = css(r, reply);
        break;
    case boot::Command::Wid:
        status = wid(r);
        break;
    case boot::Command::GoToApp:
        say("starting the application");
        m_boot = false;
        if (m_configWrittenEnd > boot::Config_Bank_Start && onConfigurationImage)
            onConfigurationImage(std::span<const uint8_t>(m_flash).subspan(
                boot::Config_Bank_Start, m_configWrittenEnd - boot::Config_Bank_Start));
        m_configWrittenEnd = 0;
        break;
    default:
        status = static_cast<uint8_t>(boot::Status::Unsupported);
        break;
    }
    if (status != static_cast<uint8_t>(boot::Status::Ok)) {
        say(std::string(boot::commandName(request.command)) + " refused: " + boot::statusText(status));
        return {status};
    }
    return reply;
}

uint8_t SimDevice::erase(boot::Reader& r) {
    uint32_t address = 0, length = 0;
    if (!r.u32(address) || !r.u32(length))
        return static_cast<uint8_t>(boot::Status::BadRequest);
    if (!inside(address, length, {0, boot::Flash_Size}))
        return static_cast<uint8_t>(boot::Status::OutOfRange);
    const uint32_t begin = address / boot::Sector_Size * boot::Sector_Size;
    const uint32_t end = std::min<uint32_t>(
        (address + length + boot::Sector_Size - 1) / boot::Sector_Size * boot::Sector_Size, boot::Flash_Size);
    std::fill(m_flash.begin() + begin, m_flash.begin() + end, 0xFF);
    say("erased " + hex(begin) + ".." + hex(end));
    return static_cast<uint8_t>(boot::Status::Ok);
}

uint8_t SimDevice::write(boot::Reader& r) {
    uint8_t memoryType = 0, bank = 0;
    uint32_t address = 0;
    uint16_t length = 0;
    if (!r.u8(memoryType) || !r.u8(bank) || !r.u32(address) || !r.u16(length) || r.rest().size() != length ||
        length > boot::Max_Block)
        return static_cast<uint8_t>(boot::Status::BadRequest);
    if (memoryType != 0)
        return static_cast<uint8_t>(boot::Status::Unsupported);
    const auto range = boot::bankRange(bank);
    if (!range)
        return static_cast<uint8_t>(boot::Status::Unsupported);
    if (!inside(address, length, {0, boot::Flash_Size}))
        return static_cast<uint8_t>(boot::Status::OutOfRange);
    if (!inside(address, length, *range))
        return static_cast<uint8_t>(boot::Status::WrongBank);
    const auto data = r.rest();
    for (uint32_t i = 0; i < length; ++i)
        if ((m_flash[address + i] & data[i]) != data[i])
            return static_cast<uint8_t>(boot::Status::NotErased);
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t b = data[i];
        if (m_options.corruptFlashAt && *m_options.corruptFlashAt == address + i)
            b ^= 0x01;
        m_flash[address + i] = b;
    }
    if (address >= boot::Config_Bank_Start && address < boot::Config_Bank_End)
        m_configWrittenEnd = std::max(m_configWrittenEnd, address + length);
    return static_cast<uint8_t>(boot::Status::Ok);
}

uint8_t SimDevice::read(boot::Reader& r, std::vector<uint8_t>& reply) {
    uint8_t memoryType = 0;
    uint32_t address = 0;
    uint16_t length = 0;
    if (!r.u8(memoryType) || !r.u32(address) || !r.u16(length) || length > boot::Max_Block)
        return static_cast<uint8_t>(boot::Status::BadRequest);
    if (memoryType != 0)
        return static_cast<uint8_t>(boot::Status::Unsupported);
    if (!inside(address, length, {0, boot::Flash_Size}))
        return static_cast<uint8_t>(boot::Status::OutOfRange);
    reply.insert(reply.end(), m_flash.begin() + address, m_flash.begin() + address + length);
    return static_cast<uint8_t>(boot::Status::Ok);
}

uint8_t SimDevice::css(boot::Reader& r, std::vector<uint8_t>& reply) {
    uint32_t cssAddress = 0, start = 0, length = 0;
    uint8_t command = 0;
    if (!r.u32(cssAddress) || !r.u8(command) || !r.u32(start) || !r.u32(length))
        return static_cast<uint8_t>(boot::Status::BadRequest);
    if (!inside(start, length, {0, boot::Flash_Size}) || !inside(cssAddress, 16, {0, boot::Flash_Size}))
        return static_cast<uint8_t>(boot::Status::OutOfRange);
    const uint32_t crc = boot::crc32(std::span<const uint8_t>(m_flash).subspan(start, length));
    // The checksum record: command, three zero bytes, start, length, CRC-32 (little-endian).
    std::vector<uint8_t> record{command, 0, 0, 0};
    for (uint32_t v : {start, length, crc})
        for (int k = 0; k < 4; ++k)
            record.push_back(static_cast<uint8_t>(v >> (8 * k)));
    storeInternal(cssAddress, record);
    boot::putU32(reply, crc);
    say("checksum record at " + hex(cssAddress) + ": CRC-32 " + hex(crc) + " over " + hex(start) + "+" +
        hex(length));
    return static_cast<uint8_t>(boot::Status::Ok);
}

uint8_t SimDevice::wid(boot::Reader& r) {
    uint32_t address = 0;
    uint8_t command = 0;
    if (!r.u32(address) || !r.u8(command))
        return static_cast<uint8_t>(boot::Status::BadRequest);
    const auto data = r.rest();
    if (!inside(address, static_cast<uint32_t>(data.size()), {0, boot::Flash_Size}))
        return static_cast<uint8_t>(boot::Status::OutOfRange);
    storeInternal(address, data);
    say("internal data at " + hex(address) + ": " + std::to_string(data.size()) + " bytes, command " +
        hex(command));
    return static_cast<uint8_t>(boot::Status::Ok);
}

// The boot loader keeps its own records: it erases and rewrites their sector itself.
void SimDevice::storeInternal(uint32_t address, std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), m_flash.begin() + address);
}

} // namespace uc::sim
