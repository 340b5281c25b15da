#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The numbered table of user-interface texts (entries 0 to 1899) and its language files.
namespace uc::i18n {

inline constexpr int String_Count = 1900;
// A language file larger than this is not read at all.
inline constexpr size_t Max_Language_File_Bytes = 1024 * 1024;

// The built-in English text of an entry (a single blank for entries no window of this edition uses).
const char* builtInText(int entry);

class StringTable {
public:
    StringTable();

    // Entry n; an entry outside 0..1899 gives the empty text.
    const std::string& operator[](int entry) const;
    void set(int entry, std::string text);

    // Clears the table and puts the 1900 built-in texts back.
    void loadBuiltIn();
    // Read_Lang_File: applies one language file. False when the file could not be read (missing,
    // not a regular file, or over 1 MiB); the table is then unchanged.
    bool Read_Lang_File(const std::filesystem::path& file);
    // Applies the text of a language file already in memory (any bytes; never fails).
    void applyLanguageText(std::string_view bytes);

    const std::vector<std::string>& entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

// Load_Language: built-in texts, then LANGUAGE/<language>.lng. Returns the language in effect:
// `language`, or "English" when its file is missing (English.lng is then applied when present).
[[nodiscard]] std::string Load_Language(StringTable& table, const std::filesystem::path& languageFolder,
                                        const std::string& language);

// The folders language files and flags are read from, in order: the workspace's LANGUAGE, then
// (installed) the installation's. A file in an earlier folder hides one of the same name later.
using LanguageFolders = std::vector<std::filesystem::path>;

// `fileName` in the first folder that has it; in the first folder when none has it (empty without
// folders).
std::filesystem::path findLanguageFile(const LanguageFolders& folders, const std::string& fileName);

// Load_Language over several folders, each file taken from the first folder that has it.
[[nodiscard]] std::string Load_Language(StringTable& table, const LanguageFolders& folders,
                                        const std::string& language);

// Decodes a language file to UTF-8: byte-order marks for UTF-8 and UTF-16 LE/BE; without one the
// bytes are read as Windows-1252.
std::string decodeLanguageFile(std::string_view bytes);

} // namespace uc::i18n
