#pragma once

#include <QString>
#include <memory>
#include <string>

#include "core/i18n/string_table.hpp"

class QTranslator;

namespace uc::ui {

// The string table entry that gives the language file's language code ("en", "it", "de"): the
// language Qt's own texts (message-box buttons, file dialogs) and the update tool follow.
inline constexpr int Entry_Language_Code = 1363;

// The code of the language in `strings`: entry 1363 in lower case, or "en" when it is no code of
// two or three letters.
QString languageCode(const i18n::StringTable& strings);

// Qt's own translations (Debian's qt6-translations-l10n) for the language in use.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs Qt's translations for the language of `strings`, in place of those installed
    // before (none for English, or when Qt has none for the language). Programs started from now
    // on learn the language from their environment: LANGUAGE holds its code, and
    // UC51820_LANGUAGE_FILE the language file the table was read from (empty for the built-in
    // texts). True when Qt's translations were found.
    bool apply(const i18n::StringTable& strings, const std::string& languageFile);

private:
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace uc::ui
