#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/i18n/lang_file.hpp"
#include "core/i18n/string_table.hpp"

// Any bytes as a language file: the table keeps 1900 entries and the check never fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static uc::i18n::StringTable table;
    table.loadBuiltIn();
    table.applyLanguageText(bytes);
    if (table.entries().size() != uc::i18n::String_Count)
        __builtin_trap();
    (void)uc::i18n::lintLanguageFile(bytes);
    return 0;
}
