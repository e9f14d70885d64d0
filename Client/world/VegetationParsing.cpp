/*
 * Parses the vegetation files' three-number lists by splitting at one separator character and
 * converting each token with swscanf.
 */
#include "world/VegetationParsing.h"

#include <cwchar>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> splitTokens(const wchar_t* text, const wchar_t* separator)
{
    std::vector<std::wstring> tokens;
    if (!text)
        return tokens;
    // Only the separator's first character counts; a null or empty separator splits at a blank.
    const wchar_t split = separator && *separator ? *separator : L' ';
    std::wstring current;
    for (const wchar_t* c = text; *c; ++c)
    {
        if (*c != split)
        {
            current += *c;
            continue;
        }
        // Empty tokens are skipped, so "1  2 3" and " 1 2 3 " both give three tokens.
        if (!current.empty())
            tokens.push_back(current);
        current.clear();
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}
} // namespace

irr::u32 countTokens(const wchar_t* text, const wchar_t* separator)
{
    return static_cast<irr::u32>(splitTokens(text, separator).size());
}

irr::video::SColor parseColor(const wchar_t* text, const wchar_t* separator)
{
    irr::video::SColor color(255, 255, 255, 255);
    const std::vector<std::wstring> tokens = splitTokens(text, separator);
    if (tokens.size() != 3)
        return color;
    int channel[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (std::swscanf(tokens[i].c_str(), L"%i", &channel[i]) != 1)
            channel[i] = 0;
    // Masking keeps the low byte, so 256 reads 0 and -1 reads 255.
    color.set(255, channel[0] & 0xFF, channel[1] & 0xFF, channel[2] & 0xFF);
    return color;
}

irr::core::vector3df parseVector3(const wchar_t* text, const wchar_t* separator)
{
    float value[3] = {1.f, 1.f, 1.f};
    const std::vector<std::wstring> tokens = splitTokens(text, separator);
    if (tokens.size() == 3)
        for (int i = 0; i < 3; ++i)
            if (std::swscanf(tokens[i].c_str(), L"%f", &value[i]) != 1)
                value[i] = 1.f;
    return irr::core::vector3df(value[0], value[1], value[2]);
}
