/*
 * Keeps the numbered interface texts in one vector of String_Count strings. The constructor fills
 * it with the built-in English texts, and language files then overwrite single entries. A file's
 * bytes first go through decodeLanguageFile, which picks UTF-8, UTF-16 or Windows-1252 from the
 * leading bytes and produces UTF-8; each line is then parsed, and only lines of kind Sets replace
 * an entry. Load_Language resets the table to the built-in texts before it applies a file, so no
 * text from an earlier language survives a switch.
 */
#include "core/i18n/string_table.hpp"

#include "core/i18n/lang_file.hpp"

#include "core/platform/file_read.hpp"
#include "core/platform/text.hpp"

namespace uc::i18n {

namespace fs = std::filesystem;

// Filling the table here lets operator[] return real text for every entry before any language file
// is read.
StringTable::StringTable() {
    loadBuiltIn();
}

const std::string& StringTable::operator[](int entry) const {
    // A static string lets an out-of-range entry return a reference that stays valid after the
    // call.
    static const std::string empty;
    if (entry < 0 || entry >= static_cast<int>(m_entries.size()))
        return empty;
    return m_entries[static_cast<size_t>(entry)];
}

void StringTable::set(int entry, std::string text) {
    // An index outside the table is ignored, so set never grows the table.
    if (entry >= 0 && entry < static_cast<int>(m_entries.size()))
        m_entries[static_cast<size_t>(entry)] = std::move(text);
}

void StringTable::loadBuiltIn() {
    // Clearing first makes a repeated call a full reset rather than an append; applyLanguageText
    // indexes the vector directly by the parsed entry number, so its size has to stay
    // String_Count.
    m_entries.clear();
    m_entries.reserve(String_Count);
    for (int i = 0; i < String_Count; ++i)
        m_entries.emplace_back(builtInText(i));
}

namespace {

// Windows-1252 code points for the bytes 0x80 to 0x9F; the other bytes are Latin-1.
constexpr char32_t Cp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // An odd trailing byte is dropped, because only whole 16-bit units are counted.
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (size_t i = 0; i < units; ++i) {
        char32_t u = unitAt(i);
        // A high surrogate as the very last unit fails the i + 1 < units test and becomes U+FFFD
        // in the branch below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t lo = unitAt(i + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600; the low unit is consumed by the extra ++i.
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            } else {
                // The unit that follows is not consumed, so it is decoded on its own in the next
                // pass.
                u = 0xFFFD;
            }
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        platform::appendUtf8(out, u);
    }
    return out;
}

// Decoded UTF-8 with every malformed byte read as the code point of its own value (as in Latin-1),
// so that the table only ever holds well-formed UTF-8.
std::string normalizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    size_t i = 0;
    while (i < bytes.size()) {
        // ASCII stands for itself; a sequence of other bytes never takes an ASCII byte along, so the
        // runs between ASCII bytes decode alone.
        size_t end = i;
        while (end < bytes.size() && ascii(bytes[end]))
            ++end;
        out.append(bytes.substr(i, end - i));
        i = end;
        // This collects the run of non-ASCII bytes that starts where the ASCII run ended.
        while (end < bytes.size() && !ascii(bytes[end]))
            ++end;
        for (char32_t cp : platform::toCodePoints(bytes.substr(i, end - i)))
            platform::appendUtf8(out,
                                 (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ? char32_t{0xFFFD} : cp);
        i = end;
    }
    return out;
}

} // namespace

std::string decodeLanguageFile(std::string_view bytes) {
    // The three-byte UTF-8 mark is tested before the two-byte UTF-16 marks, and the mark itself is
    // never passed on to the decoders.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return normalizeUtf8(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return decodeUtf16(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return decodeUtf16(bytes.substr(2), true);
    std::string out;
    out.reserve(bytes.size());
    // Without a mark, each byte becomes exactly one code point: 0x80 to 0x9F go through the table,
    // and any other byte keeps its value, so 0xE9 is written as U+00E9 in two UTF-8 bytes.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        platform::appendUtf8(out, b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

void StringTable::applyLanguageText(std::string_view bytes) {
    forEachLanguageLine(decodeLanguageFile(bytes), [this](int, std::string_view line) {
        LanguageLine parsed = parseLanguageLine(line);
        // Lines of any other kind change nothing. If two Sets lines name the same entry, the one
        // applied last wins.
        if (parsed.kind == LanguageLine::Kind::Sets)
            m_entries[static_cast<size_t>(parsed.entry)] = std::move(parsed.text);
    });
}

bool StringTable::Read_Lang_File(const fs::path& file) {
    const platform::FileRead read = platform::readRegularFile(file, Max_Language_File_Bytes);
    if (!read.ok())
        return false;
    // Success only means that the file was read; a file without any Sets line still returns true.
    applyLanguageText(read.bytes);
    return true;
}

std::string Load_Language(StringTable& table, const fs::path& languageFolder, const std::string& language) {
    // A single folder is wrapped into a one-element folder list.
    return Load_Language(table, LanguageFolders{languageFolder}, language);
}

fs::path findLanguageFile(const LanguageFolders& folders, const std::string& fileName) {
    std::error_code ec;
    // A filesystem error is reported through ec and counts as the file not being there.
    for (const fs::path& folder : folders)
        if (fs::exists(folder / fileName, ec))
            return folder / fileName;
    // With no folder holding the file, the first folder's path is still returned, so callers
    // always get a path to try; the path is empty only when there are no folders.
    return folders.empty() ? fs::path() : folders.front() / fileName;
}

std::string Load_Language(StringTable& table, const LanguageFolders& folders, const std::string& language) {
    // Resetting first means that entries the file does not set keep their English text.
    table.loadBuiltIn();
    std::error_code ec;
    // A language name that could lead outside the folder is treated as a missing file.
    const bool safeName = !language.empty() && language.find('/') == std::string::npos &&
                          language.find('\\') == std::string::npos && language != "." && language != "..";
    if (safeName) {
        const fs::path file = findLanguageFile(folders, language + ".lng");
        // This check is needed because findLanguageFile returns a path even when no folder has the
        // file.
        if (fs::exists(file, ec)) {
            table.Read_Lang_File(file);
            // The language counts as in effect once its file exists, whether or not Read_Lang_File
            // could read it.
            return language;
        }
    }
    // If English.lng is absent too, the table keeps the built-in texts and "English" is still
    // returned.
    table.Read_Lang_File(findLanguageFile(folders, "English.lng"));
    return "English";
}

} // namespace uc::i18n
