/*
 * Keeps a bounded list of owned source lines and turns a scrolled window of them into rows, then
 * into placed glyph and image batches. Callers add or replace lines, then call layOut, which wraps
 * up to maxLines source lines from scrollOffset into displayLines. They then call place, which
 * positions the first or last maxLines rows in the box and fills batches. scrollOffset and
 * followNewest are shared by scroll, scrollToNewest, dropOldestBeyondBound and layOut: -1 means no
 * held offset, and followNewest lets layOut move the window to the newest lines. addLine and
 * setLines skip null lines, so the list never holds one.
 */
#include "ui/widgets/TextLayout.h"

#include "ui/Line.h"
#include "ui/UiClock.h"
#include "ui/widgets/TextWords.h"

#include <IGUIFont.h>
#include <ITexture.h>

#include <algorithm>
#include <cstdint>

using irr::s32;
using irr::u32;

namespace
{
// Text width in pixels under the given font; with no font every text counts as zero wide, so
// wrapping never breaks on it.
s32 widthOf(irr::gui::IGUIFont* font, const irr::core::stringw& text)
{
    return font ? static_cast<s32>(font->getDimension(text.c_str()).Width) : 0;
}

// Width of the image at its original size; the pointer must not be null.
s32 widthOf(irr::video::ITexture* image)
{
    return static_cast<s32>(image->getOriginalSize().Width);
}

// The leading characters of a word of width w that fit into width available. A word of
// no width has nothing to cut; a box of no width keeps nothing.
u32 charactersThatFit(s32 available, s32 w, u32 length)
{
    if (w <= 0)
        return length;
    if (available <= 0)
        return 0;
    // Assumes the word's characters share its width evenly: a 20-character word 200 pixels wide in
    // a 50-pixel box keeps 50 / 200 * 20 = 5 characters, and the min keeps float rounding from
    // passing the length.
    const float share = static_cast<float>(available) / static_cast<float>(w) * static_cast<float>(length);
    return std::min(length, static_cast<u32>(share));
}
} // namespace

void TextLayout::addLine(std::unique_ptr<Line> line)
{
    if (!line)
        return;
    lines.push_back(std::move(line));
    // Appending can push the list past maxStoredLines; the oldest lines go and a held offset moves
    // down with them.
    dropOldestBeyondBound();
}

void TextLayout::setLines(std::vector<std::unique_ptr<Line>> newLines)
{
    // Clearing first also resets the scroll state, so the new lines start followed at their
    // newest.
    clear();
    for (std::unique_ptr<Line>& line : newLines)
        if (line)
            lines.push_back(std::move(line));
    dropOldestBeyondBound();
}

void TextLayout::clear()
{
    lines.clear();
    displayLines.clear();
    batches.clear();
    // -1 marks a window held at no offset: layOut reads it as 0, and place shows the newest rows
    // for it.
    scrollOffset = -1;
    followNewest = true;
}

void TextLayout::scroll(s32 delta, const irr::core::recti& box)
{
    // The counts go to 64 bits so the subtractions below neither wrap unsigned sizes nor overflow
    // s32.
    const int64_t sourceCount = static_cast<int64_t>(lines.size());
    const int64_t rowCount = static_cast<int64_t>(displayLines.size());
    const int64_t rows = maxLines;
    if (sourceCount <= rows && rowCount <= rows)
    {
        // Every line fits: there is nothing to hold, and the window follows the lines that
        // come (held, it would keep the first rows once they no longer fit).
        scrollOffset = -1;
        followNewest = true;
    }
    else
    {
        int64_t offset = static_cast<int64_t>(scrollOffset) - delta;
        if (offset < 0)
            offset = 0;
        // With fewer source lines than rows but more wrapped rows, there is no upper clamp, and
        // following resumes on any downward scroll.
        if (sourceCount >= rows && offset > sourceCount - rows)
            offset = sourceCount - rows;
        // The offset is capped to fit the s32 field.
        scrollOffset = static_cast<s32>(std::min<int64_t>(offset, INT32_MAX));
        // A window moved away from the newest lines stays where the reader put it; brought
        // back down to them, it follows the new lines again.
        if (delta != 0)
            followNewest = sourceCount >= rows ? offset == sourceCount - rows : delta < 0;
    }
    // Passing false keeps the offset just set, even if auto-scroll would move it.
    layOut(false, box);
}

void TextLayout::scrollToNewest(const irr::core::recti& box)
{
    const int64_t count = static_cast<int64_t>(lines.size());
    // For example, 25 lines with maxLines 10 give offset 15, the last ten source lines; when every
    // line fits, -1.
    scrollOffset = count > maxLines ? static_cast<s32>(count - maxLines) : -1;
    followNewest = true;
    layOut(false, box);
}

void TextLayout::setFont(irr::gui::IGUIFont* newFont)
{
    // Null is ignored, so the font stays whatever it was, which is null until one is first set.
    if (newFont)
        font = newFont;
}

void TextLayout::setMaxStoredLines(u32 count)
{
    // At least one line is always kept.
    maxStoredLines = std::max<u32>(count, 1);
    dropOldestBeyondBound();
}

void TextLayout::dropOldestBeyondBound()
{
    if (lines.size() <= maxStoredLines)
        return;
    // For example, 260 lines with a bound of 256 drop 4, and a held offset of 10 becomes 6.
    const size_t dropped = lines.size() - maxStoredLines;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dropped));
    // A window the reader holds keeps showing the same lines while older ones go.
    if (!followNewest && scrollOffset > 0)
        scrollOffset = static_cast<s32>(std::max<int64_t>(0, static_cast<int64_t>(scrollOffset) - dropped));
}

irr::gui::IGUIFont* TextLayout::fontOf(const Line& line) const
{
    // A line's own font takes precedence over the layout's.
    return line.getFont() ? line.getFont() : font;
}

bool TextLayout::removeExpiredLines()
{
    const u32 now = uiClockSeconds();
    const size_t before = lines.size();
    // The lines that remain keep their order; scrollOffset is left as it is.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [now](const std::unique_ptr<Line>& line) { return line->hasExpired(now); }),
                lines.end());
    // The result reports only whether the count changed.
    return lines.size() != before;
}

void TextLayout::layOut(bool follow, const irr::core::recti& box)
{
    const size_t count = lines.size();
    // With follow and auto-scroll on, and the window not held, the window jumps to the last
    // maxLines source lines whenever the lines or the previous rows overflow it. A negative
    // result, from fewer lines than maxLines, is clamped at zero below.
    if (autoScroll && follow && followNewest && (maxLines < count || maxLines < displayLines.size()))
        scrollOffset = static_cast<s32>(static_cast<int64_t>(count) - maxLines);
    displayLines.clear();

    const u32 now = uiClockSeconds();
    // Recorded for hasPendingExpiry: whether any line reports isPending at this clock reading.
    pendingExpiry = std::any_of(lines.begin(), lines.end(),
                                [now](const std::unique_ptr<Line>& line) { return line->isPending(now); });

    const size_t first = static_cast<size_t>(std::max(scrollOffset, 0));
    // The window counts source lines, not rows, so wrapping can leave displayLines longer than
    // maxLines; place trims it.
    const size_t last = std::min<size_t>(first + maxLines, count);
    for (size_t i = first; i < last; ++i)
    {
        if (wordWrap)
            wrapLine(*lines[i], box.UpperLeftCorner.X, box.LowerRightCorner.X);
        else
            displayLines.push_back(lines[i]->cloneAsRow());
    }
}

void TextLayout::wrapLine(const Line& source, s32 left, s32 right)
{
    irr::gui::IGUIFont* lineFont = fontOf(source);
    const s32 boxWidth = right - left;
    const auto& texts = source.getTexts();
    const auto& images = source.getImages();
    // Each row keeps the source's own font, possibly null, so fontOf resolves it the same way when
    // placing.
    std::unique_ptr<Line> row(new Line(source.getFont()));
    // x is the right edge of the row so far, starting inside the left padding.
    s32 x = left + padding;
    size_t imageIndex = 0;
    for (size_t piece = 0; piece < texts.size(); ++piece)
    {
        for (irr::core::stringw word : splitWords(texts[piece]))
        {
            // Placeholder words take the images in order; once the images run out, further
            // placeholders are measured and placed as text.
            const bool isImage = imageIndex < images.size() && isImagePlaceholder(word);
            s32 w = 0;
            if (isImage)
            {
                w = widthOf(images[imageIndex].get());
                x += w;
            }
            else
            {
                w = widthOf(lineFont, word);
                x += w;
                // A word wider than the whole box would overflow even an empty row, so it is cut
                // to the characters that fit.
                if (w > boxWidth)
                    word = word.subString(0, static_cast<s32>(charactersThatFit(boxWidth, w, word.size())));
            }
            // The word that overflows starts the next row, beginning at the left padding plus its
            // width, and loses its leading space.
            if (x > right)
            {
                displayLines.push_back(std::move(row));
                row.reset(new Line(source.getFont()));
                x = left + padding + w;
                word = trimSpaces(word);
            }
            if (isImage)
                row->addImage(images[imageIndex++].get());
            else
                row->addText(word, source.getColors()[piece]);
        }
    }
    // The last row is pushed even when empty, so each source line yields at least one row.
    displayLines.push_back(std::move(row));
}

void TextLayout::place(const irr::core::recti& box)
{
    batches.clear();
    s32 y = box.UpperLeftCorner.Y + padding;
    const size_t count = displayLines.size();
    size_t begin = 0;
    // With more rows than maxLines, offset -1 or above 0 shows the last rows and offset 0 the
    // first: 12 rows with maxLines 10 give rows 2 to 11, or 0 to 9.
    if (count > maxLines && (scrollOffset > 0 || scrollOffset == -1))
        begin = count - maxLines;
    const size_t end = begin + std::min<size_t>(maxLines, count);
    for (size_t i = begin; i < end; ++i)
    {
        const Line& row = *displayLines[i];
        irr::gui::IGUIFont* rowFont = fontOf(row);
        // Row height is the font's height for a space; with no font a row advances only by
        // lineSpacing.
        const s32 rowHeight = rowFont ? static_cast<s32>(rowFont->getDimension(L" ").Height) : 0;
        placeRow(row, box.UpperLeftCorner.X, box.LowerRightCorner.X, y);
        y += lineSpacing + rowHeight;
    }
}

void TextLayout::placeRow(const Line& row, s32 left, s32 right, s32 y)
{
    irr::gui::IGUIFont* rowFont = fontOf(row);
    const auto& texts = row.getTexts();
    const auto& images = row.getImages();
    // Which pieces are images: the placeholders, paired with the images in order.
    std::vector<irr::video::ITexture*> imageOf(texts.size(), nullptr);
    // Widths and their total are found before placing, since right and centre alignment need the
    // extent first.
    std::vector<s32> widths(texts.size(), 0);
    size_t imageIndex = 0;
    s32 total = 0;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // Images are matched to placeholders in the same order wrapLine added them.
        if (imageIndex < images.size() && isImagePlaceholder(texts[i]))
            imageOf[i] = images[imageIndex++].get();
        widths[i] = imageOf[i] ? widthOf(imageOf[i]) : widthOf(rowFont, texts[i]);
        total += widths[i];
    }
    auto place = [&](size_t i, s32 x) {
        if (imageOf[i])
            batches.placeImage(imageOf[i], irr::core::position2di(x, y));
        else
            batches.placeText(rowFont, texts[i], row.getColors()[i], irr::core::position2di(x, y));
    };
    if (textAlignment == kAlignRight)
    {
        s32 x = right - padding;
        // Right alignment places the pieces from the last back, so each ends where the next
        // begins.
        for (size_t i = texts.size(); i-- > 0;)
        {
            x -= widths[i];
            place(i, x);
        }
        return;
    }
    s32 x = left + padding;
    if (textAlignment == kAlignCentre)
        x = left + (right - left) / 2 - total / 2;
    else if (textAlignment != kAlignLeft)
        return;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        place(i, x);
        x += widths[i];
    }
}
