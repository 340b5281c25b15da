#pragma once

#include <QDate>
#include <QObject>

#include "core/app/app_state.hpp"
#include "core/i18n/string_table.hpp"
#include "ui/platform/services.hpp"

namespace uc::ui {

// What happens to every window, as Qt signals: a window emits, whoever listens acts (the main
// window listens to both).
class AppEvents final : public QObject {
    Q_OBJECT
public:
    // True when a window listens to languageChanged.
    bool languageHasListener() const;

signals:
    // A wait that keeps the windows painting begins (true) or ends (false): no timer tick may act
    // meanwhile.
    void pauseTimersRequested(bool pause);
    // Another language was loaded into the string table: every window takes its texts anew.
    void languageChanged();
};

// What every window is given: the application state, the string table, the seams and the events.
struct AppContext {
    AppContext(app::AppState& s, i18n::StringTable& t, Prompts& p, Browser& b, Launcher& l, HttpClient& h,
               Clock& c, IcmpEcho& i)
        : state(s), strings(t), prompts(p), browser(b), launcher(l), http(h), clock(c), icmp(i) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    app::AppState& state;
    i18n::StringTable& strings;
    Prompts& prompts;
    Browser& browser;
    Launcher& launcher;
    HttpClient& http;
    Clock& clock;
    IcmpEcho& icmp;
    AppEvents events;
    QDate startDate = QDate::currentDate(); // the day the program started

    // Entry n of the string table as a QString.
    QString str(int entry) const { return QString::fromStdString(strings[entry]); }
};

inline QString toQ(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string toStd(const QString& s) {
    return s.toStdString();
}

} // namespace uc::ui
