#pragma once

#include <string>
#include <string_view>

// The name of the GSDML file: fixed prefix, the user's part, then "-YYYYMMDD.xml" with the day
// the program started.
namespace uc::generators {

inline constexpr const char* Gsdml_Name_Prefix = "GSDML-V2.31-Korvan-UX51820";

// String-table entry of the refusal of a user part isSafeGsdmlUserPart does not accept.
inline constexpr int Entry_User_Part_Refused = 1155;

struct CalendarDay {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

// "-20240305.xml" for 5 March 2024.
std::string gsdmlNameSuffix(const CalendarDay& date);

// Prefix + suffix when the user part is empty or only blanks; prefix + part + suffix when the
// part begins with "_"; otherwise prefix + "_" + part + suffix. The part is used untrimmed.
std::string composeGsdmlFileName(std::string_view userPart, const CalendarDay& date);

// A user part that could make the name reach another folder or break it: a path separator
// ("/" or "\") or a control character (C0, DEL or C1). Such a part is refused before anything is written.
bool isSafeGsdmlUserPart(std::string_view userPart);

} // namespace uc::generators
