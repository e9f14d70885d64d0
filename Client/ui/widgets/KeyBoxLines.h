#pragma once

#include <dimension2d.h>
#include <irrArray.h>
#include <irrString.h>

namespace irr
{
namespace gui
{
class IGUIFont;

// The lines a key box shows: its text (masked for a password box) as one line unless
// multi-line, else split at line breaks and, with word wrap, at the last blank that keeps a
// line within the width. Remembers the font it broke for, so the box can tell when the font
// changed; the font is compared only, never kept.
class KeyBoxLines
{
public:
    struct Options
    {
        bool multiLine;
        bool wordWrap;
        bool passwordBox;
        wchar_t passwordChar;
    };

    void rebreak(const core::stringw& text, IGUIFont* font, s32 width, const Options& options);
    const core::array<core::stringw>& get() const { return lines; }
    IGUIFont* getBreakFont() const { return breakFont; }
    // The widest line's width and the lines' heights together in that font.
    core::dimension2du measure(IGUIFont* font) const;

private:
    IGUIFont* breakFont = nullptr; // compared only, never dereferenced after the break
    core::array<core::stringw> lines;
};

} // namespace gui
} // namespace irr
