#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/platform/status.hpp"

namespace uc::platform {

// Writes `bytes` to `target`. Fails with the message for a person.
// - A regular file (or none yet) is replaced atomically: a temporary file ".<name>.tmp<8 hex
//   digits>" in the same folder is written, flushed and renamed over it, so a failed write leaves
//   the previous file untouched. Temporary files a killed write of the same target left behind
//   are removed first. A long name is shortened in the temporary name so that it always fits.
// - Through a link, the regular file it leads to is replaced beside itself; the link stays.
// - A character device (/dev/null, /dev/stdout) is written directly. A FIFO is opened without
//   waiting: one that nobody reads from is refused, otherwise it is written while it is read.
// - A folder, a block device, a socket or a link that leads nowhere is refused, and so is a
//   target whose permission bits allow no writing (rename would replace it even then).
Status writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// Saving over a document that could not be read: the file as it is now is first kept beside it
// as "<name>.bad" (replacing an older copy), then `bytes` are written as by writeFileAtomic. The
// copy is written atomically too and never through a link: a link, a folder, a read-only file or
// anything else but a regular file named "<name>.bad" is in the way. When the copy cannot be
// kept, the document is not replaced and the message says why. A document that is gone by now is
// simply written.
Status writeFileKeepingBad(const std::filesystem::path& target, std::string_view bytes);

// How a save treats the document it replaces.
enum class KeepOld {
    No,   // replaced
    AsBad // it could not be read: kept as "<name>.bad" first (writeFileKeepingBad)
};

// writeFileAtomic or writeFileKeepingBad, as `keep` says.
Status writeDocument(const std::filesystem::path& target, std::string_view bytes, KeepOld keep);

} // namespace uc::platform
