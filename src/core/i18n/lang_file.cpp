/*
 * Reads language files line by line, decides what each line does to the string table, and reports
 * to translators the lines that act unlike they look. forEachLanguageLine splits decoded text into
 * numbered, trimmed lines. parseLanguageLine turns one line into a LanguageLine. lintLanguageFile
 * drives both over a whole file, keeping a map from each entry to the line that first set it, so
 * that later sets of the same entry are reported.
 */
#include "core/i18n/lang_file.hpp"

#include <map>

#include "core/i18n/string_table.hpp"
#include "core/platform/text.hpp"

namespace uc::i18n {

namespace {

const std::string Pilcrow = "\xC2\xB6";

// One character: a blank or control character of the ASCII range, or a no-break space.
bool isBlank(std::string_view character) {
    // Takes one whole character as cut off by lastCodePointSize. A one-byte character is blank
    // when its code is 32 or less (space, tab and the other controls); a two-byte one only when it
    // is the no-break space; a longer one never.
    if (character.size() == 1)
        return static_cast<unsigned char>(character[0]) <= 32;
    return character == "\xC2\xA0";
}

enum class NumberForm { Good, Bad, OutOfRange };

// A whole decimal number with an optional sign; negative numbers and numbers from 1900 on are out
// of range.
NumberForm readEntryNumber(std::string_view text, int& entry) {
    bool negative = false;
    // "+7" reads as 7; a lone sign leaves nothing and gives Bad.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return NumberForm::Bad;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return NumberForm::Bad;
        // Once value reaches String_Count it stops growing, but the remaining characters are still
        // checked. So a 30-digit number gives OutOfRange instead of overflowing long, and "99999x"
        // still gives Bad.
        if (value < String_Count)
            value = value * 10 + (c - '0');
    }
    // A minus sign matters only for nonzero numbers: "-0" is entry 0, "-3" is out of range.
    if (negative && value != 0)
        return NumberForm::OutOfRange;
    if (value >= String_Count)
        return NumberForm::OutOfRange;
    // entry is written only on Good; on the other results the caller's value stays as it was, -1
    // in a fresh LanguageLine.
    entry = static_cast<int>(value);
    return NumberForm::Good;
}

} // namespace

LanguageLine parseLanguageLine(std::string_view line) {
    LanguageLine result;
    // Only an upper-case "STR" counts; any other line returns Kind::Other with nothing else
    // filled.
    if (line.substr(0, 3) != "STR")
        return result;
    // The first '=' splits the line, so a later one belongs to the text: "STR5 = a=b" sets entry 5
    // to "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        result.kind = LanguageLine::Kind::NoEquals;
        return result;
    }
    // The number runs from after "STR" up to, but not including, the character just before "=":
    // one character, however many bytes it takes.
    const std::string_view beforeEquals = eq > 3 ? line.substr(3, eq - 3) : std::string_view();
    const size_t dropped = platform::lastCodePointSize(beforeEquals);
    // Keeps the full number, last character included, so that messages show what the translator
    // wrote.
    result.writtenNumber = platform::trimControl(beforeEquals);
    result.noBlankBeforeEquals = dropped > 0 && !isBlank(beforeEquals.substr(beforeEquals.size() - dropped));
    const std::string number = platform::trimControl(beforeEquals.substr(0, beforeEquals.size() - dropped));
    switch (readEntryNumber(number, result.entry)) {
    case NumberForm::Bad:
        result.kind = LanguageLine::Kind::BadNumber;
        return result;
    case NumberForm::OutOfRange:
        result.kind = LanguageLine::Kind::OutOfRange;
        return result;
    case NumberForm::Good:
        break;
    }
    std::string text = platform::trimControl(line.substr(eq + 1));
    // "/#/" starts a remark.
    const size_t remark = text.find("/#/");
    if (remark != std::string::npos)
        text = platform::trimControl(std::string_view(text).substr(0, remark));
    // This test comes before the pilcrow step, so a text made only of "¶" passes it and sets the
    // entry to an empty string.
    if (text.empty()) {
        result.kind = LanguageLine::Kind::EmptyText;
        return result;
    }
    // A pilcrow protects blanks: a leading one is dropped and the text ends before the next one.
    if (text.compare(0, Pilcrow.size(), Pilcrow) == 0)
        text.erase(0, Pilcrow.size());
    // "¶  Hi ¶ note" becomes "  Hi ": the leading sign goes, and everything from the second one on
    // is erased.
    const size_t p = text.find(Pilcrow);
    if (p != std::string::npos)
        text.erase(p);
    result.kind = LanguageLine::Kind::Sets;
    result.text = std::move(text);
    return result;
}

void forEachLanguageLine(std::string_view text, const std::function<void(int, std::string_view)>& onLine) {
    size_t start = 0;
    int number = 1;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        onLine(number++, platform::trimmedControl(text.substr(start, end - start)));
        if (end == text.size())
            break;
        // CR LF counts as one line end.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::vector<LintFinding> lintLanguageFile(std::string_view bytes) {
    std::vector<LintFinding> findings;
    if (bytes.size() > Max_Language_File_Bytes) {
        findings.push_back(
            {0, "the file has " + std::to_string(bytes.size()) +
                    " bytes, more than 1 MiB (1048576 bytes): the program does not read it at all"});
        return findings;
    }
    // Maps each entry to the line that first set it. emplace never replaces, so a third set still
    // names the first line.
    std::map<int, int> firstSetOn;
    forEachLanguageLine(decodeLanguageFile(bytes), [&](int lineNo, std::string_view line) {
        auto report = [&](std::string message) { findings.push_back({lineNo, std::move(message)}); };
        // Reports a line of three or more characters whose first three match "STR" only after
        // upper-casing, such as "Str5 = x"; the parser alone would treat such a line as
        // Kind::Other without a word.
        if (line.size() >= 3 && line.substr(0, 3) != "STR" &&
            platform::upperAscii(line.substr(0, 3)) == "STR") {
            report("begins with \"" + std::string(line.substr(0, 3)) +
                   "\" instead of \"STR\": the line is ignored");
            return;
        }
        const LanguageLine parsed = parseLanguageLine(line);
        using Kind = LanguageLine::Kind;
        if (parsed.kind == Kind::Other)
            return;
        if (parsed.kind == Kind::NoEquals) {
            report("has no \"=\": the line is ignored");
            return;
        }
        // A missing blank is reported before the number checks, and for a line the parser rejects
        // it is the only report; only a Sets line goes on to the duplicate check.
        if (parsed.noBlankBeforeEquals) {
            const std::string meant = "\"" + parsed.writtenNumber + "\"";
            if (parsed.kind == Kind::Sets || parsed.kind == Kind::EmptyText)
                report("has no blank before \"=\": it sets entry " + std::to_string(parsed.entry) + ", not " +
                       meant);
            else
                report("has no blank before \"=\": the number " + meant +
                       " loses its last character and the line is ignored");
            if (parsed.kind != Kind::Sets)
                return;
        } else if (parsed.kind == Kind::BadNumber) {
            report("the entry number \"" + parsed.writtenNumber +
                   "\" is not a whole number: the line is ignored");
            return;
        } else if (parsed.kind == Kind::OutOfRange) {
            report("the entry number " + parsed.writtenNumber + " is outside 0 to 1899: the line is ignored");
            return;
        }
        // EmptyText lines stop here, so they are never recorded as setting their entry.
        if (parsed.kind != Kind::Sets)
            return;
        const auto [it, first] = firstSetOn.emplace(parsed.entry, lineNo);
        if (!first)
            report("sets entry " + std::to_string(parsed.entry) + " again (first set on line " +
                   std::to_string(it->second) + "): the last line wins");
    });
    return findings;
}

} // namespace uc::i18n
