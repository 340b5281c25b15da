// Reading ParGen.xml in process (the file read, the encoding, the well-formedness check, the tree
// and every key) beside libxml2's xmlReadMemory alone on the same bytes, for 10 000 and 100 000
// elements of distinct names. Reading grows linearly with the elements: compare the time per
// element (items_per_second) of the two sizes. The goal: loadParGen takes at most twice as long
// as xmlReadMemory.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <string>

#include "core/comm/pargen_document.hpp"
#include "core/platform/xml_check.hpp"
#include "temp_dir.hpp"

namespace {

// A ParGen.xml as the program writes it, with `elements` keys of distinct names under the root.
std::string bigParGen(int elements) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Par_Gen>";
    for (int i = 0; i < elements; ++i) {
        const std::string name = "KEY_" + std::to_string(i);
        s += "<" + name + ">value " + std::to_string(i) + "</" + name + ">";
    }
    return s + "</Par_Gen>\n<!--SW_VERSION = 1.200-->\n";
}

void BM_LoadParGen(benchmark::State& state) {
    uc::test::TempDir dir;
    uc::test::writeFile(dir / "ParGen.xml", bigParGen(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const uc::comm::ParGenLoad load = uc::comm::loadParGen(dir / "ParGen.xml");
        if (load.error || load.doc.keys.size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("ParGen.xml was not read");
        benchmark::DoNotOptimize(load.doc.keys.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadParGen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The well-formedness check alone, on the bytes in memory.
void BM_CheckOnly(benchmark::State& state) {
    const std::string bytes = bigParGen(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(uc::platform::checkXmlDocument(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: libxml2 parsing the same bytes from memory into its tree.
void BM_XmlReadMemory(benchmark::State& state) {
    const std::string bytes = bigParGen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "ParGen.xml", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc)
            state.SkipWithError("libxml2 refused the document");
        xmlFreeDoc(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XmlReadMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
