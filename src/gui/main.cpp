#include <QApplication>
#include <filesystem>

#include "core/app/startup.hpp"
#include "ui/app/main_window.hpp"
#include "ui/platform/http_client.hpp"
#include "ui/platform/qt_services.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("uc51820"));

    uc::AppState state;
    uc::StringTable strings;
    // The workspace is the folder of the executable.
    const std::filesystem::path workspace = QCoreApplication::applicationDirPath().toStdString();
    const uc::StartupReport report = uc::startUp(state, strings, workspace);

    uc::ui::QtPrompts prompts;
    uc::ui::DesktopBrowser browser;
    uc::ui::ProcessLauncher launcher;
    uc::ui::QtHttpClient http;
    uc::ui::SteadyClock clock;
    uc::ui::AppContext ctx(state, strings, prompts, browser, launcher, http, clock);

    uc::ui::TFTravioFirmWare mainWindow(ctx);
    mainWindow.show();
    if (report.settingsError)
        prompts.error(&mainWindow, ctx.tr(1104) + QString::fromStdString(*report.settingsError));
    return QApplication::exec();
}
