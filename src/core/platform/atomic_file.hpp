#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace uc {

// Writes `bytes` to `target` atomically: a temporary file in the same folder is written, flushed
// and renamed over the target. A failed write leaves any previous file untouched. A target whose
// permission bits allow no writing is never replaced (rename would replace it even then).
// Returns the error message for a person, or nothing on success.
std::optional<std::string> writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// True when the file exists and none of its permission bits allows writing.
bool isReadOnlyFile(const std::filesystem::path& path);

// Keeps an unreadable document beside itself as "<name>.bad" (replacing an older one) so that
// saving over it loses nothing. Returns the error message, or nothing on success.
std::optional<std::string> keepAsBad(const std::filesystem::path& path);

// Reads a whole file; nothing when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, size_t maxBytes);

} // namespace uc
