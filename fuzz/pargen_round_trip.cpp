#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/comm/pargen_document.hpp"
#include "core/comm/pargen_fields.hpp"
#include "core/comm/pargen_writer.hpp"

// Any bytes as ParGen.xml: reading never fails except with a message, and whatever the window
// shows from it is saved and read back unchanged, or refused as a text XML cannot hold.
namespace {

std::filesystem::path scratchFile() {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("fuzz_pargen_" + std::to_string(::getpid()) + ".xml");
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = scratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const uc::comm::ParGenLoad first = uc::comm::loadParGen(file);
    if (first.error && first.error->empty())
        __builtin_trap();
    const uc::comm::ParGenFields shown = uc::comm::parGenFieldsFrom(first.doc);
    if (!uc::comm::saveParGen(file, shown).ok()) {
        // Only a value the document cannot hold is refused (a reader that lets one through is
        // another target's business).
        if (uc::comm::checkParGenText(shown).ok())
            __builtin_trap();
        return 0;
    }
    const uc::comm::ParGenLoad second = uc::comm::loadParGen(file);
    if (second.error || !(uc::comm::parGenFieldsFrom(second.doc) == shown))
        __builtin_trap();
    return 0;
}
