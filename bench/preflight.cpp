// The pre-flight check beside compiling, on a project with every ParGen.xml key and 256 enabled
// rows in each table (every read row sends traps, so every rule has work to do).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/image/image_compiler.hpp"
#include "core/preflight/data_area.hpp"
#include "core/preflight/lint.hpp"
#include "full_project.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using uc::bench::fullParGen;
using uc::bench::fullTrap;

struct Project {
    uc::test::TempDir dir;
    Project() {
        uc::test::writeFile(dir / "ParGen.xml", fullParGen());
        uc::test::writeFile(dir / "SNMP_Trap.xml", fullTrap());
    }
};

// The whole command's work: reading both documents and checking every rule.
void BM_LintFullProject(benchmark::State& state) {
    Project p;
    for (auto _ : state) {
        const auto load = uc::preflight::loadProject(p.dir.path());
        auto findings = uc::preflight::lintDocuments(load.parGen, load.trap);
        if (load.error || !findings.empty())
            state.SkipWithError("the project is not clean");
        benchmark::DoNotOptimize(findings);
    }
}
BENCHMARK(BM_LintFullProject)->Unit(benchmark::kMicrosecond);

// The rules alone on documents already read, as a window checking while the user types.
void BM_LintLoadedDocuments(benchmark::State& state) {
    Project p;
    const auto load = uc::preflight::loadProject(p.dir.path());
    for (auto _ : state) {
        auto findings = uc::preflight::lintDocuments(load.parGen, load.trap);
        benchmark::DoNotOptimize(findings);
    }
}
BENCHMARK(BM_LintLoadedDocuments)->Unit(benchmark::kMicrosecond);

void BM_MapLoadedDocuments(benchmark::State& state) {
    Project p;
    const auto load = uc::preflight::loadProject(p.dir.path());
    for (auto _ : state) {
        auto map = uc::preflight::dataMap(load.parGen, load.trap);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_MapLoadedDocuments)->Unit(benchmark::kMicrosecond);

// Compiling the same project, for comparison (reading both documents included).
void BM_CompileSameProject(benchmark::State& state) {
    Project p;
    for (auto _ : state) {
        const auto result = uc::image::compileProject(p.dir.path());
        if (!result.ok() || result.image->parameters.readRecordCount != 256)
            state.SkipWithError("not compiled");
        std::string bytes = uc::image::serializeImage(*result.image);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_CompileSameProject)->Unit(benchmark::kMicrosecond);

} // namespace
