/*
 * Composes the GSDML file name from the prefix, an optional user part and a date suffix, and tests
 * a user part for path separators and control characters.
 */
#include "core/generators/gsdml_file_name.hpp"

#include <cstdio>

#include "core/platform/text.hpp"

namespace uc::generators {

std::string gsdmlNameSuffix(const CalendarDay& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "-%04d%02d%02d.xml", date.year, date.month, date.day);
    return buf;
}

std::string composeGsdmlFileName(std::string_view userPart, const CalendarDay& date) {
    std::string name = Gsdml_Name_Prefix;
    // Only the blank test uses the trimmed text. The part is appended untrimmed, so " x" gets "_"
    // before its blank.
    if (!platform::trimBlanks(userPart).empty()) {
        if (userPart.front() != '_')
            name += '_';
        name += userPart;
    }
    return name + gsdmlNameSuffix(date);
}

bool isSafeGsdmlUserPart(std::string_view userPart) {
    return userPart.find_first_of("/\\") == std::string_view::npos &&
           !platform::holdsControlCharacter(userPart);
}

} // namespace uc::generators
