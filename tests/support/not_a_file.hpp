#pragma once

// What can stand where a file is expected: a FIFO, links to devices.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace uc::test {

inline void makeFifo(const std::filesystem::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p << ": " << std::strerror(errno);
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// What stands at a path: made by `make`, then `reason` expected from the reader.
struct Intruder {
    const char* what;
    void (*make)(const std::filesystem::path&);
    const char* reason;
};

inline const Intruder Intruders[] = {
    {"FIFO", [](const std::filesystem::path& p) { makeFifo(p); }, "is a FIFO, not a file"},
    {"link to /dev/null",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
     "is a device, not a file"},
    {"link to /dev/zero",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
     "is a device, not a file"},
};

} // namespace uc::test
