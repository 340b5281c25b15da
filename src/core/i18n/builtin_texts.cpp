#include "core/i18n/added_texts.hpp"
#include "core/i18n/string_table.hpp"

namespace uc {

// Placeholder until the built-in table is filled in.
const char* builtInText(int entry) {
    for (const AddedText& a : Added_Texts)
        if (a.entry == entry) return a.text;
    switch (entry) {
    default:
        return " ";
    }
}

} // namespace uc
