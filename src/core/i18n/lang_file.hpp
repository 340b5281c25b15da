#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The line rules of language files, shared by the string table loader and the translators' check.
namespace uc::i18n {

// What one line of a language file does to the table.
struct LanguageLine {
    enum class Kind {
        Other,      // does not begin with "STR": header, comment or empty line
        NoEquals,   // an "STR" line without "="
        BadNumber,  // the entry number is empty or not a whole decimal number
        OutOfRange, // the entry number is 1900 or more
        EmptyText,  // nothing left of the text: the entry keeps its text
        Sets,       // sets `entry` to `text`
    };
    Kind kind = Kind::Other;
    int entry = -1;
    std::string text;
    // The character just before "=" is not a blank: it was dropped from the number.
    bool noBlankBeforeEquals = false;
    // The number as written, from after "STR" up to "=" (trimmed); for messages.
    std::string writtenNumber;
};

// Applies the rules to one line that has already been trimmed of blanks and control characters.
LanguageLine parseLanguageLine(std::string_view trimmedLine);

// Calls `onLine(lineNumber, trimmedLine)` for every line of decoded text (LF, CR or CR LF end a
// line); lines count from 1.
void forEachLanguageLine(std::string_view text, const std::function<void(int, std::string_view)>& onLine);

struct LintFinding {
    int line = 0; // 0 for findings about the whole file
    std::string message;
};

// What a translator should know about a language file: lines that begin with "STR" in another
// letter case, "STR" lines that are ignored, lines that set another entry than they seem to
// because the blank before "=" is missing, entries set more than once, a file too large to read.
std::vector<LintFinding> lintLanguageFile(std::string_view bytes);

} // namespace uc::i18n
