#pragma once

#include <optional>
#include <string>

#include "core/platform/status.hpp"

namespace uc::test {

// The message of a failed operation, or nothing when it succeeded: what the tests compare.
inline std::optional<std::string> errorOf(const platform::Status& status) {
    if (status.ok())
        return std::nullopt;
    return status.error();
}

} // namespace uc::test
