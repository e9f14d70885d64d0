#include "ui/menus/ServerAddress.h"

#include <cctype>
#include <vector>

namespace
{
// Runs of colons and colons at either end produce no empty pieces, so "a::b:" gives {"a", "b"}.
std::vector<irr::core::stringc> splitAtColons(const irr::core::stringc& text)
{
    std::vector<irr::core::stringc> tokens;
    irr::core::stringc current;
    for (irr::u32 i = 0; i < text.size(); ++i)
    {
        if (text[i] != ':')
        {
            current.append(text[i]);
            continue;
        }
        if (!current.empty())
            tokens.push_back(current);
        current = "";
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

// What atoi gives, truncated to 16 bits, computed modulo 2^16 so that no length overflows.
irr::u16 leadingNumber16(const irr::core::stringc& token)
{
    irr::u32 i = 0;
    while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i])))
        ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    irr::u32 value = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        value = (value * 10 + static_cast<irr::u32>(token[i] - '0')) & 0xFFFFu;
    if (negative)
        value = (0x10000u - value) & 0xFFFFu;
    return static_cast<irr::u16>(value);
}
} // namespace

ServerAddress parseServerAddress(const irr::core::stringc& text)
{
    ServerAddress address{"127.0.0.1", 20000};
    const std::vector<irr::core::stringc> tokens = splitAtColons(text);
    if (tokens.size() >= 2)
        address.port = leadingNumber16(tokens[1]);
    if (!tokens.empty())
        address.host = tokens[0];
    return address;
}
