// Start-up of the configurator up to its main window shown, beside a minimal Qt Widgets window
// shown the same way, both on the platform the environment selects (offscreen when none).
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/startup.hpp"
#include "temp_dir.hpp"
#include "ui/app/main_window.hpp"
#include "ui/device/icmp_echo.hpp"
#include "ui/platform/http_client.hpp"
#include "ui/platform/qt_services.hpp"

namespace {

void BM_MainWindowShown(benchmark::State& st) {
    uc::test::TempDir dir;
    for (auto _ : st) {
        uc::app::AppState state;
        uc::i18n::StringTable strings;
        uc::app::startUp(state, strings, dir.path());
        uc::ui::QtPrompts prompts;
        uc::ui::DesktopBrowser browser;
        uc::ui::ProcessLauncher launcher;
        uc::ui::QtHttpClient http;
        uc::ui::SteadyClock clock;
        uc::ui::SocketIcmpEcho icmp;
        uc::ui::AppContext ctx(state, strings, prompts, browser, launcher, http, clock, icmp);
        uc::ui::TFTravioFirmWare w(ctx);
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
    }
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

void BM_MinimalQtWindowShown(benchmark::State& st) {
    for (auto _ : st) {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(new QLabel(QStringLiteral("Hello")));
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        w.resize(694, 484);
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
    }
}
BENCHMARK(BM_MinimalQtWindowShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
