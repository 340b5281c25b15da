#include "core/device/ping_run.hpp"

namespace uc::device {

PingResult runPing(std::string_view host, const PingRunSeams& seams) {
    const auto address = platform::parseIpv4Host(host);
    if (!address)
        return PingResult::Error;
    // ping_: 0 nothing received yet in this run, 1 the last attempt was answered, 2 it was not.
    int ping_ = 0;
    int answered = 0;
    const auto T0 = seams.now();
    do {
        const auto T1 = seams.now();
        const EchoReply reply = seams.echo(*address);
        if (reply == EchoReply::Error)
            return PingResult::Error;
        ping_ = reply == EchoReply::Data ? 1 : 2;
        // The pause happens at least once per attempt, so the windows keep painting.
        do {
            seams.sleep(Ping_Sleep);
        } while (ping_ == 0 && seams.now() - T1 <= Ping_Attempt_Wait);
        if (seams.stopRequested && seams.stopRequested())
            return PingResult::NotFound;
        if (ping_ == 1)
            ++answered;
    } while (answered < Ping_Answers_Wanted && seams.now() - T0 <= Ping_Run_Limit);
    return ping_ == 1 ? PingResult::Found : PingResult::NotFound;
}

} // namespace uc::device
