/*
 * Picks the interface language code from the string table and installs Qt's matching built-in
 * translations in place of earlier ones, while exporting the code and language file to the
 * environment of programs started later.
 */
#include "ui/platform/qt_translations.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace uc::ui {

QString languageCode(const i18n::StringTable& strings) {
    // " IT " becomes "it" and passes; "pt-BR" fails the pattern, so English is used.
    const QString code = QString::fromStdString(strings[Entry_Language_Code]).trimmed().toLower();
    static const QRegularExpression valid(QStringLiteral("^[a-z]{2,3}$"));
    return valid.match(code).hasMatch() ? code : QStringLiteral("en");
}

QtTranslations::QtTranslations() = default;

// Removing it first keeps the application from holding a translator the pointer is about to
// delete.
QtTranslations::~QtTranslations() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

bool QtTranslations::apply(const i18n::StringTable& strings, const std::string& languageFile) {
    const QString code = languageCode(strings);
    // Set before the early returns, so started programs follow English too.
    qputenv("LANGUAGE", code.toLatin1());
    qputenv("UC51820_LANGUAGE_FILE", QByteArray::fromStdString(languageFile));
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (code == QStringLiteral("en"))
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

} // namespace uc::ui
