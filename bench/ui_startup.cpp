// Start-up of the configurator up to its main window shown, beside a minimal Qt Widgets window
// shown the same way, both on the platform the environment selects (offscreen when none). Then the
// time until every other window exists (they follow the main window's first paint), and Set
// Communication and the SNMP access editor opened the first time beside the second time.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/startup.hpp"
#include "desktop_services.hpp"
#include "temp_dir.hpp"
#include "ui/app/main_window.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/platform/qt_services.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

namespace {

void BM_MainWindowShown(benchmark::State& st) {
    uc::test::TempDir dir;
    for (auto _ : st) {
        uc::app::AppState state;
        uc::i18n::StringTable strings;
        uc::app::startUp(state, strings, dir.path());
        uc::ui::QtPrompts prompts;
        uc::bench::DesktopServices services;
        uc::ui::AppContext ctx = services.context(state, strings, prompts);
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

// The configurator over a workspace whose active project holds both documents.
struct Session {
    uc::test::TempDir dir;
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    uc::ui::QtPrompts prompts;
    uc::bench::DesktopServices services;
    uc::ui::AppContext ctx = services.context(state, strings, prompts);
    std::unique_ptr<uc::ui::TFTravioFirmWare> main;

    Session() {
        uc::app::startUp(state, strings, dir.path());
        uc::test::activateProject(state, "Bench");
        const std::filesystem::path data = std::filesystem::path(UC51820_TEST_DATA_DIR) / "image_full";
        std::filesystem::copy_file(data / "ParGen.xml", state.ParGen_File);
        std::filesystem::copy_file(data / "SNMP_Trap.xml", state.SNMP_Trap_File);
        main = std::make_unique<uc::ui::TFTravioFirmWare>(ctx);
    }
};

// From the main window's construction until every other window exists.
void BM_UntilEveryWindowExists(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        Session s;
        s.main.reset();
        st.ResumeTiming();
        s.main = std::make_unique<uc::ui::TFTravioFirmWare>(s.ctx);
        s.main->show();
        while (!s.main->windowsCreated())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(s.main->windowsCreated());
    }
}
BENCHMARK(BM_UntilEveryWindowExists)->Unit(benchmark::kMillisecond);

// A window of the running configurator shown and painted, the first or the second time. The
// windows exist already (they were created at start); this is what the click then costs.
template <class Window> void openWindow(benchmark::State& st, bool second) {
    for (auto _ : st) {
        Session s;
        s.main->show();
        s.main->ensureWindows();
        QCoreApplication::processEvents();
        auto* w = s.main->findChild<Window*>();
        if (second) {
            w->show();
            QCoreApplication::processEvents();
            w->hide();
            QCoreApplication::processEvents();
        }
        QElapsedTimer timer;
        timer.start();
        w->show();
        w->repaint();
        QCoreApplication::processEvents();
        st.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        w->hide();
    }
}

void BM_OpenSetCommunicationFirstTime(benchmark::State& st) {
    openWindow<uc::ui::TFParGen>(st, false);
}
void BM_OpenSetCommunicationSecondTime(benchmark::State& st) {
    openWindow<uc::ui::TFParGen>(st, true);
}
void BM_OpenSnmpAccessEditorFirstTime(benchmark::State& st) {
    openWindow<uc::ui::TFSNMP_Trap_Access>(st, false);
}
void BM_OpenSnmpAccessEditorSecondTime(benchmark::State& st) {
    openWindow<uc::ui::TFSNMP_Trap_Access>(st, true);
}
BENCHMARK(BM_OpenSetCommunicationFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSetCommunicationSecondTime)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSnmpAccessEditorFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSnmpAccessEditorSecondTime)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
