/*
 * Times three reads: loading a full language file into a StringTable, reading the same file's
 * bytes with nothing else done, and reading the settings file back from a workspace. Each
 * benchmark writes its input once into a temporary folder before its timed loop, so only the read
 * side is measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "core/app/settings.hpp"
#include "core/i18n/string_table.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/file_read.hpp"
#include "temp_dir.hpp"

namespace {

// A language file that names every entry, as a full translation does.
std::string fullLanguageFile() {
    std::string text = "\xEF\xBB\xBF; full translation\r\n";
    // One line for each index from 0 to String_Count - 1. The index appears in both the key and
    // the text, so no two entries are equal. Every line ends in CR LF and carries a remark after
    // /#/.
    for (int n = 0; n < uc::i18n::String_Count; ++n)
        text += "STR " + std::to_string(n) + " = \xC2\xB6Testo tradotto della voce numero " +
                std::to_string(n) + " \xC2\xB6 /#/ remark\r\n";
    return text;
}

void BM_LoadLanguage1900Lines(benchmark::State& state) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "Italiano.lng", fullLanguageFile());
    uc::i18n::StringTable table;
    for (auto _ : state) {
        std::string language = "Italiano";
        // The loader's result is assigned back to language. Reading entry 1899 afterwards keeps
        // the load from being optimized away.
        language = uc::i18n::Load_Language(table, dir.path(), language);
        benchmark::DoNotOptimize(table[1899].data());
    }
}
BENCHMARK(BM_LoadLanguage1900Lines)->Unit(benchmark::kMicrosecond);

// Baseline for the two above: reading the same files' bytes and nothing else.
void BM_ReadBytesOnly(benchmark::State& state) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "Italiano.lng", fullLanguageFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            uc::platform::readRegularFile(dir / "Italiano.lng", uc::i18n::Max_Language_File_Bytes));
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadSettings(benchmark::State& state) {
    uc::test::TempDir dir;
    uc::app::AppState written;
    uc::app::initWorkspace(written, dir.path());
    written.Project_Name = "Plant_A";
    written.Language = "Italiano";
    written.Enable_Internet = written.Enable_Update = true;
    // Without a saved file every iteration would time the missing-file path, so the benchmark
    // stops here instead.
    if (!uc::app::Save_Setting(written).ok()) {
        state.SkipWithError("could not write Travio.xml");
        return;
    }
    // A fresh AppState with only Workspace_Path set, so readSettings has to locate the saved file
    // from the workspace alone.
    uc::app::AppState read;
    read.Workspace_Path = dir.path();
    for (auto _ : state) {
        const uc::app::SettingsRead r = uc::app::readSettings(read);
        benchmark::DoNotOptimize(r.existed);
    }
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMicrosecond);

} // namespace
