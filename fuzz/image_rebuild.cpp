#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/image/image_compare.hpp"
#include "core/image/image_compiler.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/image_rebuild.hpp"

// Any bytes as a configuration image (cut or padded with zeros to 26624 bytes): an image equals
// itself; a project is made of it without a failure; and that project's image, made into a project
// again, gives itself back exactly.
namespace {

std::filesystem::path scratchFolder() {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("fuzz_image_rebuild_" + std::to_string(::getpid()));
    return p;
}

std::string imageOf(const std::filesystem::path& projects, const std::string& name,
                    const std::string& bytes) {
    const uc::image::ImportResult r = uc::image::importImage(projects, name, bytes);
    if (!r.ok())
        __builtin_trap();
    const uc::image::CompileResult compiled = uc::image::compileProject(r.projectDir);
    if (!compiled.ok())
        __builtin_trap();
    return uc::image::serializeImage(*compiled.image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), std::min(size, uc::image::Image_Size));
    bytes.resize(uc::image::Image_Size, '\0');
    if (!uc::image::compareImages(bytes, bytes).equal())
        __builtin_trap();

    const std::filesystem::path projects = scratchFolder();
    std::error_code ec;
    std::filesystem::remove_all(projects, ec);
    std::filesystem::create_directories(projects, ec);
    const std::string once = imageOf(projects, "once", bytes);
    const std::string twice = imageOf(projects, "twice", once);
    if (twice != once)
        __builtin_trap();
    // Only what the comparison names can differ: no difference means the same bytes.
    if (uc::image::compareImages(bytes, once).equal() != (bytes == once))
        __builtin_trap();
    std::filesystem::remove_all(projects, ec);
    return 0;
}
