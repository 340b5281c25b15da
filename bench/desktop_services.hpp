#pragma once

// The services the application hands its windows, as the desktop build makes them; the prompts
// are the benchmark's own choice.
#include "ui/device/icmp_echo.hpp"
#include "ui/platform/app_context.hpp"
#include "ui/platform/http_client.hpp"
#include "ui/platform/qt_services.hpp"

namespace uc::bench {

struct DesktopServices {
    ui::DesktopBrowser browser;
    ui::ProcessLauncher launcher;
    ui::QtHttpClient http;
    ui::SteadyClock clock;
    ui::SocketIcmpEcho icmp;

    ui::AppContext context(app::AppState& state, i18n::StringTable& strings, ui::Prompts& prompts) {
        return ui::AppContext(state, strings, prompts, browser, launcher, http, clock, icmp);
    }
};

} // namespace uc::bench
