#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/i18n/string_table.hpp"

// The language page of the Software Options window: which language files are offered and how they
// are laid out six to a page.
namespace uc::i18n {

inline constexpr int Language_Slots = 6;

// Create_Lang_List: the file names (with ".lng") of the language files in `folder`, sorted without
// regard to letter case. Only regular files whose name ends in ".lng" are offered, and only when
// some permission bit allows writing (a file without any is read-only and not offered); folders,
// symbolic links and other special files are not offered. A missing folder gives no files.
std::vector<std::string> Create_Lang_List(const std::filesystem::path& folder);
// The same over several folders: the languages offered by any of them, each name once.
std::vector<std::string> Create_Lang_List(const LanguageFolders& folders);

// (count + 5) / 6: 0 when there is no language file.
int languagePageCount(size_t languageCount);

// Btn_Next / Btn_Prev: the page shown after the button.
int nextLanguagePage(int showPage, int pageCount);
int previousLanguagePage(int showPage);

// String-table entries of the language page: "Selected language: ", "Page ", " of ", and the
// three pieces of the question around the two names of a change.
inline constexpr int Entry_Language_Selected = 55;
inline constexpr int Entry_Language_Page = 56;
inline constexpr int Entry_Language_Page_Of = 57;
inline constexpr int Entry_Language_Question_Start = 67;
inline constexpr int Entry_Language_Question_Middle = 68;
inline constexpr int Entry_Language_Question_End = 69;

struct LanguageSlot {
    bool shown = false;
    std::string name;           // the file name without ".lng"
    std::filesystem::path flag; // the picture to show; empty: no picture
};

struct LanguagePageView {
    std::string selectedText; // L_Sel_Lang
    std::string pageText;     // L_Page_Lang
    bool previousVisible = false;
    bool nextVisible = false;
    std::array<LanguageSlot, Language_Slots> languageSlots;
};

// Update_Lang_Page: the contents of page `page` (from 1). A slot's picture is the language's own
// "<name>.svg" or "<name>.bmp" in `folder` (the drawing first), else "DefaultFlag.svg" or
// "DefaultFlag.bmp", else none.
LanguagePageView Update_Lang_Page(const StringTable& strings, const std::vector<std::string>& languages,
                                  int page, const std::string& languageInUse,
                                  const std::filesystem::path& folder);
// The same over several folders: the language's own picture from the first folder that has one,
// else the default picture from the first folder that has it.
LanguagePageView Update_Lang_Page(const StringTable& strings, const std::vector<std::string>& languages,
                                  int page, const std::string& languageInUse, const LanguageFolders& folders);

// The language of slot `slot` (1 to 6) on page `page`; empty when the slot holds none.
std::string chosenLanguage(const std::vector<std::string>& languages, int page, int slot);

// The confirmation question of a language change: its three entries around the two names.
std::string languageQuestion(const StringTable& strings, const std::string& from, const std::string& to);

} // namespace uc::i18n
