/*
 * Carries out requests to one device over an abstract Transport. make numbers a request with the
 * next sequence and encodes it under the current session. transmit sends it and sets a deadline
 * from that command's retransmission timer. pump and take wait for a datagram and match it to a
 * live request by sender, sequence, command and session. request handles one request with retries,
 * and requestAll keeps a window of requests in flight and resends lost ones early once later ones
 * overtake them; enterBoot, goToApp and read are built on these two. learnSession runs after each
 * accepted INFO answer, takes on the device's session and moves the sequence counter past the
 * newest number the device reports.
 */
#include "boot/boot_client.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace uc::boot {

using std::chrono::microseconds;

namespace {

// How far ahead of the newest request the device has seen a client starts its own numbers, so
// that no request an earlier client sent late can pass for one of ours.
constexpr uint32_t Sequence_Gap = 4 * Replay_Window;
// How many recent answers are kept to notice a second, different one.
constexpr size_t Answers_Kept = 1024;
// Answers to later requests after which an unanswered one counts as lost.
constexpr size_t Overtaken_Lost = 3;

// The default Clock when the settings give none; it reads the monotonic steady clock, so changes
// to the wall clock cannot shorten or stretch a deadline.
class SteadyClock final : public Clock {
public:
    microseconds now() override {
        return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
};

} // namespace

// One instance for the whole program, built on first use and handed out by reference.
Clock& steadyClock() {
    static SteadyClock clock;
    return clock;
}

// Upper-case hex with a 0x prefix; for example, 255 gives "0xFF". Sixteen bytes hold the longest
// result, "0xFFFFFFFF", and its terminator.
std::string hexText(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

// Formats an endpoint for user messages as the address text followed by " port " and the decimal
// port.
std::string BootClient::where(const Endpoint& e) {
    return platform::formatIpv4(e.address) + " port " + std::to_string(e.port);
}

// RFC 6298: the first sample sets SRTT to it and RTTVAR to half of it; later ones move RTTVAR by a
// quarter and SRTT by an eighth. RTO = SRTT + 4 RTTVAR.
void RetransmissionTimer::sample(us rtt) {
    const double r = static_cast<double>(rtt.count());
    if (!m_measured) {
        m_srtt = r;
        m_rttvar = r / 2;
        m_measured = true;
    } else {
        // RTTVAR is updated before SRTT, so the deviation is measured against the old smoothed
        // value. Example: a first sample of 20000 us gives SRTT 20000 and RTTVAR 10000; a second
        // sample of 28000 gives RTTVAR 7500 + 2000 = 9500 and SRTT 17500 + 3500 = 21000, so RTO is
        // 21000 + 38000 = 59000 us.
        m_rttvar = 0.75 * m_rttvar + 0.25 * std::fabs(m_srtt - r);
        m_srtt = 0.875 * m_srtt + 0.125 * r;
    }
    // ceil rounds a fractional result up, so the stored time-out is never below the formula's
    // value.
    m_rto = us(static_cast<int64_t>(std::ceil(m_srtt + 4 * m_rttvar)));
}

// Doubles the time-out the failed request was sent with, not the stored one; for example, 40 ms
// with a 200 ms ceiling gives 80 ms. SRTT and RTTVAR stay as they are, so the next sample
// continues from them.
void RetransmissionTimer::backOff(us current, us ceiling) {
    m_rto = std::min(current * 2, ceiling);
}

// A zero stored value means neither a sample nor a back-off has happened yet.
std::optional<RetransmissionTimer::us> RetransmissionTimer::rto(us floor, us ceiling) const {
    if (m_rto.count() == 0)
        return std::nullopt;
    // The low bound is min(floor, ceiling), so a floor above the ceiling cannot give clamp a low
    // end above its high end. Example: floor 10 ms, ceiling 200 ms and a stored 4 ms give 10 ms.
    return std::clamp(m_rto, std::min(floor, ceiling), ceiling);
}

namespace {

// What two answers to one request must share to come from one device: the whole datagram, except
// that an INFO answer may tell a newer sequence number when its request arrived late; its session
// and mode are what tell two devices apart.
std::vector<uint8_t> answerIdentity(const Message& m, const std::vector<uint8_t>& bytes) {
    // Reply_Flag is masked off, so the INFO answer is recognised by its plain command code.
    if ((m.command & ~Reply_Flag) != static_cast<uint8_t>(Command::Info))
        return bytes;
    std::vector<uint8_t> id;
    putU32(id, m.session);
    // Keeps the session followed by at most the first two payload bytes, which learnSession reads
    // as status and mode; a shorter payload contributes only what it has.
    id.insert(id.end(), m.payload.begin(), m.payload.begin() + std::min<size_t>(2, m.payload.size()));
    return id;
}

} // namespace

// One request in flight. Its datagram is encoded once and resent unchanged, so every retry carries
// the same sequence number. reply holds the first answer that matched it.
struct BootClient::Outstanding {
    Endpoint to;
    Command command = Command::Info;
    uint32_t sequence = 0;
    std::vector<uint8_t> datagram;
    int sent = 0;
    microseconds sentAt{0};
    microseconds rto{0};
    microseconds deadline{0};
    size_t overtaken = 0; // answers to requests sent after this one's last transmission
    std::optional<Message> reply;
};

// Sequence numbers start at settings.firstSequence, raised to 1 when it is 0. m_s is a reference,
// so the settings must outlive the client.
BootClient::BootClient(Transport& transport, const SequencerSettings& settings,
                       std::function<void(const std::string&)> log, std::function<bool()> cancelled)
    : m_t(transport), m_s(settings), m_clock(settings.clock ? *settings.clock : steadyClock()),
      m_log(std::move(log)), m_cancelled(std::move(cancelled)),
      m_sequence(std::max<uint32_t>(1, settings.firstSequence)) {}

// Called at the top of each send loop. The failure it throws is marked as a cancellation.
void BootClient::checkCancelled() const {
    if (m_cancelled && m_cancelled())
        throw BootFailure{"Cancelled.", true};
}

// Uses the command's own timer, chosen by command code modulo the table size.
microseconds BootClient::timeout(Command command) const {
    const microseconds ceiling = m_s.replyTimeout;
    if (const auto rto = m_timers[static_cast<size_t>(command) % m_timers.size()].rto(m_s.floor, ceiling))
        return *rto;
    // Nothing measured for this kind yet: twice the slowest kind measured, or the ceiling.
    std::optional<microseconds> slowest;
    // Only timers that have a sample count here; a timer that has only backed off still serves its
    // own command in the check above. Example: Read has no timer value, Info's time-out is 30 ms,
    // and no other timer is measured; the result is 60 ms, clamped to the floor and replyTimeout.
    for (const RetransmissionTimer& t : m_timers)
        if (t.measured())
            if (const auto rto = t.rto(m_s.floor, ceiling); rto && (!slowest || *rto > *slowest))
                slowest = rto;
    return slowest
               ? std::clamp(*slowest * 2, std::min(m_s.floor, microseconds(ceiling)), microseconds(ceiling))
               : microseconds(ceiling);
}

// Takes the next sequence number and encodes under the session current now; a later learnSession
// does not change a request that was already made.
BootClient::Outstanding BootClient::make(const Endpoint& to, Command command,
                                         const std::vector<uint8_t>& payload) {
    Outstanding o;
    o.to = to;
    o.command = command;
    o.sequence = m_sequence++;
    o.datagram = encode({static_cast<uint8_t>(command), o.sequence, payload, m_session});
    return o;
}

// The time-out is recomputed on every send, so a retry uses any back-off applied since. sentAt is
// reset each time, which is why take samples only first transmissions.
void BootClient::transmit(Outstanding& o) {
    ++o.sent;
    o.sentAt = m_clock.now();
    o.rto = timeout(o.command);
    o.deadline = o.sentAt + o.rto;
    m_t.send(o.to, o.datagram);
}

// Waits at most until `until`, or for zero time when it has passed, so a late call still polls
// once. Returns false on silence and on a datagram that answered nothing.
bool BootClient::pump(std::span<Outstanding*> live, microseconds until) {
    const microseconds wait = std::max(microseconds(0), until - m_clock.now());
    const auto in = m_t.receive(wait);
    return in && take(*in, live);
}

bool BootClient::take(const Datagram& datagram, std::span<Outstanding*> live) {
    const Datagram* in = &datagram;
    const auto m = decode(in->bytes);
    if (!m || !(m->command & Reply_Flag))
        return false; // damaged, or not an answer
    const std::vector<uint8_t> identity = answerIdentity(*m, in->bytes);
    // Checks by sequence and sender. Entries are only added for answers that matched a live
    // request, so a repeat of an answer that never matched goes on to the live search instead.
    if (const auto seen = m_answers.find(m->sequence);
        seen != m_answers.end() && seen->second.first == in->from) {
        if (seen->second.second != identity)
            throw BootFailure{
                "Two different answers to one " + std::string(commandName(m->command)) +
                " request came from " + where(in->from) +
                ": more than one device answers at this address. Stopped; check the addresses of "
                "the devices on this network."};
        return false; // the same answer again
    }
    for (Outstanding* o : live) {
        // Only the address and port the request went to answer it, and only in our session.
        if (o->reply || !(o->to == in->from) || o->sequence != m->sequence ||
            m->command != (static_cast<uint8_t>(o->command) | Reply_Flag))
            continue;
        // INFO answers are taken from any session, since INFO is how the session is learned. Any
        // other command from another session is dropped.
        if (o->command != Command::Info && m->session != m_session)
            return false;
        // The map is ordered by sequence number, so erasing begin() drops the lowest sequences
        // until 1024 entries remain.
        m_answers[m->sequence] = {in->from, identity};
        while (m_answers.size() > Answers_Kept)
            m_answers.erase(m_answers.begin());
        // Karn: an answer to a request sent more than once tells nothing about the round trip.
        if (o->sent == 1)
            m_timers[static_cast<size_t>(o->command) % m_timers.size()].sample(m_clock.now() - o->sentAt);
        o->reply = *m;
        return true;
    }
    // Nothing live matched, for example a late answer to a request already finished. It is ignored
    // and not recorded.
    return false;
}

// Polls without waiting, for at most 4096 datagrams. The empty live set means nothing gets
// answered, but each datagram still goes through take's duplicate check, which can throw.
void BootClient::drain() {
    for (int i = 0; i < 4096; ++i) {
        const auto in = m_t.receive(microseconds(0));
        if (!in)
            return;
        take(*in, {});
    }
}

// replyTimeout is in milliseconds, so count() is the figure shown as ms.
std::string BootClient::silence(const Endpoint& to, Command command, int attempts) const {
    return "The device at " + where(to) + " did not answer " + commandName(static_cast<uint8_t>(command)) +
           " (" + std::to_string(attempts) + " attempts, up to " + std::to_string(m_s.replyTimeout.count()) +
           " ms each): time-out";
}

std::optional<std::vector<uint8_t>> BootClient::request(const Endpoint& to, Command command,
                                                        const std::vector<uint8_t>& payload,
                                                        bool silentIsFailure, int attempts) {
    // Zero or fewer attempts means the count from the settings.
    if (attempts <= 0)
        attempts = m_s.attempts;
    Outstanding o = make(to, command, payload);
    Outstanding* live[1] = {&o};
    for (;;) {
        checkCancelled();
        transmit(o);
        // Keeps pumping until the deadline, because an unrelated datagram makes pump return early.
        while (!o.reply && m_clock.now() < o.deadline)
            pump(live, o.deadline);
        if (o.reply)
            break;
        if (o.sent >= attempts) {
            if (!silentIsFailure)
                return std::nullopt;
            throw BootFailure{silence(to, command, attempts)};
        }
        // Backs off from the time-out this send used; the next transmit picks up the doubled
        // value.
        m_timers[static_cast<size_t>(command) % m_timers.size()].backOff(o.rto, m_s.replyTimeout);
        say(std::string(commandName(static_cast<uint8_t>(command))) + ": no answer, sending again (waited " +
            std::to_string(o.rto.count() / 1000) + " ms)");
    }
    // The first payload byte is the status; only the bytes after it are returned.
    const auto& reply = o.reply->payload;
    if (reply.empty())
        throw BootFailure{std::string(commandName(o.reply->command)) + " reply without status"};
    if (reply[0] != static_cast<uint8_t>(Status::Ok))
        throw BootFailure{std::string("The device refused ") + commandName(o.reply->command) + ": " +
                          statusText(reply[0])};
    // learnSession runs only after status Ok, and it can raise the sequence counter for later
    // requests.
    if (command == Command::Info)
        learnSession(*o.reply);
    return std::vector<uint8_t>(reply.begin() + 1, reply.end());
}

std::vector<std::vector<uint8_t>> BootClient::requestAll(const Endpoint& to, Command command,
                                                         const std::vector<std::vector<uint8_t>>& payloads,
                                                         const std::function<void(size_t index)>& answered) {
    const size_t n = payloads.size();
    std::vector<std::vector<uint8_t>> results(n);
    std::vector<Outstanding> sent;
    // The reserve is required: live holds pointers into sent, and with capacity n no push_back
    // reallocates. The index arithmetic further down also relies on it.
    sent.reserve(n);
    // Kept in order of first sending, because erasing keeps order and resending does not move an
    // entry, so front() is always the oldest unanswered request.
    std::vector<Outstanding*> live;
    // Never more in flight than the device keeps in its anti-replay window, counted from the
    // oldest request still unanswered, so that a late copy of any of them is still recognised.
    const size_t window = std::clamp<size_t>(static_cast<size_t>(std::max(1, m_s.window)), 1,
                                             std::max<uint32_t>(1, m_deviceWindow - 1));
    size_t done = 0;
    while (done < n) {
        checkCancelled();
        // Sends while payloads remain, fewer than `window` are live, and the next sequence is less
        // than m_deviceWindow - 1 past the oldest live one. Example: settings 16 and a device
        // window of 8 give a window of 7, and with the oldest live request at 100, sequences up to
        // 106 may go out.
        while (sent.size() < n && live.size() < window &&
               (live.empty() || m_sequence - live.front()->sequence < m_deviceWindow - 1)) {
            sent.push_back(make(to, command, payloads[sent.size()]));
            transmit(sent.back());
            live.push_back(&sent.back());
        }
        // live is never empty here. The loop above adds one whenever live is empty and payloads
        // remain unsent, and done < n means some sent request is still unanswered.
        microseconds earliest = live.front()->deadline;
        for (const Outstanding* o : live)
            earliest = std::min(earliest, o->deadline);
        // Takes at most one datagram or waits until the earliest deadline; the sweeps below then
        // handle answers and losses.
        pump(live, earliest);
        for (auto it = live.begin(); it != live.end();) {
            Outstanding& o = **it;
            if (!o.reply) {
                ++it;
                continue;
            }
            const auto& reply = o.reply->payload;
            if (reply.empty())
                throw BootFailure{std::string(commandName(o.reply->command)) + " reply without status"};
            if (reply[0] != static_cast<uint8_t>(Status::Ok))
                throw BootFailure{std::string("The device refused ") + commandName(o.reply->command) + ": " +
                                  statusText(reply[0])};
            // Requests sent before this one and still unanswered were overtaken by it.
            for (Outstanding* earlier : live)
                if (!earlier->reply && earlier->sentAt <= o.sentAt)
                    ++earlier->overtaken;
            // The position in sent equals the position in payloads, because both are filled in the
            // same order.
            const auto index = static_cast<size_t>(&o - sent.data());
            results[index].assign(reply.begin() + 1, reply.end());
            ++done;
            it = live.erase(it);
            if (answered)
                answered(index);
        }
        const microseconds now = m_clock.now();
        for (Outstanding* o : live) {
            // A request that later ones overtook three times is taken as lost without waiting for
            // its time-out (TCP's fast retransmit); a request lost at the end waits for it.
            const bool overtaken = o->overtaken >= Overtaken_Lost;
            // Skips requests that have neither timed out nor been overtaken.
            if (o->deadline > now && !overtaken)
                continue;
            // Out of attempts: an overtaken request is not given up before its last deadline has
            // passed.
            if (o->sent >= m_s.attempts) {
                if (o->deadline > now)
                    continue; // its last attempt still has its full time
                throw BootFailure{silence(to, command, m_s.attempts)};
            }
            // Example: three requests sent with 40 ms all time out. The first doubles the timer to
            // 80 ms, and the next two, sent with 40 ms, are below 80 ms and leave it alone.
            if (!overtaken) {
                // One back-off for a burst of losses: only a request sent with the time-out in force.
                if (o->rto >= timeout(command))
                    m_timers[static_cast<size_t>(command) % m_timers.size()].backOff(o->rto,
                                                                                     m_s.replyTimeout);
                say(std::string(commandName(static_cast<uint8_t>(command))) +
                    ": no answer, sending again (waited " + std::to_string(o->rto.count() / 1000) + " ms)");
            } else {
                say(std::string(commandName(static_cast<uint8_t>(command))) +
                    ": no answer while later ones were answered, sending again");
            }
            // The count restarts, so a resent request needs three new overtakes before another
            // early resend.
            o->overtaken = 0;
            // transmit also counts this attempt and sets a new deadline.
            transmit(*o);
        }
    }
    return results;
}

void BootClient::learnSession(const Message& reply) {
    Reader r(reply.payload);
    uint8_t status = 0, mode = 0;
    uint32_t flash = 0, sector = 0, newest = 0;
    uint16_t block = 0, window = 0;
    // Reads the INFO payload in order: status, mode, two 32-bit values, two 16-bit values, then
    // the newest sequence number the device has seen. A short payload throws before anything is
    // changed.
    if (!r.u8(status) || !r.u8(mode) || !r.u32(flash) || !r.u32(sector) || !r.u16(block) || !r.u16(window) ||
        !r.u32(newest))
        throw BootFailure{"The device's INFO answer is too short: it does not speak this protocol version"};
    // Clamped to between 1 and Replay_Window, so a zero or oversized value cannot widen
    // requestAll's window.
    m_deviceWindow = std::clamp<uint32_t>(window, 1, Replay_Window);
    // A new session, or a counter not above newest, restarts the numbering; in the same session a
    // counter already ahead is kept.
    if (reply.session != m_session || m_sequence <= newest) {
        m_session = reply.session;
        // The check leaves room for newest + Sequence_Gap and the requests that follow without
        // wrapping past UINT32_MAX.
        if (newest > UINT32_MAX - 2 * Sequence_Gap)
            throw BootFailure{"The device's session has run out of sequence numbers: restart the device"};
        // max keeps the counter from moving backwards.
        m_sequence = std::max(m_sequence, newest + Sequence_Gap);
    }
}

// Unlike request, this gives nothing instead of throwing on silence or on a refusal, and it uses
// the attempts count as given.
std::optional<Message> BootClient::info(const Endpoint& e, int attempts) {
    Outstanding o = make(e, Command::Info, {});
    Outstanding* live[1] = {&o};
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        checkCancelled();
        transmit(o);
        while (!o.reply && m_clock.now() < o.deadline)
            pump(live, o.deadline);
        if (o.reply)
            break;
        if (attempt < attempts) {
            m_timers[static_cast<size_t>(Command::Info)].backOff(o.rto, m_s.replyTimeout);
            say("INFO to " + where(e) + ": no answer, sending again (waited " +
                std::to_string(o.rto.count() / 1000) + " ms)");
        }
    }
    // Only a first payload byte of 0 counts as a usable answer.
    if (!o.reply || o.reply->payload.empty() || o.reply->payload[0] != 0)
        return std::nullopt;
    learnSession(*o.reply);
    return o.reply;
}

BootClient::Probe BootClient::probe(const Endpoint& e, int attempts) {
    const auto reply = info(e, attempts);
    if (!reply)
        return Probe::Silent;
    // Mode byte 1 means boot loader; any other mode, or none at all, counts as application.
    return reply->payload.size() > 1 && reply->payload[1] == 1 ? Probe::BootLoader : Probe::Application;
}

void BootClient::enterBoot(const DevicePorts& d) {
    const Endpoint boot{d.address, d.boot};
    const Endpoint sec{d.address, d.bootSec};
    const Endpoint app{d.address, d.application};
    // Returns at once when the client is already in the boot loader at this address, whatever its
    // port.
    if (m_inBoot && m_bootEndpoint.address == d.address)
        return;
    // Whichever side runs answers: the boot loader and the application are asked at once.
    Outstanding b = make(boot, Command::Info, {});
    Outstanding a = make(app, Command::Info, {});
    Outstanding* live[2] = {&b, &a};
    // Both requests go out together each round, and the loop stops when either answers; each round
    // waits until the later of the two deadlines.
    for (int attempt = 1; attempt <= m_s.attempts && !b.reply && !a.reply; ++attempt) {
        checkCancelled();
        transmit(b);
        transmit(a);
        const microseconds until = std::max(a.deadline, b.deadline);
        while (!b.reply && !a.reply && m_clock.now() < until)
            pump(live, until);
        if (!b.reply && !a.reply && attempt < m_s.attempts) {
            m_timers[static_cast<size_t>(Command::Info)].backOff(std::max(a.rto, b.rto), m_s.replyTimeout);
            say("INFO: no answer, sending again (waited " +
                std::to_string(std::max(a.rto, b.rto).count() / 1000) + " ms)");
        }
    }
    // 0xFF marks no usable answer, so it matches neither mode 1 nor mode 0.
    const auto mode = [](const Outstanding& o) {
        return o.reply && o.reply->payload.size() > 1 && o.reply->payload[0] == 0 ? o.reply->payload[1]
                                                                                  : 0xFF;
    };
    // The order is: a boot loader on the primary port, then a running application (mode 0) asked
    // to switch, then a boot loader on the secondary port.
    if (mode(b) == 1) {
        learnSession(*b.reply);
        m_bootEndpoint = boot;
    } else if (mode(a) == 0) {
        learnSession(*a.reply);
        say("asking the application at " + where(app) + " to start the boot loader");
        Outstanding g = make(app, Command::GoToBoot, {});
        Outstanding* one[1] = {&g};
        bool there = false;
        // Ends on an answer or once the boot loader is seen; running out of attempts throws inside
        // the loop.
        for (int attempt = 1; !g.reply && !there; ++attempt) {
            checkCancelled();
            transmit(g);
            while (!g.reply && m_clock.now() < g.deadline)
                pump(one, g.deadline);
            if (g.reply)
                break;
            // Its answer may be lost while the boot loader already runs.
            there = probe(boot, 1) == Probe::BootLoader;
            if (!there && attempt >= m_s.attempts)
                throw BootFailure{silence(app, Command::GoToBoot, m_s.attempts)};
            m_timers[static_cast<size_t>(Command::GoToBoot)].backOff(g.rto, m_s.replyTimeout);
            say("GO_TO_BOOT: no answer, sending again (waited " + std::to_string(g.rto.count() / 1000) +
                " ms)");
        }
        // A missing status is shown as 0xFF in the message.
        if (g.reply && (g.reply->payload.empty() || g.reply->payload[0] != 0))
            throw BootFailure{"The device refused GO_TO_BOOT: " +
                              statusText(g.reply->payload.empty() ? 0xFF : g.reply->payload[0])};
        // After the switch, the primary boot port is probed with the full attempts count, then the
        // secondary port.
        if (there || probe(boot, m_s.attempts) == Probe::BootLoader)
            m_bootEndpoint = boot;
        else if (probe(sec, m_s.attempts) == Probe::BootLoader)
            m_bootEndpoint = sec;
        else
            throw BootFailure{"The boot loader at " + platform::formatIpv4(d.address) +
                              " answers neither on port " + std::to_string(d.boot) + " nor on port " +
                              std::to_string(d.bootSec) + ": time-out"};
    } else if (probe(sec, m_s.attempts) == Probe::BootLoader) {
        m_bootEndpoint = sec;
    } else {
        throw BootFailure{"The device at " + platform::formatIpv4(d.address) +
                          " does not answer: neither its application on port " +
                          std::to_string(d.application) + " nor its boot loader on port " +
                          std::to_string(d.boot) + " or " + std::to_string(d.bootSec) + " (" +
                          std::to_string(m_s.attempts) + " attempts, up to " +
                          std::to_string(m_s.replyTimeout.count()) + " ms each): time-out"};
    }
    say("boot loader ready at " + where(m_bootEndpoint));
    // Set only at the end, so a throw anywhere above leaves the client marked as not in boot.
    m_inBoot = true;
}

void BootClient::goToApp(const DevicePorts& d) {
    const Endpoint app{d.address, d.application};
    // Goes to the boot endpoint that enterBoot found.
    Outstanding g = make(m_bootEndpoint, Command::GoToApp, {});
    Outstanding* one[1] = {&g};
    bool running = false;
    for (int attempt = 1; !g.reply && !running; ++attempt) {
        checkCancelled();
        transmit(g);
        while (!g.reply && m_clock.now() < g.deadline)
            pump(one, g.deadline);
        if (g.reply)
            break;
        // The boot loader is gone once it has carried GO_TO_APP out: when its answer is lost, the
        // running application proves the restart.
        running = probe(app, 1) == Probe::Application;
        // Running out of attempts breaks out instead of throwing; the final probe below decides
        // the outcome.
        if (!running && attempt >= m_s.attempts)
            break;
        m_timers[static_cast<size_t>(Command::GoToApp)].backOff(g.rto, m_s.replyTimeout);
        say("GO_TO_APP: no answer, sending again (waited " + std::to_string(g.rto.count() / 1000) + " ms)");
    }
    if (g.reply && (g.reply->payload.empty() || g.reply->payload[0] != 0))
        throw BootFailure{"The device refused GO_TO_APP: " +
                          statusText(g.reply->payload.empty() ? 0xFF : g.reply->payload[0])};
    // The application must answer before the restart counts as done.
    if (!running && probe(app, m_s.attempts) != Probe::Application)
        throw BootFailure{"The device at " + platform::formatIpv4(app.address) +
                          " did not restart into its application after GO_TO_APP: time-out"};
    // Cleared only after the application has answered.
    m_inBoot = false;
    say("device restarted into its application");
}

std::vector<uint8_t> BootClient::read(uint32_t address, uint32_t length,
                                      const std::function<void(size_t done)>& done) {
    std::vector<std::vector<uint8_t>> payloads;
    std::vector<uint32_t> sizes;
    // Splits the range into requests of at most Max_Block bytes. Example: if Max_Block were 256,
    // 600 bytes would give blocks of 256, 256 and 88.
    for (uint32_t offset = 0; offset < length; offset += Max_Block) {
        const uint32_t n = std::min<uint32_t>(Max_Block, length - offset);
        std::vector<uint8_t> p;
        // The payload is memory type 0, then the 32-bit address and the 16-bit length.
        putU8(p, 0);
        putU32(p, address + offset);
        putU16(p, static_cast<uint16_t>(n));
        payloads.push_back(std::move(p));
        sizes.push_back(n);
    }
    size_t got = 0;
    // Progress adds bytes in the order answers arrive, which need not be the order of the
    // requests.
    const auto blocks = requestAll(m_bootEndpoint, Command::Read, payloads, [&](size_t index) {
        got += sizes[index];
        if (done)
            done(got);
    });
    std::vector<uint8_t> out;
    out.reserve(length);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Each answer must carry exactly the number of bytes its request asked for.
        if (blocks[i].size() != sizes[i])
            throw BootFailure{"READ answered " + std::to_string(blocks[i].size()) + " bytes, not " +
                              std::to_string(sizes[i])};
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    return out;
}

} // namespace uc::boot
