// Compiling a project with full tables: every ParGen.xml key and 256 enabled rows in each table.
// Set UC51820_BENCH_PROJECT_DIR to keep the project in that folder (for timing the whole
// uc51820-cli compile process against other tools on the same documents).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/image/image_compiler.hpp"
#include "full_project.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::bench::fullParGen;
using uc::bench::fullTrap;

void writeProject(const fs::path& folder) {
    fs::create_directories(folder);
    uc::test::writeFile(folder / "ParGen.xml", fullParGen());
    uc::test::writeFile(folder / "SNMP_Trap.xml", fullTrap());
}

void BM_CompileFullProject(benchmark::State& state) {
    uc::test::TempDir dir;
    writeProject(dir.path());
    if (const char* keep = std::getenv("UC51820_BENCH_PROJECT_DIR"))
        writeProject(keep);
    for (auto _ : state) {
        const auto result = uc::image::compileProject(dir.path());
        if (!result.ok() || result.image->parameters.writeRecordCount != 256)
            state.SkipWithError("not compiled");
        std::string bytes = uc::image::serializeImage(*result.image);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_CompileFullProject)->Unit(benchmark::kMicrosecond);

void BM_CompileAndWriteFullProject(benchmark::State& state) {
    uc::test::TempDir dir;
    writeProject(dir.path());
    for (auto _ : state) {
        const auto result = uc::image::compileProject(dir.path());
        const uc::platform::Status written =
            uc::image::writeProjectImage(dir.path(), uc::image::serializeImage(*result.image));
        if (!written.ok())
            state.SkipWithError(written.error().c_str());
    }
}
BENCHMARK(BM_CompileAndWriteFullProject)->Unit(benchmark::kMicrosecond);

} // namespace
