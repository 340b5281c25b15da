// The pre-flight check on projects whose ParGen.xml and SNMP_Trap.xml are arbitrary bytes, split as
// for compile_project at the first "\n----\n". Every finding has a rule text and a place; the map's
// overlaps are bits both rows cover; and the station name, whatever it is, gets a suggestion that
// breaks no rule. The documents are files in a folder of the run.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/i18n/string_table.hpp"
#include "core/preflight/data_area.hpp"
#include "core/preflight/lint.hpp"
#include "core/preflight/station_name.hpp"
#include "fuzz_support.hpp"

namespace fs = std::filesystem;
using uc::fuzz::fail;

namespace {

void checkMap(const uc::preflight::TableMap& map) {
    for (const auto& o : map.overlaps) {
        const auto rows = uc::preflight::rowsAt(map, o.bits.first);
        const auto has = [&rows](int r) { return std::find(rows.begin(), rows.end(), r) != rows.end(); };
        if (o.rowA >= o.rowB || !has(o.rowA) || !has(o.rowB))
            fail("overlap", uc::preflight::rangeName(o.bits));
    }
    for (const auto& f : map.free)
        if (!uc::preflight::rowsAt(map, f.first).empty() || !uc::preflight::rowsAt(map, f.last).empty())
            fail("free range covered", uc::preflight::rangeName(f));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string name(input.substr(0, input.find('\n')));
    const std::string suggestion = uc::preflight::suggestStationName(name);
    if (!uc::preflight::stationNameFaults(suggestion).empty())
        fail("suggestion breaks a rule", suggestion);

    const fs::path& folder = uc::fuzz::runFolder("preflight");
    uc::fuzz::writeProjectDocuments(folder, input);

    const uc::preflight::ProjectLoad load = uc::preflight::loadProject(folder);
    if (load.error)
        return 0;
    static const uc::i18n::StringTable strings;
    for (const auto& f : uc::preflight::lintDocuments(load.parGen, load.trap)) {
        if (uc::preflight::findingText(f, strings).empty())
            fail("finding without text", std::string(f.code()));
        if (uc::preflight::findingPlace(f).empty())
            fail("finding without place", std::string(f.code()));
    }
    const uc::preflight::DataMap map = uc::preflight::dataMap(load.parGen, load.trap);
    checkMap(map.read);
    checkMap(map.write);
    return 0;
}
