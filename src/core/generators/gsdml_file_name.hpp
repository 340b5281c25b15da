#pragma once

#include <cstddef>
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

// The longest file name, in bytes of its UTF-8 text, that the file systems we write to take.
inline constexpr size_t Max_File_Name_Bytes = 255;

// A composed name longer than that cannot be created: the save dialog would refuse it without a
// word, so the name dialog refuses it first and says why.
inline bool gsdmlFileNameFits(std::string_view composedName) {
    return composedName.size() <= Max_File_Name_Bytes;
}

} // namespace uc::generators
