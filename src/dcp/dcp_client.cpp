/*
 * Drives DCP exchanges over a Transport. Each public call builds a request with the next
 * transaction id, sends it, then reads frames until a deadline, keeping only those that answer
 * that request. Identify All gathers every distinct device for the whole window. Identify by name
 * stops at the first device with that name. get and the set calls go through exchange, which waits
 * for one response from the addressed device. The xid counter is the only state shared between
 * calls.
 */
#include "dcp/dcp_client.hpp"

#include <algorithm>

namespace uc::dcp {

namespace {

using Clock = std::chrono::steady_clock;

// Time left until the deadline, never negative: once the deadline has passed it gives 0 ms, so
// receive is never handed a negative wait.
std::chrono::milliseconds left(Clock::time_point deadline) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

// A frame answers a request when it has the expected frame id, the same xid and service, is not
// itself a request, and is addressed to the MAC the request came from. Responses to earlier
// requests (older xids) and responses meant for other hosts are dropped this way.
bool answers(const Frame& response, const Frame& request, uint16_t frameId) {
    return response.frameId == frameId && response.xid == request.xid &&
           response.service == request.service && response.serviceType != Type_Request &&
           response.destination == request.source;
}

} // namespace

// Factor 0 is treated as 1, so the window never shrinks to the margin alone. With the defaults,
// 100 x 10 ms + 500 ms gives 1500 ms.
std::chrono::milliseconds identifyWindow(uint16_t factor, std::chrono::milliseconds margin) {
    return std::chrono::milliseconds(10 * static_cast<int64_t>(std::max<uint16_t>(factor, 1))) + margin;
}

std::vector<DeviceInfo> Client::identifyAll(uint16_t factor, std::chrono::milliseconds margin,
                                            const std::function<bool()>& cancelled, int* ignored) {
    std::vector<DeviceInfo> found;
    // Each request takes a fresh xid, so late answers to a previous scan cannot pass as answers to
    // this one.
    const Frame request = dcp::identifyAll(m_transport.mac(), m_xid++, factor);
    // A failed send returns the empty list at once, without waiting out the window.
    if (!m_transport.send(encode(request)))
        return found;
    const auto deadline = Clock::now() + identifyWindow(factor, margin);
    while (Clock::now() < deadline && !(cancelled && cancelled())) {
        // Each wait is capped at 50 ms, so `cancelled` is asked again between waits no longer than
        // that. An empty receive just loops on until the deadline.
        const auto bytes = m_transport.receive(std::min(left(deadline), std::chrono::milliseconds(50)));
        if (!bytes)
            continue;
        const Decoded d = decode(*bytes);
        if (!d.frame || !answers(*d.frame, request, Frame_Identify_Response))
            continue;
        const ReadInfo info = readDeviceInfo(*d.frame);
        // A matching answer whose blocks do not read (a block too short, a name too long) is
        // counted but not returned.
        if (!info.info) {
            if (ignored)
                ++*ignored;
            continue;
        }
        // A device is kept once, by MAC: its first readable answer wins and later ones are
        // dropped.
        if (std::none_of(found.begin(), found.end(),
                         [&](const DeviceInfo& i) { return i.mac == info.info->mac; }))
            found.push_back(*info.info);
    }
    return found;
}

std::optional<DeviceInfo> Client::identifyByName(std::string_view name, std::chrono::milliseconds wait) {
    // Response delay factor 1: only the named device is expected to answer, so no long spread of
    // answers is needed.
    const Frame request = dcp::identifyByName(m_transport.mac(), m_xid++, name, 1);
    if (!m_transport.send(encode(request)))
        return std::nullopt;
    const auto deadline = Clock::now() + wait;
    // At least one look, then until the deadline: a flood of other frames cannot hold the client.
    for (bool first = true; first || Clock::now() < deadline; first = false) {
        const auto bytes = m_transport.receive(left(deadline));
        // Unlike identifyAll, an empty receive ends the search, because the whole remaining time
        // was given to it.
        if (!bytes)
            break;
        const Decoded d = decode(*bytes);
        if (!d.frame || !answers(*d.frame, request, Frame_Identify_Response))
            continue;
        // Answers from devices with another name are skipped; the name must match byte for byte.
        if (ReadInfo info = readDeviceInfo(*d.frame); info.info && info.info->name == name)
            return info.info;
    }
    return std::nullopt;
}

std::optional<Frame> Client::exchange(const Frame& request, std::chrono::milliseconds wait) {
    const std::vector<uint8_t> bytes = encode(request);
    // An empty encoding means a block was too long for one frame, and nothing is sent then.
    if (bytes.empty() || !m_transport.send(bytes))
        return std::nullopt;
    const auto deadline = Clock::now() + wait;
    for (bool first = true; first || Clock::now() < deadline; first = false) {
        const auto in = m_transport.receive(left(deadline));
        if (!in)
            break;
        Decoded d = decode(*in);
        // Besides answers(), the response must come from the MAC the request was sent to, because
        // Get and Set go to one device.
        if (d.frame && d.frame->source == request.destination && answers(*d.frame, request, Frame_Get_Set))
            return std::move(d.frame);
    }
    return std::nullopt;
}

std::optional<DeviceInfo> Client::get(const Mac& device, std::chrono::milliseconds wait, std::string* why) {
    // Asks for the blocks readDeviceInfo fills, so the result has the same shape as an Identify
    // answer.
    const Frame request = getRequest(device, m_transport.mac(), m_xid++,
                                     {{Option_Device, Sub_Device_Name},
                                      {Option_Ip, Sub_Ip_Parameter},
                                      {Option_Device, Sub_Device_Id},
                                      {Option_Device, Sub_Device_Role},
                                      {Option_Device, Sub_Device_Vendor}});
    const auto response = exchange(request, wait);
    // `why` is optional. When given, it is set only on failure and tells whether the device stayed
    // silent or sent blocks that do not read.
    if (!response) {
        if (why)
            *why = "The device " + formatMac(device) + " did not answer within " +
                   std::to_string(wait.count()) + " ms.";
        return std::nullopt;
    }
    ReadInfo info = readDeviceInfo(*response);
    if (!info.info && why)
        *why = "The device " + formatMac(device) + " answered with a damaged frame: " + info.error;
    return info.info;
}

Outcome Client::set(const Frame& request, const char* what, std::chrono::milliseconds wait) {
    const auto response = exchange(request, wait);
    if (!response)
        return {false, "The device " + formatMac(request.destination) + " did not confirm the " + what +
                           " within " + std::to_string(wait.count()) + " ms."};
    const auto results = readSetResults(*response);
    // A response with no Control/Response block, or with such a block shorter than 3 bytes, counts
    // as failure.
    if (!results || results->empty())
        return {false, "The device " + formatMac(request.destination) + " answered the " + what +
                           " without a result block."};
    // The first block with a nonzero error decides the message; e.g. error 6 on a name gives
    // "refused the station name: the device is in operation with a controller...".
    for (const SetResult& r : *results)
        if (r.error != 0)
            return {false, "The device " + formatMac(request.destination) + " refused the " + what + ": " +
                               blockErrorText(r.error) + "."};
    return {true, {}};
}

Outcome Client::setName(const Mac& device, std::string_view name, bool permanent,
                        std::chrono::milliseconds wait) {
    // Checked before any request is built, so an over-long name is never sent and uses no xid.
    if (name.size() > Max_Name)
        return {false, "A station name has at most " + std::to_string(Max_Name) + " characters."};
    return set(setNameRequest(device, m_transport.mac(), m_xid++, name, permanent), "station name", wait);
}

Outcome Client::setIp(const Mac& device, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway,
                      bool permanent, std::chrono::milliseconds wait) {
    return set(setIpRequest(device, m_transport.mac(), m_xid++, ip, mask, gateway, permanent), "IP address",
               wait);
}

Outcome Client::signal(const Mac& device, std::chrono::milliseconds wait) {
    // Sent as a Set and judged like the others, by the device's Control/Response blocks.
    return set(signalRequest(device, m_transport.mac(), m_xid++), "signal (blink) request", wait);
}

} // namespace uc::dcp
