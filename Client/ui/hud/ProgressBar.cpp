#include "ui/hud/ProgressBar.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <ITexture.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

ProgressBar::ProgressBar(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(10, 10, 110, 30)),
      driver(shareRef(environment ? environment->getVideoDriver() : nullptr))
{
    if (environment && environment->getSkin())
        font = environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
}

ProgressBar::~ProgressBar()
{
    dropRenderTarget();
}

void ProgressBar::dropRenderTarget()
{
    if (renderTarget && driver)
        driver->removeTexture(renderTarget);
    renderTarget = nullptr;
}

void ProgressBar::setValue(u32 percent)
{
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
    fillTexture = shareRef(texture);
    dirty = true;
}
void ProgressBar::setBackgroundTexture(irr::video::ITexture* texture)
{
    backgroundTexture = shareRef(texture);
    dirty = true;
}

bool ProgressBar::usesRenderTarget() const
{
    return driver && !renderTargetFailed && driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET);
}

irr::core::recti ProgressBar::filledPart(const irr::core::recti& box) const
{
    const irr::core::position2di& topLeft = box.UpperLeftCorner;
    const irr::core::position2di& bottomRight = box.LowerRightCorner;
    if (vertical)
    {
        const u32 height = static_cast<u32>(box.getHeight() > 0 ? box.getHeight() : 0);
        return irr::core::recti(topLeft.X, bottomRight.Y - static_cast<s32>(height * value / 100), bottomRight.X,
                                bottomRight.Y);
    }
    const u32 width = static_cast<u32>(box.getWidth() > 0 ? box.getWidth() : 0);
    return irr::core::recti(topLeft.X, topLeft.Y, topLeft.X + static_cast<s32>(width * value / 100), bottomRight.Y);
}

void ProgressBar::draw()
{
    if (!IsVisible || !driver)
        return;
    if (dirty)
    {
        renderToTarget();
        dirty = false;
    }
    if (!usesRenderTarget() || !renderTarget)
    {
        drawContent(RelativeRect);
        return;
    }
    const s32 border = static_cast<s32>(borderWidth);
    const irr::core::dimension2du size = renderTarget->getSize();
    driver->draw2DImage(
        renderTarget,
        irr::core::position2di(RelativeRect.UpperLeftCorner.X - border, RelativeRect.UpperLeftCorner.Y - border),
        irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)), nullptr,
        irr::video::SColor(0xFFFFFFFF), true);
}

// The target holds the bar with its border: the bar's box starts at (border, border).
void ProgressBar::renderToTarget()
{
    if (!usesRenderTarget())
        return;
    const s32 border = static_cast<s32>(borderWidth);
    const s32 width = RelativeRect.getWidth() + 2 * border;
    const s32 height = RelativeRect.getHeight() + 2 * border;
    if (width <= 0 || height <= 0)
    {
        dropRenderTarget();
        return;
    }
    const irr::core::dimension2du size(static_cast<u32>(width), static_cast<u32>(height));
    if (!renderTarget || renderTarget->getSize() != size)
    {
        dropRenderTarget();
        renderTarget = driver->addRenderTargetTexture(size, "RTT", irr::video::ECF_A8R8G8B8);
        if (!renderTarget)
        {
            renderTargetFailed = true;
            return;
        }
    }
    driver->setRenderTarget(renderTarget, true, true, irr::video::SColor(0x00000000));
    drawContent(irr::core::recti(irr::core::position2di(border, border),
                                 irr::core::dimension2di(RelativeRect.getWidth(), RelativeRect.getHeight())));
    driver->setRenderTarget(nullptr, false, false, irr::video::SColor(0x00000000));
}

void ProgressBar::drawContent(const irr::core::recti& box)
{
    const irr::core::recti filled = filledPart(box);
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
    for (s32 i = 0; i < static_cast<s32>(borderWidth); ++i)
        driver->draw2DRectangleOutline(irr::core::recti(box.UpperLeftCorner.X - (i + 1),
                                                        box.UpperLeftCorner.Y - (i + 1), box.LowerRightCorner.X + i,
                                                        box.LowerRightCorner.Y + i),
                                       borderColor);
}
