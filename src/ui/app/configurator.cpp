#include "ui/app/configurator.hpp"

#include <QApplication>
#include <QTimer>

#include "core/app/startup.hpp"
#include "ui/app/main_window.hpp"
#include "ui/device/icmp_echo.hpp"
#include "ui/platform/http_client.hpp"
#include "ui/platform/qt_services.hpp"

namespace uc::ui {

int runConfigurator(const std::filesystem::path& workspace, bool quitWhenShown) {
    AppState state;
    StringTable strings;
    const StartupReport report = startUp(state, strings, workspace);

    QtPrompts prompts;
    DesktopBrowser browser;
    ProcessLauncher launcher;
    QtHttpClient http;
    SteadyClock clock;
    SocketIcmpEcho icmp;
    AppContext ctx(state, strings, prompts, browser, launcher, http, clock, icmp);

    TFTravioFirmWare mainWindow(ctx);
    mainWindow.show();
    if (report.settingsError) prompts.error(&mainWindow, ctx.str(1104) + QString::fromStdString(*report.settingsError));
    if (quitWhenShown) QTimer::singleShot(0, &mainWindow, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}

} // namespace uc::ui
