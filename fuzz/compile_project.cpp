// Compiles projects whose ParGen.xml and SNMP_Trap.xml are arbitrary bytes. The input is split at
// the first "\n----\n": the bytes before it are ParGen.xml, the bytes after it SNMP_Trap.xml;
// without the separator the project has only a ParGen.xml. The compiled image must be whole
// and hold nothing the layout does not allow (the decoder's problem list stays empty), and
// compiling writes nothing: the project folder holds the two documents only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/image/image_compiler.hpp"
#include "core/image/image_dump.hpp"
#include "fuzz_support.hpp"

namespace fs = std::filesystem;
using uc::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = uc::fuzz::runFolder("compile");
    const bool withTrap = uc::fuzz::writeProjectDocuments(folder, input);

    const uc::image::CompileResult result = uc::image::compileProject(folder);
    if (result.ok()) {
        if (!result.error.empty())
            fail("an image and an error", result.error);
        const std::string bytes = uc::image::serializeImage(*result.image);
        if (bytes.size() != uc::image::Image_Size)
            fail("image size", std::to_string(bytes.size()));
        const uc::image::DecodedImage decoded = uc::image::decodeImage(bytes);
        if (!decoded.problems.empty())
            fail("image problem", decoded.problems.front());
        for (const auto& w : result.warnings)
            (void)w.text();
    } else if (result.error.empty()) {
        fail("no image and no error", "");
    }

    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "ParGen.xml" && name != "SNMP_Trap.xml")
            fail("compiling wrote a file", name);
        ++entries;
    }
    if (entries != (withTrap ? 2u : 1u))
        fail("project folder", std::to_string(entries));
    return 0;
}
