#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reading a whole file that the user or the program put somewhere: only a regular file is ever
// opened for reading (a link to one is followed), so that a FIFO, a device or a socket where a
// document is expected gives an error naming it instead of a program that waits for ever.
namespace uc::platform {

struct [[nodiscard]] FileRead {
    enum class Failure {
        None,
        Missing,    // nothing at the path (a link to nothing included)
        NotAFile,   // a folder, a FIFO, a device, a socket
        TooLarge,   // more than the limit
        Unreadable, // no permission, an input/output error, ...
    };
    Failure failure = Failure::None;
    std::string bytes; // the whole file when failure is None
    // When failed: what is wrong, to follow the file's name: "no such file", "is a FIFO, not a
    // file", "is a device, not a file", "is a folder, not a file", "the file has N bytes, more than
    // the M bytes read", "cannot be read (Permission denied)".
    std::string reason;

    bool ok() const { return failure == Failure::None; }
};

// Reads the whole file at `path` when it is a regular file of at most `maxBytes` bytes. Never
// blocks on a FIFO or a device: the kind of file is checked before it is opened, and it is opened
// without blocking and checked again.
FileRead readRegularFile(const std::filesystem::path& path, size_t maxBytes);

// "is a FIFO, not a file" and the like when something other than a regular file is at the path
// (links followed); nothing for a regular file or when nothing is there.
std::optional<std::string> notAFileReason(const std::filesystem::path& path);

} // namespace uc::platform
