/*
 * Reads a whole regular file into memory, or reports why it could not as a FileRead whose Failure
 * kind and reason text come from the helpers here. readRegularFile judges the path with stat
 * before opening, opens without blocking, judges the opened descriptor again with fstat, then
 * reads to the end into a buffer sized from the file and grown as needed. notAFileReason gives the
 * same kind texts without opening anything.
 */
#include "core/platform/file_read.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace uc::platform {

namespace {

std::string kindReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

FileRead failed(FileRead::Failure failure, std::string reason) {
    FileRead r;
    r.failure = failure;
    r.reason = std::move(reason);
    return r;
}

// ENOTDIR also counts as missing, because a path that runs through something that is not a folder
// leads to no file.
FileRead failedErrno(int error) {
    if (error == ENOENT || error == ENOTDIR)
        return failed(FileRead::Failure::Missing, "no such file");
    return failed(FileRead::Failure::Unreadable,
                  std::string("cannot be read (") + std::strerror(error) + ")");
}

FileRead tooLarge(unsigned long long size, size_t maxBytes) {
    return failed(FileRead::Failure::TooLarge, "the file has " + std::to_string(size) +
                                                   " bytes, more than the " + std::to_string(maxBytes) +
                                                   " bytes read");
}

} // namespace

std::optional<std::string> notAFileReason(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    return kindReason(st.st_mode);
}

FileRead readRegularFile(const std::filesystem::path& path, size_t maxBytes) {
    // The kind is judged before opening: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return failedErrno(errno);
    if (!S_ISREG(st.st_mode))
        return failed(FileRead::Failure::NotAFile, kindReason(st.st_mode));
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return tooLarge(static_cast<unsigned long long>(st.st_size), maxBytes);

    // Whatever was put at the path since, opening does not wait and what was opened is judged.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failedErrno(errno);
    // Closes the descriptor on every return below, failures included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0)
        return failedErrno(errno);
    if (!S_ISREG(st.st_mode))
        return failed(FileRead::Failure::NotAFile, kindReason(st.st_mode));

    FileRead result;
    // The size is taken again from fstat, since the file may have changed between stat and open.
    const size_t expected = static_cast<size_t>(st.st_size);
    if (expected > maxBytes)
        return tooLarge(expected, maxBytes);
    result.bytes.resize(expected);
    size_t have = 0;
    for (;;) {
        // A file that grows while it is read is read to its end or refused when it passes the limit.
        if (have == result.bytes.size()) {
            if (have > maxBytes)
                return tooLarge(have, maxBytes);
            // A full buffer grows by 64 KiB while it is smaller than that, and by half otherwise:
            // a file stated at 0 bytes gets 65536 at once, and a read that fills 100000 bytes
            // grows the buffer to 150000.
            result.bytes.resize(have + (have < 65536 ? 65536 : have / 2));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failedErrno(errno);
        }
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    // A file that grew during the read and ended past the limit is still refused; otherwise the
    // buffer is cut to the bytes read.
    if (have > maxBytes)
        return tooLarge(have, maxBytes);
    result.bytes.resize(have);
    return result;
}

} // namespace uc::platform
