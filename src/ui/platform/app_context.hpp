#pragma once

#include <QDate>
#include <functional>
#include <vector>

#include "core/app/app_state.hpp"
#include "core/i18n/string_table.hpp"
#include "ui/platform/services.hpp"

namespace uc::ui {

class IcmpEcho; // ui/device: filled in by the device update window

// What every window is given: the application state, the string table and the seams.
struct AppContext {
    AppContext(AppState& s, StringTable& t, Prompts& p, Browser& b, Launcher& l, HttpClient& h, Clock& c)
        : state(s), strings(t), prompts(p), browser(b), launcher(l), http(h), clock(c) {}

    AppState& state;
    StringTable& strings;
    Prompts& prompts;
    Browser& browser;
    Launcher& launcher;
    HttpClient& http;
    Clock& clock;
    QDate startDate = QDate::currentDate(); // the day the program started
    IcmpEcho* icmp = nullptr;
    // Pauses (true) and resumes (false) the main window's timers around a wait that keeps the
    // windows painting, so no timer tick acts meanwhile.
    std::function<void(bool)> pauseTimers;
    // The main window's Change_Language: every window takes its texts anew.
    std::function<void()> changeLanguage;

    // Entry n of the string table as a QString.
    QString str(int entry) const { return QString::fromStdString(strings[entry]); }
};

// Change_Language calls every registered Set_Lang in the order the windows joined.
class LanguageRegistry {
public:
    void join(std::function<void()> setLang) { m_setLangs.push_back(std::move(setLang)); }
    void changeLanguage() const {
        for (const auto& f : m_setLangs) f();
    }

private:
    std::vector<std::function<void()>> m_setLangs;
};

inline QString toQ(const std::string& s) { return QString::fromStdString(s); }
inline std::string toStd(const QString& s) { return s.toStdString(); }

} // namespace uc::ui
