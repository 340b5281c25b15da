#include "core/platform/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace uc {

namespace fs = std::filesystem;

bool isReadOnlyFile(const fs::path& path) {
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    const auto p = st.permissions();
    return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

std::optional<std::string> writeFileAtomic(const fs::path& target, std::string_view bytes) {
    const std::string shown = target.string();
    std::error_code ec;
    if (fs::is_directory(target, ec)) return shown + ": a folder of that name is in the way";
    if (isReadOnlyFile(target)) return shown + ": the file is read-only and was not replaced";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return shown + ": the folder " + folder.string() + " does not exist";

    std::random_device rd;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return shown + ": cannot be written (" + std::strerror(errno) + ")";

    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return shown + ": cannot be written (" + why + ")";
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return shown + ": cannot be written (" + why + ")";
    }
    // Keep the permission bits of the file that is replaced.
    if (fs::exists(target, ec)) {
        const auto perms = fs::status(target, ec).permissions();
        if (!ec) fs::permissions(temp, perms, ec);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return shown + ": cannot be written (" + why + ")";
    }
    return std::nullopt;
}

std::optional<std::string> keepAsBad(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    fs::path bad = path;
    bad += ".bad";
    fs::copy_file(path, bad, fs::copy_options::overwrite_existing, ec);
    if (ec) return path.string() + ": could not keep a copy as " + bad.filename().string() + " (" + ec.message() + ")";
    return std::nullopt;
}

std::optional<std::string> readFileBytes(const fs::path& path, size_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

} // namespace uc
