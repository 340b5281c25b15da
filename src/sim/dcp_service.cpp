/*
 * Runs a DcpResponder against a raw packet socket on a background thread, with the responder
 * reading and rewriting the device's configuration bank through two callbacks. start builds the
 * socket, callbacks and responder into State, and the constructor starts the thread. The thread
 * keeps its own queue of delayed answers and holds `lock` only while one frame is handled. The
 * destructor sets `stop` and joins, so the thread never outlives State.
 */
#include "sim/dcp_service.hpp"

#include <chrono>
#include <map>

#include "core/image/image_layout.hpp"
#include "dcp/packet_socket.hpp"
#include "sim/dcp_responder.hpp"

namespace uc::sim {

// Owned by DcpService and used by its thread through a raw pointer; `stop` is atomic because the
// destructor sets it from another thread.
struct DcpService::State {
    std::unique_ptr<dcp::PacketSocket> socket;
    std::unique_ptr<DcpResponder> responder;
    std::mutex* lock = nullptr;
    std::atomic<bool> stop{false};
};

std::unique_ptr<DcpService> DcpService::start(const std::string& interface, SimDevice& device,
                                              std::mutex& lock, std::function<void(const std::string&)> log,
                                              std::string* why) {
    auto state = std::make_unique<State>();
    state->socket = dcp::PacketSocket::open(interface, why);
    if (!state->socket)
        return nullptr;
    state->lock = &lock;
    // Both callbacks hold `device` by reference, so the device must outlive the service. A flash
    // too short for the configuration bank gives an empty image, which identityOf rejects by its
    // size.
    const auto image = [&device] {
        const auto& flash = device.flash();
        const auto from = flash.begin() + boot::Config_Bank_Start;
        if (flash.size() < boot::Config_Bank_Start + image::Image_Size)
            return std::vector<uint8_t>{};
        return std::vector<uint8_t>(from, from + image::Image_Size);
    };
    const auto rewrite = [&device](const std::vector<uint8_t>& bytes) {
        device.rewriteFlash(boot::Config_Bank_Start, bytes);
    };
    state->responder = std::make_unique<DcpResponder>(state->socket->mac(), image, rewrite);
    state->responder->log = std::move(log);
    return std::unique_ptr<DcpService>(new DcpService(std::move(state)));
}

DcpService::DcpService(std::unique_ptr<State> state) : m_state(std::move(state)) {
    m_thread = std::thread([s = m_state.get()] {
        using Clock = std::chrono::steady_clock;
        // Ordered by due time, so the earliest answer is always first; answers due at the same
        // moment are all kept.
        std::multimap<Clock::time_point, std::vector<uint8_t>> due; // delayed Identify answers
        while (!s->stop) {
            // The wait passed to receive is at most 100 ms, or less when a delayed answer falls
            // due sooner, so `stop` is noticed and answers leave on time. An answer due in 40 ms
            // gives a 40 ms wait, and one already overdue gives 0.
            auto wait = std::chrono::milliseconds(100);
            if (!due.empty())
                wait = std::min(wait, std::max(std::chrono::milliseconds(0),
                                               std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   due.begin()->first - Clock::now())));
            if (const auto in = s->socket->receive(wait)) {
                std::lock_guard guard(*s->lock);
                if (auto reply = s->responder->handle(*in))
                    due.emplace(Clock::now() + reply->delay, std::move(reply->frame));
            }
            // Due answers are sent without holding the lock, since sending does not touch the
            // device.
            while (!due.empty() && due.begin()->first <= Clock::now()) {
                (void)s->socket->send(due.begin()->second);
                due.erase(due.begin());
            }
        }
    });
}

DcpService::~DcpService() {
    m_state->stop = true;
    m_thread.join();
}

std::string DcpService::mac() const {
    return dcp::formatMac(m_state->socket->mac());
}

} // namespace uc::sim
