// Importing full access tables from CSV files (2 x 256 rows, every column filled): the bare core
// (decode, parse, check every value, put the rows in the table) and the editor's Import button on
// both pages, then the editor's undo of those two imports. Beside them, the export of both tables.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.hpp"

#include <QApplication>
#include <QTabWidget>
#include <QUndoStack>
#include <deque>

#include "core/app/startup.hpp"
#include "core/snmp/trap_csv.hpp"
#include "core/snmp/trap_table.hpp"
#include "desktop_services.hpp"
#include "temp_dir.hpp"
#include "ui/platform/qt_services.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

namespace {

namespace snmp = uc::snmp;

// Fills all 256 rows of a blank table of the given kind. Read rows take fourteen fields and write
// rows take nine. Row r gets r as its position on the write side and as its eighth field on the
// read side. Index_Row_Build is run on the table before it is returned, so the CSV writer and the
// benchmarks both start from that state.
snmp::TrapTable fullTable(snmp::TrapKind kind) {
    snmp::TrapTable t = snmp::blankTrapTable(kind);
    for (int r = 1; r <= 256; ++r) {
        const std::string n = std::to_string(r);
        t.rows[static_cast<size_t>(r - 1)] =
            kind == snmp::TrapKind::Read
                ? snmp::TrapRow{"Y",        "Harbor",
                                "Int",      "Y",
                                "N",        "Y",
                                "1000",     n,
                                "3",        "16",
                                "read" + n, "192.168.1.125",
                                "None",     "Read value 0" + n}
                : snmp::TrapRow{"Y",    "Tangelo",           "String", n, "0", "16", "write" + n,
                                "None", "Written value " + n};
    }
    snmp::Index_Row_Build(t);
    return t;
}

// Answers every file dialog with the next path and every question with Yes (replace).
class ScriptedPrompts final : public uc::ui::Prompts {
public:
    void error(QWidget*, const QString& text) override { errors << text; }
    void information(QWidget*, const QString&) override {}
    bool question(QWidget*, const QString&) override { return true; }
    std::optional<QString> saveFileName(QWidget*, const SaveRequest&) override { return std::nullopt; }
    std::optional<QString> openFileName(QWidget*, const SaveRequest&) override {
        QString path = paths.front();
        paths.pop_front();
        paths.push_back(path);
        return path;
    }
    std::deque<QString> paths;
    QStringList errors;
};

// Members are built in the order declared and destroyed in reverse. ctx is made from the state,
// strings, prompts and services above it, and window, declared last, is destroyed before the
// things it uses.
struct Editor {
    uc::test::TempDir dir;
    uc::app::AppState state;
    uc::i18n::StringTable strings;
    ScriptedPrompts prompts;
    uc::bench::DesktopServices services;
    uc::ui::AppContext ctx = services.context(state, strings, prompts);
    std::unique_ptr<uc::ui::TFSNMP_Trap_Access> window;

    Editor() {
        uc::app::startUp(state, strings, dir.path());
        uc::test::activateProject(state, "Bench");
        // The CSV files are written to the temporary folder's root. Their paths are queued read
        // first, then write.
        for (const auto& [name, kind] :
             {std::pair{"read.csv", snmp::TrapKind::Read}, std::pair{"write.csv", snmp::TrapKind::Write}}) {
            uc::test::writeFile(dir / name, snmp::writeTrapCsv(fullTable(kind)));
            prompts.paths.push_back(QString::fromStdString((dir / name).string()));
        }
        // The window is created only after the project and the prompt paths are ready. It is then
        // shown and events are run once.
        window = std::make_unique<uc::ui::TFSNMP_Trap_Access>(ctx);
        window->show();
        QCoreApplication::processEvents();
    }
    // Switches the tab widget named PageControl1 to page 0, then page 1, and clicks Import on
    // each. The prompts' rotation gives page 0 read.csv and page 1 write.csv.
    void importBoth() {
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int page : {0, 1}) {
            pages->setCurrentIndex(page);
            window->Btn_ImportClick();
        }
    }
};

void BM_CoreImport2x256(benchmark::State& st) {
    const std::string read = snmp::writeTrapCsv(fullTable(snmp::TrapKind::Read));
    const std::string write = snmp::writeTrapCsv(fullTable(snmp::TrapKind::Write));
    for (auto _ : st) {
        for (const auto& [bytes, kind] :
             {std::pair{&read, snmp::TrapKind::Read}, std::pair{&write, snmp::TrapKind::Write}}) {
            const snmp::TrapCsvRead rows = snmp::readTrapCsv(kind, *bytes);
            snmp::TrapTable table = snmp::blankTrapTable(kind);
            // A failed CSV read, any row count other than 256, or a true result from applyTrapRows
            // in Replace mode fails the run.
            if (!rows.ok() || rows.rows.size() != 256 ||
                snmp::applyTrapRows(table, rows.rows, snmp::ImportMode::Replace))
                st.SkipWithError("the import failed");
            benchmark::DoNotOptimize(table);
        }
    }
}
BENCHMARK(BM_CoreImport2x256)->Unit(benchmark::kMillisecond);

void BM_CoreExport2x256(benchmark::State& st) {
    const snmp::TrapTable read = fullTable(snmp::TrapKind::Read);
    const snmp::TrapTable write = fullTable(snmp::TrapKind::Write);
    for (auto _ : st) {
        benchmark::DoNotOptimize(snmp::writeTrapCsv(read));
        benchmark::DoNotOptimize(snmp::writeTrapCsv(write));
    }
}
BENCHMARK(BM_CoreExport2x256)->Unit(benchmark::kMillisecond);

// The Import button on both pages of a blank editor (file read, check, one undo step each, grids
// and findings updated).
void BM_EditorImport2x256(benchmark::State& st) {
    Editor e;
    for (auto _ : st) {
        // FormShow runs untimed before each pair of imports. After the loop, the check expects
        // exactly two undo steps, the last iteration's two imports, so FormShow must leave the
        // undo stack empty each time.
        st.PauseTiming();
        e.window->FormShow();
        st.ResumeTiming();
        e.importBoth();
        QCoreApplication::processEvents();
    }
    // Any error prompt from any iteration fails the run.
    if (!e.prompts.errors.isEmpty() || e.window->undoStack()->count() != 2)
        st.SkipWithError("the import failed");
}
BENCHMARK(BM_EditorImport2x256)->Unit(benchmark::kMillisecond);

// Undoing those two imports.
void BM_EditorUndoImport2x256(benchmark::State& st) {
    Editor e;
    for (auto _ : st) {
        // The editor reset and both imports are untimed. Only the two undos and the event
        // processing that follows them are measured.
        st.PauseTiming();
        e.window->FormShow();
        e.importBoth();
        QCoreApplication::processEvents();
        st.ResumeTiming();
        e.window->undoStack()->undo();
        e.window->undoStack()->undo();
        QCoreApplication::processEvents();
    }
    // After two undos the editor is expected to be back to the document FormShow loaded, with no
    // pending change.
    if (e.window->isModified())
        st.SkipWithError("the undo did not restore the table");
}
BENCHMARK(BM_EditorUndoImport2x256)->Unit(benchmark::kMillisecond);

} // namespace

// runQtBenchmarks creates the QApplication the editor's widgets need before any benchmark runs.
int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
