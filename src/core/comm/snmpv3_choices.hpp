#pragma once

#include <array>
#include <string_view>

// The three SNMPv3 choices of ParGen.xml. The document stores the displayed text of the selected
// entry; every reader turns it back into the list index with these decoders, so case and
// surrounding blanks do not matter.
namespace uc::comm {

// Displayed texts, in list order: the index of a text is what its decoder gives.
inline constexpr std::array<const char*, 3> Security_Level_Texts = {"NoAuth NoPriv", "Auth NoPriv",
                                                                    "Auth Priv"};
inline constexpr std::array<const char*, 2> Auth_Mode_Texts = {"MD5", "SHA"};
inline constexpr std::array<const char*, 2> Priv_Mode_Texts = {"DES", "AES"};

inline constexpr int Security_NoAuth_NoPriv = 0;
inline constexpr int Security_Auth_NoPriv = 1;
inline constexpr int Security_Auth_Priv = 2;

// Each decoder first trims surrounding blanks (and control characters) and upper-cases the letters.
// "AUTH NOPRIV" gives 1, "AUTH PRIV" gives 2; any other text gives 0, NoAuth NoPriv.
int Security_Level_Index(std::string_view text);
// "SHA" gives 1; any other text gives 0, MD5.
int Auth_Mode_Index(std::string_view text);
// "AES" gives 1; any other text gives 0, DES.
int Priv_Mode_Index(std::string_view text);

} // namespace uc::comm
