#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dcp/dcp_frame.hpp"

// The simulated converter's PROFINET DCP side: it answers Identify, Get, Set and Signal with the
// station name and IPv4 settings of the configuration image in its flash memory.
namespace uc::sim {

inline constexpr uint16_t Dcp_Device_Id = 0x00E8; // DeviceID of the converter's GSDML
inline constexpr uint8_t Dcp_Role_Io_Device = 0x01;

class DcpResponder {
public:
    struct Identity {
        std::string name;
        bool ipSet = false;
        dcp::Ipv4 ip{}, mask{}, gateway{}; // gateway 0.0.0.0: none
    };

    // `image` gives the configuration image's bytes as they are in flash now; `rewrite` stores
    // changed image bytes there (a permanent Set).
    DcpResponder(dcp::Mac mac, std::function<std::vector<uint8_t>()> image,
                 std::function<void(const std::vector<uint8_t>&)> rewrite);

    struct Reply {
        std::vector<uint8_t> frame;
        std::chrono::milliseconds delay{0}; // an Identify All is answered after a delay of its window
    };
    // The answer to one frame off the wire, or nothing (not for this device, or not DCP).
    std::optional<Reply> handle(std::span<const uint8_t> frame);

    const Identity& identity() const { return m_identity; }
    std::function<void(const std::string&)> log;

    // The identity an image holds: nothing when the image's checksum is wrong or it is erased.
    static std::optional<Identity> identityOf(std::span<const uint8_t> image);

private:
    std::vector<dcp::Block> infoBlocks(const std::vector<std::pair<uint8_t, uint8_t>>& wanted, bool all,
                                       std::vector<dcp::Block>& errors) const;
    uint8_t setName(std::span<const uint8_t> data);
    uint8_t setIp(std::span<const uint8_t> data);
    uint8_t storePermanent(const Identity& changed);
    bool matches(const dcp::Block& filter) const;
    void say(const std::string& line) {
        if (log)
            log(line);
    }

    dcp::Mac m_mac;
    std::function<std::vector<uint8_t>()> m_image;
    std::function<void(const std::vector<uint8_t>&)> m_rewrite;
    Identity m_identity;
};

} // namespace uc::sim
