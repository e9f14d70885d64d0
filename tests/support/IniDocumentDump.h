#pragma once

#include "core/IrrIni.h"

#include <string>

// A document written out as plain text, every part of it visible (names, values and
// comments, with their bytes escaped), so two documents compare as two strings and a
// difference reads as one.
inline std::string dumpIniDocument(const irr::io::IrrIni& document)
{
    auto quoted = [](const irr::core::stringc& text) {
        static const char* const kHex = "0123456789abcdef";
        std::string out = "\"";
        for (irr::u32 i = 0; i < text.size(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
                out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
            else
                out += static_cast<char>(c);
        }
        return out + "\"";
    };
    std::string out;
    const irr::core::array<irr::io::IrrIni::SSection*> sections = document.getSections();
    for (irr::u32 s = 0; s < sections.size(); ++s)
    {
        out += "section " + quoted(sections[s]->name) + " comment " + quoted(sections[s]->comment) + "\n";
        for (irr::u32 k = 0; k < sections[s]->keys.size(); ++k)
        {
            const irr::io::IrrIni::SKey* key = sections[s]->keys[k];
            out +=
                "  key " + quoted(key->name) + " = " + quoted(key->value) + " comment " + quoted(key->comment) + "\n";
        }
    }
    return out;
}
