/*
 * Lists the language files offered across one or more folders and lays that list out as the pages
 * of six slots the Software Options window shows. Create_Lang_List gathers writable regular ".lng"
 * files, then sorts them and removes repeats. The page functions pick names from that sorted list
 * by position, so Update_Lang_Page and chosenLanguage must be given the same list for a slot to
 * name the same language. Pages count from 1, and slots from 1 to Language_Slots.
 */
#include "core/i18n/language_pages.hpp"

#include <algorithm>

namespace uc::i18n {

namespace fs = std::filesystem;

namespace {

const std::string Extension = ".lng";

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool hasWriteBit(fs::perms p) {
    return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) !=
           fs::perms::none;
}

// Cuts the last four characters, so it needs a name that ends in ".lng", as every name from
// Create_Lang_List does.
std::string withoutExtension(const std::string& fileName) {
    return fileName.substr(0, fileName.size() - Extension.size());
}

// A picture named `stem`: the first folder that has "<stem>.svg" or "<stem>.bmp" gives it, the
// drawing before the bitmap within one folder.
fs::path firstPicture(const LanguageFolders& folders, const std::string& stem) {
    std::error_code ec;
    for (const fs::path& folder : folders)
        for (const char* extension : {".svg", ".bmp"})
            if (fs::is_regular_file(folder / (stem + extension), ec))
                return folder / (stem + extension);
    return {};
}

// Adds the offered language files of `folder` to `names`.
void addLanguageFiles(const fs::path& folder, std::vector<std::string>& names) {
    std::error_code ec;
    // A missing or unreadable folder adds nothing, and an error partway through the listing keeps
    // the names already found.
    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        // The name must end in ".lng" and leave a language name before it.
        if (name.size() <= Extension.size() ||
            name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0)
            continue;
        // The link itself is judged: a symbolic link is not a plain file.
        const fs::file_status st = it->symlink_status(ec);
        // symlink_status judges the link itself, so a link to a ".lng" file is skipped. A file
        // with no write bit for owner, group or others is skipped as well.
        if (ec || st.type() != fs::file_type::regular || !hasWriteBit(st.permissions()))
            continue;
        names.push_back(name);
    }
}

} // namespace

std::vector<std::string> Create_Lang_List(const fs::path& folder) {
    return Create_Lang_List(LanguageFolders{folder});
}

std::vector<std::string> Create_Lang_List(const LanguageFolders& folders) {
    std::vector<std::string> names;
    for (const fs::path& folder : folders)
        addLanguageFiles(folder, names);
    // Orders without regard to case and breaks ties by plain byte order, so "english.lng" and
    // "English.lng" both stay, in a fixed order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerAscii(a), lb = lowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    // A name found in two folders sorts next to its copy, which is what lets unique keep just one.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// 0 languages give 0 pages, 6 give 1, and 7 give 2.
int languagePageCount(size_t languageCount) {
    return static_cast<int>((languageCount + 5) / 6);
}

// Stays on the last page; previousLanguagePage likewise stays on page 1.
int nextLanguagePage(int showPage, int pageCount) {
    return pageCount >= showPage + 1 ? showPage + 1 : showPage;
}

int previousLanguagePage(int showPage) {
    return showPage > 1 ? showPage - 1 : showPage;
}

LanguagePageView Update_Lang_Page(const StringTable& strings, const std::vector<std::string>& languages,
                                  int page, const std::string& languageInUse, const fs::path& folder) {
    return Update_Lang_Page(strings, languages, page, languageInUse, LanguageFolders{folder});
}

LanguagePageView Update_Lang_Page(const StringTable& strings, const std::vector<std::string>& languages,
                                  int page, const std::string& languageInUse,
                                  const LanguageFolders& folders) {
    LanguagePageView view;
    const int count = languagePageCount(languages.size());
    view.selectedText = strings[Entry_Language_Selected] + languageInUse;
    view.pageText = strings[Entry_Language_Page] + std::to_string(page) + strings[Entry_Language_Page_Of] +
                    std::to_string(count);
    view.previousVisible = page != 1;
    view.nextVisible = page != count;
    // 14 languages on page 3 give first 12 and n 2, so slots 1 and 2 are shown and slots 3 to 6
    // keep shown false.
    const int first = Language_Slots * (page - 1);
    const int n = std::clamp(static_cast<int>(languages.size()) - first, 0, Language_Slots);
    for (int i = 0; i < n; ++i) {
        LanguageSlot& slot = view.languageSlots[static_cast<size_t>(i)];
        slot.shown = true;
        slot.name = withoutExtension(languages[static_cast<size_t>(first + i)]);
        // The language's own picture from any folder wins over the default picture, even one from
        // an earlier folder.
        slot.flag = firstPicture(folders, slot.name);
        if (slot.flag.empty())
            slot.flag = firstPicture(folders, "DefaultFlag");
    }
    return view;
}

std::string chosenLanguage(const std::vector<std::string>& languages, int page, int slot) {
    // Page 2, slot 3 gives index 8, the ninth name. The index is computed in long, and page, slot
    // and list size are all checked before it is used.
    const long index = static_cast<long>(Language_Slots) * (page - 1) + slot - 1;
    if (page < 1 || slot < 1 || slot > Language_Slots || index >= static_cast<long>(languages.size()))
        return {};
    return withoutExtension(languages[static_cast<size_t>(index)]);
}

// With the built-in texts, going from "English" to "Italian" reads "Do you want to change the
// Language from English to Italian?".
std::string languageQuestion(const StringTable& strings, const std::string& from, const std::string& to) {
    return strings[Entry_Language_Question_Start] + from + strings[Entry_Language_Question_Middle] + to +
           strings[Entry_Language_Question_End];
}

} // namespace uc::i18n
