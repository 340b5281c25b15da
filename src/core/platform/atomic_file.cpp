#include "core/platform/atomic_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace uc::platform {

namespace fs = std::filesystem;

namespace {

// Fills an open temporary file; returns the reason for a person when it cannot.
using Filler = std::function<Status(int fd)>;

std::string why(int error) {
    return std::strerror(error);
}

bool noWriteBits(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// What a file that is not a regular file is, for a message.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

Status writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return why(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return {};
}

// The temporary files of a target are named ".<stem>.tmp" and eight hexadecimal digits, in the
// folder of the file they replace. The stem is the target's name, or, when that would make the
// temporary name longer than the folder allows, the name's start and a hash of the whole name.
constexpr size_t Temp_Random_Digits = 8;
constexpr std::string_view Temp_Infix = ".tmp";

std::string hex(uint64_t value, size_t digits) {
    static const char* const Digits = "0123456789abcdef";
    std::string s(digits, '0');
    for (size_t i = digits; i-- > 0; value >>= 4)
        s[i] = Digits[value & 15];
    return s;
}

std::string tempStem(const std::string& name, const fs::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const size_t nameMax = limit > 0 ? static_cast<size_t>(limit) : 255;
    const size_t fixed = 1 + Temp_Infix.size() + Temp_Random_Digits;
    if (fixed + name.size() <= nameMax)
        return name;
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (const unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    const std::string tail = "~" + hex(h, 16);
    size_t keep = nameMax > fixed + tail.size() ? nameMax - fixed - tail.size() : 0;
    // Cut between characters, not inside a UTF-8 sequence.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep) + tail;
}

bool isTempOf(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + Temp_Random_Digits || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
        if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'a' && entry[i] <= 'f')))
            return false;
    return true;
}

// Removes the temporary files a killed write of the same target left behind. A writer holds a
// lock on its temporary file until it is renamed, so one still being written is left alone; links
// and anything but a regular file are never touched.
void removeStaleTemps(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!isTempOf(entry, prefix))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(it->path().c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// Writes a new regular file beside `dest` and renames it over `dest` (which is not a link).
// `mode` is given to the new file when set. Returns the reason on failure; `dest` is then as
// it was.
Status replaceRegular(const fs::path& dest, std::optional<mode_t> mode, const Filler& fill) {
    const fs::path folder = dest.has_parent_path() ? dest.parent_path() : fs::path(".");
    const std::string prefix = "." + tempStem(dest.filename().string(), folder) + std::string(Temp_Infix);
    removeStaleTemps(folder, prefix);

    std::random_device rd;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const uint64_t r = (uint64_t{rd()} << 32) ^ rd();
        temp = folder / (prefix + hex(r, Temp_Random_Digits));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return why(errno);
    // Held until the rename: the next writer of the same target sees this file is not stale.
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto fail = [&](const std::string& reason) {
        ::unlink(temp.c_str());
        ::close(fd);
        return Status(reason);
    };
    if (const Status filled = fill(fd); !filled.ok())
        return fail(filled.error());
    if (mode && ::fchmod(fd, *mode & 07777) != 0)
        return fail(why(errno));
    if (::fsync(fd) != 0)
        return fail(why(errno));
    if (::rename(temp.c_str(), dest.c_str()) != 0)
        return fail(why(errno));
    ::close(fd);
    return {};
}

// Blocks SIGPIPE while a FIFO or device is written, so that a reader that goes away gives EPIPE
// (an error for the user) instead of ending the program.
class PipeSignalBlocked {
public:
    PipeSignalBlocked() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
    }
    ~PipeSignalBlocked() {
        if (!m_wasPending) {
            const timespec none{};
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1)
                sigtimedwait(&m_set, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    PipeSignalBlocked(const PipeSignalBlocked&) = delete;
    PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;

private:
    sigset_t m_set{};
    sigset_t m_old{};
    bool m_wasPending = false;
};

// Writes straight into a character device or a FIFO: no temporary file, nothing renamed.
Status writeStream(const fs::path& target, std::string_view bytes) {
    const std::string shown = target.string();
    // Opening never waits: a FIFO nobody reads from gives ENXIO, a device that would wait for a
    // line opens at once.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO)
            return shown + ": nobody reads from this FIFO; nothing was written";
        return shown + ": cannot be written (" + why(errno) + ")";
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        return shown + ": changed while it was opened; nothing was written";
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    Status written;
    {
        PipeSignalBlocked blocked;
        written = writeAll(fd, bytes);
    }
    if (::close(fd) != 0 && written.ok() && errno != EINTR)
        written = Status(why(errno));
    if (!written.ok())
        return shown + ": cannot be written (" + written.error() + ")";
    return {};
}

// Keeps the document `path` as "<name>.bad" beside it. The copy replaces only a writable regular
// file of that name, by a rename that never follows a link.
Status keepAsBad(const fs::path& path) {
    fs::path bad = path;
    bad += ".bad";
    const std::string badName = bad.filename().string();
    auto refused = [&](const std::string& reason) {
        return Status(path.string() + ": could not keep a copy as " + badName + " (" + reason +
                      "); the file was not replaced");
    };
    struct stat in {};
    if (::lstat(bad.c_str(), &in) == 0) {
        if (!S_ISREG(in.st_mode))
            return refused(kindOf(in.st_mode) + " of that name is in the way");
        if (noWriteBits(in.st_mode))
            return refused("a read-only file of that name is in the way");
    } else if (errno != ENOENT) {
        return refused(why(errno));
    }

    // Only a regular file is copied (a link to one is followed); a FIFO or a device is not
    // even opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return refused(why(errno));
    if (!S_ISREG(st.st_mode))
        return refused("the file is " + kindOf(st.st_mode) + ", not a regular file");
    const int source = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source < 0)
        return refused(why(errno));
    if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(source);
        return refused("the file changed while it was copied");
    }
    const Status copied = replaceRegular(bad, std::nullopt, [&](int fd) -> Status {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(source, buffer, sizeof buffer);
            if (n == 0)
                return {};
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return why(errno);
            }
            if (Status written = writeAll(fd, std::string_view(buffer, static_cast<size_t>(n)));
                !written.ok())
                return written;
        }
    });
    ::close(source);
    if (!copied.ok())
        return refused(copied.error());
    return {};
}

} // namespace

Status writeFileAtomic(const fs::path& target, std::string_view bytes) {
    const std::string shown = target.string();
    const std::string readOnly = shown + ": the file is read-only and was not replaced";
    fs::path dest = target; // the regular file that is replaced
    std::optional<mode_t> mode;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Through a link: a regular file is replaced where it is and the link stays a link.
            if (::stat(target.c_str(), &st) != 0) {
                if (errno == ENOENT)
                    return shown + ": the link leads to no file; nothing was written";
                return shown + ": cannot be written (" + why(errno) + ")";
            }
            if (S_ISREG(st.st_mode)) {
                std::error_code ec;
                dest = fs::canonical(target, ec);
                if (ec)
                    return shown + ": cannot be written (" + ec.message() + ")";
            }
        }
        if (S_ISDIR(st.st_mode))
            return shown + ": a folder of that name is in the way";
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            if (noWriteBits(st.st_mode))
                return readOnly;
            return writeStream(target, bytes);
        }
        if (!S_ISREG(st.st_mode))
            return shown + ": is " + kindOf(st.st_mode) + ", not a regular file; nothing was written";
        if (noWriteBits(st.st_mode))
            return readOnly;
        mode = st.st_mode; // the replaced file's permission bits are kept
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return shown + ": cannot be written (" + why(errno) + ")";
    }
    const fs::path folder = dest.has_parent_path() ? dest.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return shown + ": the folder " + folder.string() + " does not exist";
    if (const Status replaced = replaceRegular(dest, mode, [&](int fd) { return writeAll(fd, bytes); });
        !replaced.ok())
        return shown + ": cannot be written (" + replaced.error() + ")";
    return {};
}

Status writeFileKeepingBad(const fs::path& target, std::string_view bytes) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (Status kept = keepAsBad(target); !kept.ok())
            return kept;
    } else if (errno != ENOENT) {
        return target.string() + ": cannot be written (" + why(errno) + ")";
    }
    return writeFileAtomic(target, bytes);
}

Status writeDocument(const fs::path& target, std::string_view bytes, KeepOld keep) {
    return keep == KeepOld::AsBad ? writeFileKeepingBad(target, bytes) : writeFileAtomic(target, bytes);
}

} // namespace uc::platform
