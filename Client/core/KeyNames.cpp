/*
 * Converts between key names as the settings store them and numeric key codes. Reading scans the
 * name table in order with an ASCII case-insensitive compare. Writing looks the code up in a table
 * indexed by code, built once from the same names, in which every code with no name holds "NONE".
 */
#include "core/KeyNames.h"

#include <array>

namespace
{
struct KeyName
{
    const char* name;
    int code;
};

// Reading order: the first equal name wins.
const KeyName kKeyNames[] = {
    {"MOUSE_L", 1},    {"MOUSE_R", 2},   {"MOUSE_M", 4},   {"XBUTTON_1", 5},  {"XBUTTON_2", 6}, {"BACK", 8},
    {"TAB", 9},        {"CLEAR", 12},    {"RETURN", 13},   {"SHIFT", 16},     {"CTRL", 17},     {"MENU", 18},
    {"PAUSE", 19},     {"CAPITAL", 20},  {"ESCAPE", 27},   {"SPACE", 32},     {"PRIOR", 33},    {"NEXT", 34},
    {"END", 35},       {"HOME", 36},     {"LEFT", 37},     {"UP", 38},        {"RIGHT", 39},    {"DOWN", 40},
    {"SELECT", 41},    {"PRINT", 42},    {"EXECUT", 43},   {"SNAPSHOT", 44},  {"INSERT", 45},   {"DELETE", 46},
    {"HELP", 47},      {"0", 48},        {"1", 49},        {"2", 50},         {"3", 51},        {"4", 52},
    {"5", 53},         {"6", 54},        {"7", 55},        {"8", 56},         {"9", 57},        {"A", 65},
    {"B", 66},         {"C", 67},        {"D", 68},        {"E", 69},         {"F", 70},        {"G", 71},
    {"H", 72},         {"I", 73},        {"J", 74},        {"K", 75},         {"L", 76},        {"M", 77},
    {"N", 78},         {"O", 79},        {"P", 80},        {"Q", 81},         {"R", 82},        {"S", 83},
    {"T", 84},         {"U", 85},        {"V", 86},        {"W", 87},         {"X", 88},        {"Y", 89},
    {"Z", 90},         {"LWIN", 91},     {"RWIN", 92},     {"APPS", 93},      {"SLEEP", 95},    {"NUMPAD0", 96},
    {"NUMPAD1", 97},   {"NUMPAD2", 98},  {"NUMPAD3", 99},  {"NUMPAD4", 100},  {"NUMPAD5", 101}, {"NUMPAD6", 102},
    {"NUMPAD7", 103},  {"NUMPAD8", 104}, {"NUMPAD9", 105}, {"MULTIPLY", 106}, {"ADD", 107},     {"SEPARATOR", 108},
    {"SUBTRACT", 109}, {"DECIMAL", 110}, {"DIVIDE", 111},  {"F1", 112},       {"F2", 113},      {"F3", 114},
    {"F4", 115},       {"F5", 116},      {"F6", 117},      {"F7", 118},       {"F8", 119},      {"F9", 120},
    {"F10", 121},      {"F11", 122},     {"F12", 123},     {"NUMLOCK", 144},  {"PLUS", 187},    {"COMMA", 188},
    {"MINUS", 189},    {"PERIOD", 190},  {"PLAY", 250},    {"ZOOM", 251},
};

// The highest code in kKeyNames; it sizes the writing table so every listed code is a valid index.
constexpr int kHighestNamedCode = 251;

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    // True only when both strings end together, so "F1" does not match "F12"; "f5" matches "F5"
    // and reads as 116.
    return *a == *b;
}

// Writing table, indexed by code: the reading table's names, except that code 3 writes
// "MOUSE_M" (reads back as 4) and code 88 writes a lower-case "x" (reads back as 88).
std::array<const char*, kHighestNamedCode + 1> buildWriteTable()
{
    std::array<const char*, kHighestNamedCode + 1> table{};
    // Codes with no name, such as 7, write as "NONE".
    table.fill("NONE");
    for (const KeyName& key : kKeyNames)
        table[key.code] = key.name;
    table[3] = "MOUSE_M";
    table[88] = "x";
    return table;
}
} // namespace

int keyCodeFromName(const irr::core::stringc& name)
{
    for (const KeyName& key : kKeyNames)
        if (equalIgnoringAsciiCase(key.name, name.c_str()))
            return key.code;
    // An unknown name reads as 0, and so does "NONE" itself, which no row lists.
    return 0;
}

const char* keyNameFromCode(int code)
{
    // Built on the first call; a function-local static is initialised only once, even under
    // concurrent first calls.
    static const auto writeTable = buildWriteTable();
    // Codes outside 1..251 also write "NONE", so a 0 read from an unknown name writes back as
    // "NONE".
    if (code < 1 || code > kHighestNamedCode)
        return "NONE";
    return writeTable[code];
}
