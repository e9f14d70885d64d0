/*
 * Draws a percentage gauge as a GUI element. Every setter that changes the look sets dirty; the
 * next draw renders the content once into the render-target cache and clears the flag, and later
 * frames only show that texture. drawContent lays down background, fill, border and text in that
 * order, both into the target and straight onto the screen.
 */
#include "ui/hud/ProgressBar.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <ITexture.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

// Starts at (10,10)-(110,30); with no environment there is no driver, and draw then does nothing.
ProgressBar::ProgressBar(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(10, 10, 110, 30)),
      driver(shareRef(environment ? environment->getVideoDriver() : nullptr))
{
    if (environment && environment->getSkin())
        font = environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setValue(u32 percent)
{
    // An unchanged value leaves dirty alone, so setting the same number every frame causes no
    // re-render.
    if (percent == value)
        return;
    value = percent >= 100 ? 100 : percent;
    dirty = true;
}

void ProgressBar::setFont(irr::gui::IGUIFont* newFont)
{
    font = newFont;
    dirty = true;
}

void ProgressBar::setShowText(bool on)
{
    showText = on;
    dirty = true;
}

void ProgressBar::setVertical(bool on)
{
    vertical = on;
    dirty = true;
}

void ProgressBar::setBorderWidth(u32 pixels)
{
    borderWidth = pixels;
    dirty = true;
}

void ProgressBar::setColour(irr::video::SColor& slot, irr::video::SColor colour)
{
    if (slot == colour)
        return;
    slot = colour;
    dirty = true;
}

void ProgressBar::setFillColor(irr::video::SColor colour)
{
    setColour(fillColor, colour);
}
void ProgressBar::setBackgroundColor(irr::video::SColor colour)
{
    setColour(backgroundColor, colour);
}
void ProgressBar::setBorderColor(irr::video::SColor colour)
{
    setColour(borderColor, colour);
}
void ProgressBar::setTextColor(irr::video::SColor colour)
{
    setColour(textColor, colour);
}

void ProgressBar::setFillTexture(irr::video::ITexture* texture)
{
    // Takes a reference on the new texture through shareRef; a null texture brings back the plain
    // fill colour in drawContent.
    fillTexture = shareRef(texture);
    dirty = true;
}
void ProgressBar::setBackgroundTexture(irr::video::ITexture* texture)
{
    backgroundTexture = shareRef(texture);
    dirty = true;
}

irr::core::recti ProgressBar::filledPart(const irr::core::recti& box) const
{
    const irr::core::position2di& topLeft = box.UpperLeftCorner;
    const irr::core::position2di& bottomRight = box.LowerRightCorner;
    if (vertical)
    {
        // A negative height counts as zero. Example: a box 40 high at value 25 fills 40*25/100 =
        // 10 pixels, rising from the bottom edge.
        const u32 height = static_cast<u32>(box.getHeight() > 0 ? box.getHeight() : 0);
        return irr::core::recti(topLeft.X, bottomRight.Y - static_cast<s32>(height * value / 100), bottomRight.X,
                                bottomRight.Y);
    }
    const u32 width = static_cast<u32>(box.getWidth() > 0 ? box.getWidth() : 0);
    // Integer division rounds down: width 100 at 37 fills 37 pixels, and width 30 at 50 fills 15.
    return irr::core::recti(topLeft.X, topLeft.Y, topLeft.X + static_cast<s32>(width * value / 100), bottomRight.Y);
}

void ProgressBar::draw()
{
    if (!IsVisible || !driver)
        return;
    // Rendering happens here, not in the setters, so several changes in one frame cost one render.
    if (dirty)
    {
        renderToTarget();
        dirty = false;
    }
    // Without a usable target the content is drawn straight into RelativeRect every frame, and
    // dirty no longer matters.
    if (!renderTarget.isUsed() || !renderTarget.getTexture())
    {
        drawContent(RelativeRect);
        return;
    }
    renderTarget.show(RelativeRect.UpperLeftCorner, static_cast<s32>(borderWidth));
}

void ProgressBar::renderToTarget()
{
    if (!renderTarget.isUsed())
        return;
    renderTarget.render(RelativeRect.getSize(), static_cast<s32>(borderWidth),
                        [this](const irr::core::recti& box) { drawContent(box); });
}

void ProgressBar::drawContent(const irr::core::recti& box)
{
    const irr::core::recti filled = filledPart(box);
    // The source rectangle takes the box's size in texture pixels, not the texture's own size.
    const irr::core::recti imagePart(0, 0, box.getWidth(), box.getHeight());
    const irr::video::SColor white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    if (backgroundTexture)
        driver->draw2DImage(backgroundTexture.get(), box, imagePart, nullptr, white, true);
    else
        driver->draw2DRectangle(backgroundColor, box);
    // The fill image is squeezed into the filled part, not cut, as the value falls.
    if (fillTexture)
        driver->draw2DImage(fillTexture.get(), filled, imagePart, nullptr, white, true);
    else
        driver->draw2DRectangle(fillColor, filled);
    drawBorder(box);
    if (showText && font)
    {
        irr::core::stringw text(value);
        text += L" %";
        font->draw(text, box, textColor, true, true);
    }
}

void ProgressBar::drawBorder(const irr::core::recti& box)
{
    // Ring i spans from i+1 pixels above and left of the box to i pixels past its lower-right
    // corner, so the rings stack outward around the box.
    for (s32 i = 0; i < static_cast<s32>(borderWidth); ++i)
        driver->draw2DRectangleOutline(irr::core::recti(box.UpperLeftCorner.X - (i + 1),
                                                        box.UpperLeftCorner.Y - (i + 1), box.LowerRightCorner.X + i,
                                                        box.LowerRightCorner.Y + i),
                                       borderColor);
}
