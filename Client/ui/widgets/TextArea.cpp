#include "ui/widgets/TextArea.h"

#include "core/Logger.h"
#include "ui/Line.h"
#include "ui/widgets/TextWords.h"
#include "ui/UiClock.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUIFontBitmap.h>
#include <IGUIScrollBar.h>
#include <IGUISpriteBank.h>
#include <ITexture.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using irr::s32;
using irr::u32;

const char* const TextArea::defaultFontPath = "./media/fonts/fontlucida_rtt.png";

namespace
{
s32 widthOf(irr::gui::IGUIFont* font, const irr::core::stringw& text)
{
    return font ? static_cast<s32>(font->getDimension(text.c_str()).Width) : 0;
}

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
    const float share = static_cast<float>(available) / static_cast<float>(w) * static_cast<float>(length);
    return std::min(length, static_cast<u32>(share));
}
} // namespace

TextArea::TextArea(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(10, 10, 110, 50)),
      driver(shareRef(environment ? environment->getVideoDriver() : nullptr))
{
    if (Environment)
    {
        font = Environment->getFont(defaultFontPath);
        if (!font)
        {
            Logger::getInstance().logf(1, "Could not load font %s", defaultFontPath);
            font = Environment->getBuiltInFont();
        }
        scrollBar = Environment->addScrollBar(false, irr::core::recti(100, 10, 110, 50), this, -1);
        if (scrollBar)
            scrollBar->setVisible(false);
    }
}

TextArea::~TextArea()
{
    clearBatches();
    displayLines.clear();
    lines.clear();
    if (driver && renderTarget)
        driver->removeTexture(renderTarget);
}

void TextArea::addLine(std::unique_ptr<Line> line)
{
    if (!line)
        return;
    lines.push_back(std::move(line));
    dropOldestBeyondBound();
    dirty = true;
}

void TextArea::setLines(std::vector<std::unique_ptr<Line>> newLines)
{
    clear();
    for (std::unique_ptr<Line>& line : newLines)
        if (line)
            lines.push_back(std::move(line));
    dropOldestBeyondBound();
    dirty = true;
}

void TextArea::clear()
{
    lines.clear();
    displayLines.clear();
    clearBatches();
    scrollOffset = -1;
    dirty = true;
}

void TextArea::setSize(s32 width, s32 height)
{
    irr::core::recti rect = RelativeRect;
    rect.LowerRightCorner = rect.UpperLeftCorner + irr::core::position2di(width, height);
    setRelativePosition(rect);
    dirty = true;
}

void TextArea::setPosition(s32 x, s32 y)
{
    const irr::core::position2di size(RelativeRect.getWidth(), RelativeRect.getHeight());
    setRelativePosition(irr::core::recti(irr::core::position2di(x, y), irr::core::position2di(x, y) + size));
    dirty = true;
}

void TextArea::scroll(s32 delta)
{
    const int64_t sourceCount = static_cast<int64_t>(lines.size());
    const int64_t rowCount = static_cast<int64_t>(displayLines.size());
    const int64_t rows = maxLines;
    if (sourceCount <= rows && rowCount <= rows)
    {
        scrollOffset = -1;
    }
    else
    {
        int64_t offset = static_cast<int64_t>(scrollOffset) - delta;
        if (offset < 0)
            offset = 0;
        if (sourceCount >= rows && offset > sourceCount - rows)
            offset = sourceCount - rows;
        scrollOffset = static_cast<s32>(std::min<int64_t>(offset, INT32_MAX));
    }
    layoutLines(false);
    dirty = true;
}

void TextArea::setMaxLines(u32 count)
{
    maxLines = count;
    scroll(0);
    dirty = true;
}

void TextArea::setWordWrap(bool on) { wordWrap = on; dirty = true; }
void TextArea::setAutoScroll(bool on) { autoScroll = on; dirty = true; }
void TextArea::setShowScrollBar(bool on) { showScrollBar = on; dirty = true; }
void TextArea::setTextAlignment(u32 alignment) { textAlignment = alignment; dirty = true; }
void TextArea::setBorderWidth(u32 pixels) { borderWidth = std::min<u32>(pixels, 1024); dirty = true; }
void TextArea::setPadding(s32 pixels) { padding = pixels; dirty = true; }
void TextArea::setScrollBarWidth(s32 pixels) { scrollBarWidth = pixels; dirty = true; }
void TextArea::setBackgroundColor(irr::video::SColor colour) { backgroundColor = colour; dirty = true; }
void TextArea::setBorderColor(irr::video::SColor colour) { borderColor = colour; dirty = true; }
void TextArea::setLineSpacing(s32 pixels) { lineSpacing = pixels; dirty = true; }

void TextArea::setBackgroundTexture(irr::video::ITexture* texture)
{
    backgroundTexture = shareRef(texture);
    dirty = true;
}

void TextArea::setFont(irr::gui::IGUIFont* newFont)
{
    if (newFont)
        font = newFont;
    dirty = true;
}

void TextArea::setMaxStoredLines(u32 count)
{
    maxStoredLines = std::max<u32>(count, 1);
    dropOldestBeyondBound();
    dirty = true;
}

void TextArea::dropOldestBeyondBound()
{
    if (lines.size() <= maxStoredLines)
        return;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - maxStoredLines));
}

irr::gui::IGUIFont* TextArea::fontOf(const Line& line) const
{
    return line.getFont() ? line.getFont() : font;
}

bool TextArea::usesRenderTarget() const
{
    return driver && driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET) && !renderTargetFailed;
}

irr::core::recti TextArea::layoutBox() const
{
    if (!usesRenderTarget())
        return AbsoluteRect;
    const s32 border = static_cast<s32>(borderWidth);
    return irr::core::recti(border, border, border + RelativeRect.getWidth(), border + RelativeRect.getHeight());
}

void TextArea::removeExpiredLines()
{
    const u32 now = uiClockSeconds();
    const size_t before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [now](const std::unique_ptr<Line>& line) { return line->hasExpired(now); }),
                lines.end());
    if (lines.size() != before)
        dirty = true;
}

void TextArea::updateLayout()
{
    if (hasPendingExpiry)
        removeExpiredLines();
    if (dirty)
        relayout();
}

void TextArea::relayout()
{
    layoutLines(true);
    irr::core::recti box = layoutBox();
    if (showScrollBar && scrollBar && scrollBar->isVisible())
        box.LowerRightCorner.X -= scrollBarWidth;
    placeGlyphs(box);
    renderToTarget();
    if (scrollBar)
    {
        const s32 width = RelativeRect.getWidth();
        scrollBar->setRelativePosition(irr::core::recti(width - scrollBarWidth, 0, width, RelativeRect.getHeight()));
    }
    dirty = false;
}

void TextArea::layoutLines(bool follow)
{
    const size_t count = lines.size();
    if (autoScroll && follow && (maxLines < count || maxLines < displayLines.size()))
        scrollOffset = static_cast<s32>(static_cast<int64_t>(count) - maxLines);
    displayLines.clear();

    const u32 now = uiClockSeconds();
    hasPendingExpiry = std::any_of(lines.begin(), lines.end(),
                                   [now](const std::unique_ptr<Line>& line) { return line->isPending(now); });

    irr::core::recti box = layoutBox();
    if (showScrollBar && scrollBar && scrollBar->isVisible())
        box.LowerRightCorner.X -= scrollBarWidth;
    const size_t first = static_cast<size_t>(std::max(scrollOffset, 0));
    const size_t last = std::min<size_t>(first + maxLines, count);
    for (size_t i = first; i < last; ++i)
    {
        if (wordWrap)
            wrapLine(*lines[i], box.UpperLeftCorner.X, box.LowerRightCorner.X);
        else
            displayLines.push_back(lines[i]->cloneAsRow());
    }
}

void TextArea::wrapLine(const Line& source, s32 left, s32 right)
{
    irr::gui::IGUIFont* lineFont = fontOf(source);
    const s32 boxWidth = right - left;
    const auto& texts = source.getTexts();
    const auto& images = source.getImages();
    std::unique_ptr<Line> row(new Line(source.getFont()));
    s32 x = left + padding;
    size_t imageIndex = 0;
    for (size_t piece = 0; piece < texts.size(); ++piece)
    {
        for (irr::core::stringw word : splitWords(texts[piece]))
        {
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
                if (w > boxWidth)
                    word = word.subString(0, static_cast<s32>(charactersThatFit(boxWidth, w, word.size())));
            }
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
    displayLines.push_back(std::move(row));
}

void TextArea::clearBatches()
{
    fontBatches.clear();
    textRuns.clear();
    imageBatches.clear();
    placedPieces.clear();
}

void TextArea::placeGlyphs(const irr::core::recti& box)
{
    clearBatches();
    s32 y = box.UpperLeftCorner.Y + padding;
    const size_t count = displayLines.size();
    size_t begin = 0;
    if (count > maxLines && (scrollOffset > 0 || scrollOffset == -1))
        begin = count - maxLines;
    const size_t end = begin + std::min<size_t>(maxLines, count);
    for (size_t i = begin; i < end; ++i)
    {
        const Line& row = *displayLines[i];
        irr::gui::IGUIFont* rowFont = fontOf(row);
        const s32 rowHeight = rowFont ? static_cast<s32>(rowFont->getDimension(L" ").Height) : 0;
        placeRow(row, box.UpperLeftCorner.X, box.LowerRightCorner.X, y);
        y += lineSpacing + rowHeight;
    }
}

void TextArea::placeRow(const Line& row, s32 left, s32 right, s32 y)
{
    irr::gui::IGUIFont* rowFont = fontOf(row);
    const auto& texts = row.getTexts();
    const auto& images = row.getImages();
    // Which pieces are images: the placeholders, paired with the images in order.
    std::vector<irr::video::ITexture*> imageOf(texts.size(), nullptr);
    std::vector<s32> widths(texts.size(), 0);
    size_t imageIndex = 0;
    s32 total = 0;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        if (imageIndex < images.size() && isImagePlaceholder(texts[i]))
            imageOf[i] = images[imageIndex++].get();
        widths[i] = imageOf[i] ? widthOf(imageOf[i]) : widthOf(rowFont, texts[i]);
        total += widths[i];
    }
    auto place = [&](size_t i, s32 x) {
        if (imageOf[i])
            placeImage(imageOf[i], irr::core::position2di(x, y));
        else
            placeText(rowFont, texts[i], row.getColors()[i], irr::core::position2di(x, y));
    };
    if (textAlignment == kAlignRight)
    {
        s32 x = right - padding;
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
