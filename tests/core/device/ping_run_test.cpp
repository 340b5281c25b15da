/*
 * Drives runPing through its seams against a scripted device on a simulated clock, so attempt
 * counts, pauses, elapsed time and the hosts pinged can be checked exactly. The seams read and
 * advance the device's clock t. sleep adds the pause and counts it, while echo records the host,
 * asks the script for the reply and its duration, and adds that duration. The tests cover finding,
 * the time limit, which attempt decides the outcome, bad host text, echo failure and a stop
 * request.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/device/ping_run.hpp"

using namespace std::chrono_literals;

namespace {

// A device whose answers follow a script: each attempt takes the time the script gives, and the
// answer is Data or NoData. Time is simulated.
struct ScriptedDevice {
    // Simulated time in milliseconds; it starts at 5000 rather than zero, and elapsed time is
    // checked as a difference from the start value.
    std::chrono::milliseconds t{5000};
    int attempts = 0;
    int sleeps = 0;
    std::vector<uc::platform::Ipv4Octets> hosts;
    std::function<uc::device::EchoReply(int attempt, std::chrono::milliseconds& took)> answer;

    // Each lambda captures this, so the seams act on this device even when copied, and they are
    // only usable while it lives.
    uc::device::PingRunSeams seams() {
        uc::device::PingRunSeams s;
        s.now = [this] { return t; };
        s.sleep = [this](std::chrono::milliseconds d) {
            t += d;
            ++sleeps;
        };
        s.echo = [this](const uc::platform::Ipv4Octets& host) {
            hosts.push_back(host);
            std::chrono::milliseconds took{0};
            const uc::device::EchoReply r = answer(attempts++, took);
            t += took;
            return r;
        };
        return s;
    }
};

TEST(PingRun, TwoAnswersFindTheDeviceAtOnce) {
    ScriptedDevice d;
    d.answer = [](int, std::chrono::milliseconds& took) {
        took = 1ms;
        return uc::device::EchoReply::Data;
    };
    EXPECT_EQ(uc::device::runPing("127.0.0.1", d.seams()), uc::device::PingResult::Found);
    EXPECT_EQ(d.attempts, 2);
    EXPECT_EQ(d.sleeps, 2); // one pause per attempt at least
    ASSERT_EQ(d.hosts.size(), 2u);
    EXPECT_EQ(d.hosts[0], (uc::platform::Ipv4Octets{127, 0, 0, 1}));
}

TEST(PingRun, SilentDeviceIsNotFoundAfterTheLimit) {
    ScriptedDevice d;
    d.answer = [](int, std::chrono::milliseconds& took) {
        took = 400ms;
        return uc::device::EchoReply::NoData;
    };
    const auto start = d.t;
    EXPECT_EQ(uc::device::runPing("10.0.0.7", d.seams()), uc::device::PingResult::NotFound);
    // Attempts of 410 ms until more than 10,000 ms have passed: 25 attempts, 10,250 ms.
    EXPECT_EQ(d.attempts, 25);
    // 24 silent attempts reach 9,840 ms, still within the limit, so a 25th runs and ends the run
    // at 10,250 ms.
    EXPECT_EQ(d.t - start, 10250ms);
}

TEST(PingRun, OutcomeIsThatOfTheLastAttempt) {
    struct Case {
        const char* what;
        std::function<bool(int)> answers; // attempt number -> answered
        uc::device::PingResult expected;
    };
    // Traced with the 410 ms of a silent attempt: for a == 24, the 24 silent attempts take 9,840
    // ms, so attempt 24 still starts, and its answer carries the clock past 10,000 ms as the last
    // attempt. For a == 3, the single answer is followed by silent attempts until the limit, so
    // the run ends NotFound.
    const Case cases[] = {
        {"only the last attempt before the limit", [](int a) { return a == 24; },
         uc::device::PingResult::Found},
        {"answers early, then stops", [](int a) { return a == 0; }, uc::device::PingResult::NotFound},
        {"answers every other attempt", [](int a) { return a % 2 == 1; }, uc::device::PingResult::Found},
        {"one answer, then the run ends unanswered", [](int a) { return a == 3; },
         uc::device::PingResult::NotFound},
        {"first unanswered, then two answers", [](int a) { return a >= 1; }, uc::device::PingResult::Found},
    };
    for (const Case& c : cases) {
        ScriptedDevice d;
        d.answer = [&](int a, std::chrono::milliseconds& took) {
            const bool yes = c.answers(a);
            took = yes ? 300ms : 400ms; // a slow reply, so the answered attempt can be the last
            return yes ? uc::device::EchoReply::Data : uc::device::EchoReply::NoData;
        };
        EXPECT_EQ(uc::device::runPing("192.168.2.205", d.seams()), c.expected) << c.what;
    }
}

TEST(PingRun, BadHostTextIsAnErrorWithoutAnyAttempt) {
    // A name, an octet over 255, a missing octet, empty octets and a hexadecimal octet all count
    // as bad text, and no echo is tried for any of them.
    for (const char* host : {"localhost", "300.0.0.1", "1.2.3", " . . . ", "0x7f.0.0.1"}) {
        ScriptedDevice d;
        d.answer = [](int, std::chrono::milliseconds&) { return uc::device::EchoReply::Data; };
        EXPECT_EQ(uc::device::runPing(host, d.seams()), uc::device::PingResult::Error) << host;
        EXPECT_EQ(d.attempts, 0) << host;
    }
}

TEST(PingRun, EchoFailureIsAnError) {
    ScriptedDevice d;
    // The first attempt answers and the second fails; the failure still makes the whole run an
    // Error.
    d.answer = [](int a, std::chrono::milliseconds& took) {
        took = 1ms;
        return a == 0 ? uc::device::EchoReply::Data : uc::device::EchoReply::Error;
    };
    EXPECT_EQ(uc::device::runPing("127.0.0.1", d.seams()), uc::device::PingResult::Error);
}

TEST(PingRun, StopRequestEndsTheRun) {
    ScriptedDevice d;
    d.answer = [](int, std::chrono::milliseconds& took) {
        took = 400ms;
        return uc::device::EchoReply::NoData;
    };
    auto seams = d.seams();
    // The request turns true once three echoes have run, and the count staying at 3 shows no
    // further echo starts after it; with no answer the stopped run reports NotFound.
    seams.stopRequested = [&d] { return d.attempts >= 3; };
    EXPECT_EQ(uc::device::runPing("127.0.0.1", seams), uc::device::PingResult::NotFound);
    EXPECT_EQ(d.attempts, 3);
}

} // namespace
