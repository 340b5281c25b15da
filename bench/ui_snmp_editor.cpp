// The SNMP access editor on a document whose two tables are full (2 x 256 enabled rows, every
// attribute filled): opening it (load, fill both grids, first paint) and confirming it (the row
// check and the atomic save). Beside them the bare core load and save of the same document.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.hpp"

#include <QApplication>

#include "core/app/startup.hpp"
#include "core/snmp/trap_check.hpp"
#include "core/snmp/trap_table.hpp"
#include "desktop_services.hpp"
#include "temp_dir.hpp"
#include "ui/platform/qt_services.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

namespace {

std::string fullTrapDocument() {
    uc::snmp::TrapTable read = uc::snmp::blankTrapTable(uc::snmp::TrapKind::Read);
    uc::snmp::TrapTable write = uc::snmp::blankTrapTable(uc::snmp::TrapKind::Write);
    for (int r = 1; r <= 256; ++r) {
        const std::string n = std::to_string(r);
        read.rows[static_cast<size_t>(r - 1)] = {
            "Y",    "Harbor",         "Int", "Y", "N", "Y", "1000", n, "3", "16", "read" + n, "192.168.1.125",
            "None", "Read value " + n};
        write.rows[static_cast<size_t>(r - 1)] = {
            "Y", "Tangelo", "String", n, "0", "16", "write" + n, "None", "Written value " + n};
    }
    return uc::snmp::trapTablesToXml(read, write);
}

struct Editor {
    uc::test::TempDir dir;
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    uc::ui::QtPrompts prompts;
    uc::bench::DesktopServices services;
    uc::ui::AppContext ctx = services.context(state, strings, prompts);
    std::unique_ptr<uc::ui::TFSNMP_Trap_Access> window;

    Editor() {
        uc::app::startUp(state, strings, dir.path());
        uc::test::activateProject(state, "Bench");
        uc::test::writeFile(state.SNMP_Trap_File, fullTrapDocument());
        window = std::make_unique<uc::ui::TFSNMP_Trap_Access>(ctx);
    }
};

void BM_EditorOpenFullTables(benchmark::State& st) {
    Editor e;
    e.window->show();
    QCoreApplication::processEvents();
    for (auto _ : st) {
        e.window->FormShow();
        e.window->repaint(); // the first paint of the refilled grids
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EditorOpenFullTables)->Unit(benchmark::kMillisecond);

void BM_EditorOkFullTables(benchmark::State& st) {
    Editor e;
    e.window->FormShow();
    for (auto _ : st) {
        e.window->Btn_OKClick(); // check 512 rows, then write the document atomically
        if (e.window->result() != QDialog::Accepted)
            st.SkipWithError("the check or the save failed");
    }
}
BENCHMARK(BM_EditorOkFullTables)->Unit(benchmark::kMillisecond);

void BM_CoreLoadFullTables(benchmark::State& st) {
    Editor e;
    for (auto _ : st)
        benchmark::DoNotOptimize(uc::snmp::loadTrapTables(e.state.SNMP_Trap_File));
}
BENCHMARK(BM_CoreLoadFullTables)->Unit(benchmark::kMillisecond);

void BM_CoreCheckAndSaveFullTables(benchmark::State& st) {
    Editor e;
    const uc::snmp::TrapEditorLoad load = uc::snmp::loadTrapTables(e.state.SNMP_Trap_File);
    for (auto _ : st) {
        benchmark::DoNotOptimize(uc::snmp::Controllo_dati(load.read, load.write));
        benchmark::DoNotOptimize(uc::snmp::saveTrapTables(e.state.SNMP_Trap_File, load.read, load.write));
    }
}
BENCHMARK(BM_CoreCheckAndSaveFullTables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
