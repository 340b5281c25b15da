#include "core/i18n/string_table.hpp"

#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"

namespace uc {

namespace fs = std::filesystem;

StringTable::StringTable() { loadBuiltIn(); }

const std::string& StringTable::operator[](int entry) const {
    static const std::string empty;
    if (entry < 0 || entry >= static_cast<int>(m_entries.size())) return empty;
    return m_entries[static_cast<size_t>(entry)];
}

void StringTable::set(int entry, std::string text) {
    if (entry >= 0 && entry < static_cast<int>(m_entries.size())) m_entries[static_cast<size_t>(entry)] = std::move(text);
}

void StringTable::loadBuiltIn() {
    m_entries.clear();
    m_entries.reserve(String_Count);
    for (int i = 0; i < String_Count; ++i) m_entries.emplace_back(builtInText(i));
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
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (size_t i = 0; i < units; ++i) {
        char32_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t lo = unitAt(i + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            } else {
                u = 0xFFFD;
            }
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
    return out;
}

// Applies one trimmed line of a language file.
void applyLine(std::vector<std::string>& entries, const std::string& line) {
    if (line.compare(0, 3, "STR") != 0) return;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    // The number runs from after "STR" up to, but not including, the character just before "=".
    if (eq < 4) return;
    const std::string number = trimControl(std::string_view(line).substr(3, eq - 1 - 3));
    if (number.empty() || number.size() > 9) return;
    int n = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return;
        n = n * 10 + (c - '0');
    }
    if (n >= String_Count) return;
    std::string text = trimControl(std::string_view(line).substr(eq + 1));
    if (text.empty()) return;
    const size_t comment = text.find("/#/");
    if (comment != std::string::npos) {
        text = trimControl(std::string_view(text).substr(0, comment));
        if (text.empty()) return;
    }
    static const std::string pilcrow = "\xC2\xB6";
    if (text.compare(0, pilcrow.size(), pilcrow) == 0) text.erase(0, pilcrow.size());
    const size_t p = text.find(pilcrow);
    if (p != std::string::npos) text.erase(p);
    entries[static_cast<size_t>(n)] = std::move(text);
}

} // namespace

std::string decodeLanguageFile(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return decodeUtf16(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return decodeUtf16(bytes.substr(2), true);
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

void StringTable::applyLanguageText(std::string_view bytes) {
    const std::string text = decodeLanguageFile(bytes);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        applyLine(m_entries, trimControl(std::string_view(text).substr(start, end - start)));
        if (end == text.size()) break;
        // CR LF counts as one line end.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

bool StringTable::Read_Lang_File(const fs::path& file) {
    const auto bytes = readFileBytes(file, Max_Language_File_Bytes);
    if (!bytes) return false;
    applyLanguageText(*bytes);
    return true;
}

void Load_Language(StringTable& table, const fs::path& languageFolder, std::string& language) {
    table.loadBuiltIn();
    std::error_code ec;
    const fs::path file = languageFolder / (language + ".lng");
    // A language name that could lead outside the folder is treated as a missing file.
    const bool safeName = !language.empty() && language.find('/') == std::string::npos &&
                          language.find('\\') == std::string::npos && language != "." && language != "..";
    if (safeName && fs::exists(file, ec)) {
        table.Read_Lang_File(file);
        return;
    }
    language = "English";
    table.Read_Lang_File(languageFolder / "English.lng");
}
} // namespace uc
