/*
 * Holds the out-of-line parts of the window-test fakes. Questions and file dialogs take their
 * answers from front-of-queue entries and fall back to No or cancel. The launcher records each
 * start and returns a handle reporting a fixed state. The echo client advances the shared fake
 * clock. TestContext wires all the fakes into one AppContext and starts the application state over
 * a workspace.
 */
#include "fake_services.hpp"

#include "temp_dir.hpp"

#include "core/app/startup.hpp"

namespace uc::test {

// The question is recorded and the hook runs before an answer is taken, so the hook sees the state
// as it is while asking.
bool FakePrompts::question(QWidget*, const QString& text) {
    questions << text;
    shown << text;
    if (onQuestion)
        onQuestion(text);
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> FakePrompts::saveFileName(QWidget*, const SaveRequest& request) {
    saveRequests.push_back(request);
    if (savePaths.empty())
        return std::nullopt;
    auto p = savePaths.front();
    savePaths.pop_front();
    return p;
}

namespace {
struct FakeHandle final : ui::Launcher::Handle {
    bool keepsRunning;
    std::optional<int> code;
    FakeHandle(bool running, std::optional<int> c) : keepsRunning(running), code(c) {}
    bool finished() override { return !keepsRunning; }
    std::optional<int> exitCode() override { return code; }
};
} // namespace

// The program and folder are recorded even when starting is refused and nullptr is returned.
std::unique_ptr<ui::Launcher::Handle> FakeLauncher::start(const QString& program, const QString&, bool,
                                                          const QString& workingFolder) {
    started << program;
    workingFolders << workingFolder;
    if (!canStart)
        return nullptr;
    return std::make_unique<FakeHandle>(runsForever, exitCode);
}

device::EchoReply FakeIcmpEcho::echo(const platform::Ipv4Octets& to, const std::function<void()>&) {
    hosts.push_back(to);
    const device::EchoReply r = answers.empty() ? fallback : answers.front();
    if (!answers.empty())
        answers.pop_front();
    // A Data reply costs 1 ms, and any other reply the 400 ms wait. Three silent hosts therefore
    // move the clock 1200 ms.
    m_clock.t += r == device::EchoReply::Data ? std::chrono::milliseconds(1) : std::chrono::milliseconds(400);
    return r;
}

// ctx is built from members declared before it, so they exist when it is constructed. startUp then
// loads the state from the workspace.
TestContext::TestContext(const std::filesystem::path& workspace)
    : ctx(state, strings, prompts, browser, launcher, http, clock, icmp) {
    app::startUp(state, strings, workspace);
}

void TestContext::activateProject(const std::string& name) {
    test::activateProject(state, name);
}

} // namespace uc::test
