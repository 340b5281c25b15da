/*
 * Finds a key's fallback by linear search of ParGen_Keys; names outside the table give the empty
 * text.
 */
#include "core/comm/pargen_keys.hpp"

namespace uc::comm {

const char* parGenFallback(std::string_view key) {
    for (const ParGenKey& k : ParGen_Keys)
        if (key == k.name)
            return k.fallback;
    return "";
}

} // namespace uc::comm
