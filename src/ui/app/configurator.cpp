/*
 * Starts the configurator: loads the application state and string table, installs the picture
 * style and Qt's translations, and stops with exit code 1 when the workspace could not be created.
 * Otherwise it wires the production services into one AppContext and runs the main window's event
 * loop. printOfferedLanguages repeats the same start-up and only lists the language files.
 */
#include "ui/app/configurator.hpp"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <iostream>

#include "core/app/startup.hpp"
#include "core/i18n/language_pages.hpp"
#include "ui/app/icons.hpp"
#include "ui/app/main_window.hpp"
#include "ui/device/icmp_echo.hpp"
#include "ui/platform/http_client.hpp"
#include "ui/platform/qt_services.hpp"
#include "ui/platform/qt_translations.hpp"

namespace uc::ui {

// Wraps a bare path into a WorkspaceLocation with only its workspace set.
int runConfigurator(const std::filesystem::path& workspace, bool quitWhenShown) {
    app::WorkspaceLocation location;
    location.workspace = workspace;
    return runConfigurator(location, quitWhenShown);
}

int runConfigurator(const app::WorkspaceLocation& location, bool quitWhenShown) {
    app::AppState state;
    i18n::StringTable strings;
    const app::StartupReport report = app::startUp(state, strings, location);

    // Message boxes and dialog buttons show our pictures; the style chosen stays underneath.
    QApplication::setStyle(icons::pictureStyle(QApplication::style()->name()));
    QtPrompts prompts(&strings);
    // Qt's own texts follow the chosen language, now and whenever it changes.
    QtTranslations translations;
    // Gives an empty string when the chosen language has no regular file; the error_code overload
    // keeps a filesystem error from throwing.
    const auto languageFile = [&state] {
        const std::filesystem::path file =
            i18n::findLanguageFile(state.languageFolders(), state.Language + ".lng");
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
    };
    translations.apply(strings, languageFile());
    // The check comes after the translations are applied, so the box's own buttons already follow
    // the chosen language; it has no parent because no window exists yet.
    if (report.workspaceError) {
        prompts.error(nullptr, QString::fromStdString(strings[app::Entry_Workspace_Not_Created] +
                                                      *report.workspaceError));
        return 1;
    }
    // These services live on this stack frame until exec returns; ctx holds references to them, so
    // they must outlive the main window.
    DesktopBrowser browser;
    ProcessLauncher launcher;
    QtHttpClient http;
    SteadyClock clock;
    SocketIcmpEcho icmp;
    AppContext ctx(state, strings, prompts, browser, launcher, http, clock, icmp);

    QObject::connect(&ctx.events, &AppEvents::languageChanged, &ctx.events,
                     [&] { translations.apply(strings, languageFile()); });
    TFTravioFirmWare mainWindow(ctx);
    mainWindow.show();
    if (report.settingsError)
        prompts.error(&mainWindow, ctx.str(app::Entry_Settings_Unreadable) +
                                       QString::fromStdString(*report.settingsError));
    // A zero-time single shot runs only once the event loop is running, so the window has been
    // shown before the loop quits.
    if (quitWhenShown)
        QTimer::singleShot(0, &mainWindow, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}

int printOfferedLanguages(const app::WorkspaceLocation& location) {
    app::AppState state;
    i18n::StringTable strings;
    const app::StartupReport report = app::startUp(state, strings, location);
    if (report.workspaceError) {
        std::cerr << strings[app::Entry_Workspace_Not_Created] << *report.workspaceError << "\n";
        return 1;
    }
    const std::vector<std::filesystem::path> folders = state.languageFolders();
    for (const std::string& file : i18n::Create_Lang_List(folders))
        std::cout << file.substr(0, file.size() - 4) << "\t" << i18n::findLanguageFile(folders, file).string()
                  << "\n";
    return 0;
}

} // namespace uc::ui
