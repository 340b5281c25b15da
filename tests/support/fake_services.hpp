#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "core/app/app_state.hpp"
#include "core/i18n/string_table.hpp"
#include "ui/platform/app_context.hpp"
#include "ui/platform/services.hpp"

// Scripted seams for window tests: message boxes are recorded, questions and file dialogs answer
// from queues, the browser records, time is controlled.
namespace uc::test {

class FakePrompts final : public ui::Prompts {
public:
    void error(QWidget*, const QString& text) override {
        errors << text;
        shown << text;
    }
    void information(QWidget*, const QString& text) override {
        infos << text;
        shown << text;
    }
    bool question(QWidget*, const QString& text) override;
    std::optional<QString> saveFileName(QWidget*, const SaveRequest& request) override;
    std::optional<QString> openFileName(QWidget*, const SaveRequest& request) override {
        openRequests.push_back(request);
        if (openPaths.empty())
            return std::nullopt;
        std::optional<QString> path = openPaths.front();
        openPaths.pop_front();
        return path;
    }

    QStringList errors, infos, questions, shown;
    std::deque<bool> answers;                     // next answers to questions; No when empty
    std::deque<std::optional<QString>> savePaths; // next file dialog results; cancel when empty
    std::vector<SaveRequest> saveRequests;
    std::deque<std::optional<QString>> openPaths; // next open dialog results; cancel when empty
    std::vector<SaveRequest> openRequests;
    // Runs at each question, e.g. to look at the window while it asks.
    std::function<void(const QString&)> onQuestion;
};

class FakeBrowser final : public ui::Browser {
public:
    void open(const QString& url) override { opened << url; }
    QStringList opened;
};

class FakeClock final : public ui::Clock {
public:
    std::chrono::milliseconds now() override { return t; }
    void sleep(std::chrono::milliseconds d) override { t += d; }
    std::chrono::milliseconds t{1000};
};

class FakeHttp final : public ui::HttpClient {
public:
    std::optional<QByteArray> get(const QString& url) override {
        urls << url;
        return answer;
    }
    std::optional<QByteArray> answer;
    QStringList urls;
};

// A launcher that records and reports the program as finished at once (or never).
class FakeLauncher final : public ui::Launcher {
public:
    std::unique_ptr<Handle> start(const QString& program, const QString& arguments, bool hidden,
                                  const QString& workingFolder) override;
    QStringList started;
    QStringList workingFolders; // one for each start, empty for the program's own folder
    bool canStart = true;
    bool runsForever = false;
    std::optional<int> exitCode = 0; // how the program ends; nothing for a crash
};

// An echo client that answers from a script and takes simulated time on the clock: 1 ms for an
// answer, the 400 ms wait otherwise. Without a script every address stays silent.
class FakeIcmpEcho final : public ui::IcmpEcho {
public:
    explicit FakeIcmpEcho(FakeClock& clock) : m_clock(clock) {}
    device::EchoReply echo(const platform::Ipv4Octets& to, const std::function<void()>& pump) override;
    std::deque<device::EchoReply> answers;                  // the next answers
    device::EchoReply fallback = device::EchoReply::NoData; // once they are used up
    std::vector<platform::Ipv4Octets> hosts;                // the addresses asked

private:
    FakeClock& m_clock;
};

// Everything a window needs, over a temporary workspace.
struct TestContext {
    explicit TestContext(const std::filesystem::path& workspace);
    app::AppState state;
    i18n::StringTable strings;
    FakePrompts prompts;
    FakeBrowser browser;
    FakeLauncher launcher;
    FakeHttp http;
    FakeClock clock;
    FakeIcmpEcho icmp{clock};
    ui::AppContext ctx;
    // Makes `name` the active project (creating its folder and bin folder).
    void activateProject(const std::string& name);
};

} // namespace uc::test
