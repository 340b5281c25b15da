#include "core/i18n/string_table.hpp"

namespace uc {

// Placeholder until the built-in table is filled in.
const char* builtInText(int entry) {
    switch (entry) {
    default:
        return " ";
    }
}

} // namespace uc
