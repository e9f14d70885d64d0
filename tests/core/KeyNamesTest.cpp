/*
 * Tests the two-way mapping between key names and key codes. Reading ignores case, and any name
 * outside the table reads as 0. Writing gives "NONE" for a code the table does not name. There are
 * two exceptions: code 88 is written as lowercase "x", and code 3 is written as "MOUSE_M", which
 * reads back as 4.
 */
#include "core/KeyNames.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyNames, ReadingIgnoresCaseAndUnknownNamesReadAsZero)
{
    // A name must match a table entry exactly. "EXECUT" is in the table and reads as 43, while
    // "EXECUTE" and "F13" are not and read as 0.
    const std::pair<const char*, int> cases[] = {{"mouse_l", 1},  {"MOUSE_R", 2}, {"MOUSE_M", 4},   {"space", 32},
                                                 {"Space", 32},   {"a", 65},      {"EXECUT", 43},   {"NUMPAD9", 105},
                                                 {"DIVIDE", 111}, {"F12", 123},   {"numlock", 144}, {"PERIOD", 190},
                                                 {"ZOOM", 251},   {"0", 48},      {"9", 57},        {"NONE", 0},
                                                 {"", 0},         {"F13", 0},     {"EXECUTE", 0}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(keyCodeFromName(name), code) << name;
}

TEST(KeyNames, WritingUsesTheTableWithItsTwoExceptions)
{
    const std::pair<int, const char*> cases[] = {{32, "SPACE"}, {9, "TAB"},     {1, "MOUSE_L"}, {123, "F12"},
                                                 {88, "x"},     {3, "MOUSE_M"}, {7, "NONE"},    {0, "NONE"},
                                                 {252, "NONE"}, {-1, "NONE"},   {94, "NONE"},   {251, "ZOOM"}};
    for (const auto& [code, name] : cases)
        EXPECT_STREQ(keyNameFromCode(code), name) << code;
}

TEST(KeyNames, EveryNamedCodeRoundTripsAndTheRestAreNone)
{
    int named = 0;
    // The range runs from 1 to 251, the last named code. Codes 0, 252 and -1 are already shown as
    // "NONE" above.
    for (int code = 1; code <= 251; ++code)
    {
        std::string name = keyNameFromCode(code);
        if (name == "NONE")
            continue;
        ++named;
        int expected = code == 3 ? 4 : code; // "MOUSE_M" reads back as the middle button
        EXPECT_EQ(keyCodeFromName(name.c_str()), expected) << code << " " << name;
    }
    // 106 names in the table, plus code 3 written as "MOUSE_M": 144 codes remain "NONE".
    EXPECT_EQ(named, 107);
    EXPECT_EQ(251 - named, 144);
}
