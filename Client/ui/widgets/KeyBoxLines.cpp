/*
 * Turns a key box's text into the lines it shows, and measures those lines in a font. rebreak()
 * first masks the text if the box is a password box. It then keeps the text as a single line, or
 * splits it at line breaks and, with word wrap, at blanks. measure() reads the lines the last
 * rebreak() produced.
 */
#include "ui/widgets/KeyBoxLines.h"

#include <IGUIFont.h>

namespace irr
{
namespace gui
{

namespace
{
core::stringw shownText(const core::stringw& text, const KeyBoxLines::Options& options)
{
    if (!options.passwordBox)
        return text;
    // Every character is masked, line breaks included, so a masked text keeps no line breaks of
    // its own.
    core::stringw hidden;
    for (u32 i = 0; i < text.size(); ++i)
        hidden.append(options.passwordChar);
    return hidden;
}
} // namespace

void KeyBoxLines::rebreak(const core::stringw& source, IGUIFont* font, s32 width, const Options& options)
{
    lines.clear();
    breakFont = font;
    const core::stringw text = shownText(source, options);
    if (!options.multiLine)
    {
        lines.push_back(text);
        return;
    }
    core::stringw line;
    // Running one step past the end with a made-up '\n' flushes the last line. An empty text gives
    // one empty line, and "a\n" gives "a" and "".
    for (u32 i = 0; i <= text.size(); ++i)
    {
        const wchar_t c = i < text.size() ? text[i] : L'\n';
        if (c == L'\n')
        {
            lines.push_back(line);
            line = L"";
            continue;
        }
        line.append(c);
        if (options.wordWrap && font && static_cast<s32>(font->getDimension(line.c_str()).Width) > width)
        {
            // The line is cut at its last blank, and the blank itself is dropped. With no blank,
            // or a blank only at position 0, the line keeps growing past the width.
            const s32 blank = line.findLast(L' ');
            if (blank > 0)
            {
                lines.push_back(line.subString(0, static_cast<u32>(blank)));
                line = line.subString(static_cast<u32>(blank) + 1, line.size());
            }
        }
    }
}

core::dimension2du KeyBoxLines::measure(IGUIFont* font) const
{
    core::dimension2du size;
    if (!font)
        return size;
    for (u32 i = 0; i < lines.size(); ++i)
    {
        const core::dimension2du line = font->getDimension(lines[i].c_str());
        size.Width = core::max_(size.Width, line.Width);
        size.Height += line.Height;
    }
    return size;
}

} // namespace gui
} // namespace irr
