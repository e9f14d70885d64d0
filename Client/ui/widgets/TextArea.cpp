/*
 * Manages a multi-line text widget's settings and layout, keeping it flagged when anything
 * changes. Each setter passes its value to the TextLayout or a field and sets dirty.
 * updateLayout(), which draw() calls, drops expired lines and, if anything is dirty, lays out and
 * places the rows again and redraws the render target. The constructor picks the font, falling
 * back to the built-in one, and creates a hidden scroll bar as a child.
 */
#include "ui/widgets/TextArea.h"

#include "core/Logger.h"
#include "ui/Line.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUIScrollBar.h>
#include <IVideoDriver.h>

#include <algorithm>

using irr::s32;
using irr::u32;

const char* const TextArea::defaultFontPath = "./media/fonts/fontlucida_rtt.png";

TextArea::TextArea(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(10, 10, 110, 50)),
      driver(shareRef(environment ? environment->getVideoDriver() : nullptr))
{
    if (Environment)
    {
        irr::gui::IGUIFont* font = Environment->getFont(defaultFontPath);
        if (!font)
        {
            Logger::getInstance().logf(1, "Could not load font %s", defaultFontPath);
            // If the default font file fails to load, this is logged, and the area falls back to
            // the environment's built-in font.
            font = Environment->getBuiltInFont();
        }
        layout.setFont(font);
        // The scroll bar is a child of the area and starts hidden. relayout() later moves it to
        // the area's right edge.
        scrollBar = Environment->addScrollBar(false, irr::core::recti(100, 10, 110, 50), this, -1);
        if (scrollBar)
            scrollBar->setVisible(false);
    }
}

TextArea::~TextArea()
{
    layout.clear();
}

void TextArea::addLine(std::unique_ptr<Line> line)
{
    if (!line)
        return;
    layout.addLine(std::move(line));
    dirty = true;
}

void TextArea::setLines(std::vector<std::unique_ptr<Line>> newLines)
{
    layout.setLines(std::move(newLines));
    dirty = true;
}

void TextArea::clear()
{
    layout.clear();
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
    layout.scroll(delta, textBox());
    dirty = true;
}

void TextArea::scrollToNewest()
{
    layout.scrollToNewest(textBox());
    dirty = true;
}

void TextArea::setMaxLines(u32 count)
{
    layout.setMaxLines(count);
    // scroll(0) does not move anything. It passes the current text box to the layout with the new
    // row count and marks the area dirty.
    scroll(0);
}

void TextArea::setWordWrap(bool on)
{
    layout.setWordWrap(on);
    dirty = true;
}
void TextArea::setAutoScroll(bool on)
{
    layout.setAutoScroll(on);
    dirty = true;
}
void TextArea::setShowScrollBar(bool on)
{
    showScrollBar = on;
    dirty = true;
}
void TextArea::setTextAlignment(u32 alignment)
{
    layout.setTextAlignment(alignment);
    dirty = true;
}
void TextArea::setBorderWidth(u32 pixels)
{
    // The border is held to 1024 pixels, so 5000 is stored as 1024.
    borderWidth = std::min<u32>(pixels, 1024);
    dirty = true;
}
void TextArea::setPadding(s32 pixels)
{
    layout.setPadding(pixels);
    dirty = true;
}
void TextArea::setScrollBarWidth(s32 pixels)
{
    scrollBarWidth = pixels;
    dirty = true;
}
void TextArea::setBackgroundColor(irr::video::SColor colour)
{
    backgroundColor = colour;
    dirty = true;
}
void TextArea::setBorderColor(irr::video::SColor colour)
{
    borderColor = colour;
    dirty = true;
}
void TextArea::setLineSpacing(s32 pixels)
{
    layout.setLineSpacing(pixels);
    dirty = true;
}

void TextArea::setBackgroundTexture(irr::video::ITexture* texture)
{
    backgroundTexture = shareRef(texture);
    dirty = true;
}

void TextArea::setFont(irr::gui::IGUIFont* newFont)
{
    layout.setFont(newFont);
    dirty = true;
}

void TextArea::setMaxStoredLines(u32 count)
{
    layout.setMaxStoredLines(count);
    dirty = true;
}

irr::core::recti TextArea::layoutBox() const
{
    // Without a render target, text is placed directly in screen coordinates.
    if (!renderTarget.isUsed())
        return AbsoluteRect;
    const s32 border = static_cast<s32>(borderWidth);
    // With a render target, the box is moved in by the border, to match the content box that
    // RenderTargetCache::render() gives the draw callback. Example: border 1 and a 100 x 40 area
    // give (1,1) to (101,41).
    return irr::core::recti(border, border, border + RelativeRect.getWidth(), border + RelativeRect.getHeight());
}

irr::core::recti TextArea::textBox() const
{
    irr::core::recti box = layoutBox();
    // The scroll bar's width is taken off only when the bar is both enabled and visible.
    if (showScrollBar && scrollBar && scrollBar->isVisible())
        box.LowerRightCorner.X -= scrollBarWidth;
    return box;
}

void TextArea::updateLayout()
{
    // A successful expiry counts as a change, so removed lines vanish at this draw rather than
    // after some later setter.
    if (layout.hasPendingExpiry() && layout.removeExpiredLines())
        dirty = true;
    if (dirty)
        relayout();
}

void TextArea::relayout()
{
    // Layout and placement both run before renderToTarget(), so the target is drawn from the newly
    // placed pieces.
    layout.layOut(true, textBox());
    layout.place(textBox());
    renderToTarget();
    if (scrollBar)
    {
        const s32 width = RelativeRect.getWidth();
        // The scroll bar spans the full height along the right edge, in coordinates relative to
        // the area.
        scrollBar->setRelativePosition(irr::core::recti(width - scrollBarWidth, 0, width, RelativeRect.getHeight()));
    }
    dirty = false;
}
