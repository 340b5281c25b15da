/*
 * Table-driven tests of strToIntDef. Leading spaces are allowed, but trailing spaces, tabs, blanks
 * after a sign and fractions are not. There is an optional sign, hexadecimal after "$", "x", "X"
 * or "0x", and a 32-bit signed range. Anything else gives back the caller's fallback.
 */
#include <gtest/gtest.h>

#include "core/platform/number.hpp"

namespace {

struct Case {
    const char* text;
    int32_t expected;
};

// Fallback -1 throughout, as the window checks use it.
const Case cases[] = {
    {"0", 0},
    {"255", 255},
    {"  42", 42},
    {"42 ", -1},
    {"", -1},
    {" ", -1},
    {"+7", 7},
    {"-7", -7},
    {"$FF", 255},
    {"xff", 255},
    {"Xff", 255},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"0x", -1},
    {"$", -1},
    {"12a", -1},
    {"1.5", -1},
    {"2147483647", 2147483647},
    {"2147483648", -1},
    {"-2147483648", INT32_MIN},
    {"-2147483649", -1},
    {"00012", 12},
    {"\t5", -1},
    {"- 5", -1},
    {"0x7FFFFFFF", 2147483647},
    {"0x80000000", -1},
    {"1 2", -1},
};

TEST(NumberConversion, FollowsTheSharedRule) {
    for (const Case& c : cases)
        EXPECT_EQ(uc::platform::strToIntDef(c.text, -1), c.expected) << "text: \"" << c.text << '"';
}

// The fallback is returned as given, for both non-numeric and empty text.
TEST(NumberConversion, UsesTheCallersFallback) {
    EXPECT_EQ(uc::platform::strToIntDef("abc", 1000), 1000);
    EXPECT_EQ(uc::platform::strToIntDef("", 1024), 1024);
}

} // namespace
