#include "core/comm/pargen_keys.hpp"

namespace uc {

const char* parGenFallback(std::string_view key) {
    for (const ParGenKey& k : ParGen_Keys)
        if (key == k.name)
            return k.fallback;
    return "";
}

} // namespace uc
