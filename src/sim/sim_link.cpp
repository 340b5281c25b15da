/*
 * Delivers datagrams between the tool and attached simulated devices as events on the virtual
 * clock. send and every device reply pass through schedule, which asks the fate function for
 * copies and queues each at its delivery time. receive advances the clock through due events,
 * feeding requests to devices and returning the first reply.
 */
#include "sim/sim_link.hpp"

namespace uc::sim {

void SimLink::schedule(bool toDevice, const boot::Endpoint& endpoint, std::span<const uint8_t> datagram) {
    // With no fate function each datagram arrives once, undamaged, after the default Copy delay.
    const std::vector<Copy> copies = m_fate ? m_fate(toDevice, datagram) : std::vector<Copy>{Copy{}};
    for (const Copy& c : copies) {
        Event e{toDevice, endpoint, {datagram.begin(), datagram.end()}};
        if (c.damage && !e.bytes.empty())
            e.bytes[(m_order * 7919) % e.bytes.size()] ^= 0x5A;
        const int64_t at = (m_clock.now() + std::max(c.delay, std::chrono::microseconds(0))).count();
        m_events.emplace(std::make_pair(at, m_order++), std::move(e));
    }
}

void SimLink::send(const boot::Endpoint& to, std::span<const uint8_t> datagram) {
    ++m_sent;
    schedule(true, to, datagram);
}

std::optional<boot::Datagram> SimLink::receive(std::chrono::microseconds timeout) {
    const auto deadline = m_clock.now() + std::max(timeout, std::chrono::microseconds(0));
    // Replies that devices queue within this loop are delivered too if they fall before the
    // deadline.
    while (!m_events.empty() && m_events.begin()->first.first <= deadline.count()) {
        auto node = m_events.extract(m_events.begin());
        m_clock.set(std::max(m_clock.now(), std::chrono::microseconds(node.key().first)));
        Event& e = node.mapped();
        if (!e.toDevice)
            return boot::Datagram{e.endpoint, std::move(e.bytes)};
        for (auto& [address, device] : m_devices)
            if (address == e.endpoint.address)
                if (const auto reply = device->handle(e.endpoint.port, e.bytes))
                    schedule(false, e.endpoint, *reply);
    }
    m_clock.set(std::max(m_clock.now(), deadline));
    return std::nullopt;
}

} // namespace uc::sim
