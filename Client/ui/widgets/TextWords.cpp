/*
 * Splits text pieces into the words a wrapping layout places one by one, and trims the spaces a
 * word carries onto a new row.
 */
#include "ui/widgets/TextWords.h"

std::vector<irr::core::stringw> splitWords(const irr::core::stringw& piece)
{
    std::vector<irr::core::stringw> words;
    irr::core::stringw current;
    for (irr::u32 i = 0; i < piece.size(); ++i)
    {
        const wchar_t c = piece[i];
        if (c != L' ')
        {
            current.append(c);
            continue;
        }
        // A word made of one space is the previous space of a run: this one replaces it.
        if (!current.empty() && current != L" ")
            words.push_back(current);
        current = L" ";
    }
    // The last word, or a trailing single space, is kept; an empty piece leaves current empty and
    // gives no words.
    if (!current.empty())
        words.push_back(current);
    return words;
}

irr::core::stringw trimSpaces(const irr::core::stringw& word)
{
    irr::s32 begin = 0;
    irr::s32 end = static_cast<irr::s32>(word.size());
    while (begin < end && word[begin] == L' ')
        ++begin;
    while (end > begin && word[end - 1] == L' ')
        --end;
    return word.subString(begin, end - begin);
}
