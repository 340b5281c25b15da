// Compiles projects whose ParGen.xml and SNMP_Trap.xml are arbitrary bytes. The input is split at
// the first "\n----\n": the bytes before it are ParGen.xml, the bytes after it SNMP_Trap.xml;
// without the separator the project has only a ParGen.xml. The compiled image must be whole
// and hold nothing the layout does not allow (the decoder's problem list stays empty), and
// compiling writes nothing: the project folder holds the two documents only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/image/image_compiler.hpp"
#include "core/image/image_dump.hpp"

namespace fs = std::filesystem;

namespace {

// A temporary project folder for the whole run, removed when the process ends.
struct ProjectFolder {
    fs::path path;
    ProjectFolder() {
        std::string pattern = (fs::temp_directory_path() / "uc51820_fuzz_compile_XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~ProjectFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& projectFolder() {
    static const ProjectFolder folder;
    return folder.path;
}

void put(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path folder = projectFolder();
    const fs::path parGen = folder / "ParGen.xml";
    const fs::path trap = folder / "SNMP_Trap.xml";
    std::error_code ec;
    fs::remove(trap, ec);

    const size_t split = input.find("\n----\n");
    put(parGen, input.substr(0, split));
    if (split != std::string_view::npos)
        put(trap, input.substr(split + 6));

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
    if (entries != (split == std::string_view::npos ? 1u : 2u))
        fail("project folder", std::to_string(entries));
    return 0;
}
