#pragma once

// What the fuzz targets that read files share: a folder for the run, writing the fuzzer's bytes
// into it (a project's documents split from them), and stopping on a fault.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace uc::fuzz {

namespace fs = std::filesystem;

// Reports a fault the target found and stops the run, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// An empty temporary folder for the whole run, removed when the process ends; `tag` goes into its
// name. Every call gives the folder of the first.
inline const fs::path& runFolder(const char* tag) {
    struct Folder {
        fs::path path;
        explicit Folder(const char* tag) {
            std::string pattern =
                (fs::temp_directory_path() / (std::string("uc51820_fuzz_") + tag + "_XXXXXX")).string();
            if (!::mkdtemp(pattern.data()))
                std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder(tag);
    return folder.path;
}

inline void put(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

// The project's documents from the input, split at the first "\n----\n": the bytes before it are
// ParGen.xml, the bytes after it SNMP_Trap.xml; without the separator the project has only a
// ParGen.xml (a SNMP_Trap.xml of an earlier input is removed). Gives whether SNMP_Trap.xml was
// written.
inline bool writeProjectDocuments(const fs::path& folder, std::string_view input) {
    std::error_code ec;
    fs::remove(folder / "SNMP_Trap.xml", ec);
    const size_t split = input.find("\n----\n");
    put(folder / "ParGen.xml", input.substr(0, split));
    if (split == std::string_view::npos)
        return false;
    put(folder / "SNMP_Trap.xml", input.substr(split + 6));
    return true;
}

} // namespace uc::fuzz
