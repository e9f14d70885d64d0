// Drawing of TextArea: the cached render target, background and border around the glyph
// batches, events.
#include "ui/widgets/TextArea.h"

#include <IGUIEnvironment.h>
#include <IGUIScrollBar.h>
#include <ITexture.h>
#include <IVideoDriver.h>

#include <algorithm>

using irr::s32;
using irr::u32;

void TextArea::renderToTarget()
{
    if (!usesRenderTarget())
        return;
    const s32 border = static_cast<s32>(borderWidth);
    const s32 width = RelativeRect.getWidth() + 2 * border;
    const s32 height = RelativeRect.getHeight() + 2 * border;
    if (width <= 0 || height <= 0)
    {
        // Nothing to show; a texture of no size is never asked for.
        if (renderTarget)
            driver->removeTexture(renderTarget);
        renderTarget = nullptr;
        return;
    }
    const irr::core::dimension2du size(static_cast<u32>(width), static_cast<u32>(height));
    if (!renderTarget || renderTarget->getSize() != size)
    {
        if (renderTarget)
            driver->removeTexture(renderTarget);
        renderTarget = driver->addRenderTargetTexture(size, "RTT", irr::video::ECF_A8R8G8B8);
        if (!renderTarget)
        {
            renderTargetFailed = true;
            dirty = true;
            return;
        }
    }
    driver->setRenderTarget(renderTarget, true, true, irr::video::SColor(0x00000000));
    drawContent(layoutBox());
    driver->setRenderTarget(nullptr, false, false, irr::video::SColor(0x00000000));
}

void TextArea::drawContent(const irr::core::recti& box)
{
    if (!driver)
        return;
    if (backgroundTexture)
    {
        const irr::core::dimension2du size = backgroundTexture->getOriginalSize();
        const irr::video::SColor white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        driver->draw2DImage(backgroundTexture.get(), box,
                            irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)),
                            nullptr, white, true);
    }
    else
    {
        driver->draw2DRectangle(backgroundColor, box);
    }
    layout.getBatches().draw(driver.get());
    for (s32 i = 0; i < static_cast<s32>(borderWidth); ++i)
    {
        driver->draw2DRectangleOutline(irr::core::recti(box.UpperLeftCorner.X - (i + 1),
                                                        box.UpperLeftCorner.Y - (i + 1), box.LowerRightCorner.X + i,
                                                        box.LowerRightCorner.Y + i),
                                       borderColor);
    }
}

// An area without lines, background or border (the kill feed between kills) leaves the
// screen as it is: nothing is blended over it.
bool TextArea::showsNothing() const
{
    return layout.getLines().empty() && !backgroundTexture && backgroundColor.getAlpha() == 0 && borderWidth == 0;
}

void TextArea::draw()
{
    if (!IsVisible)
        return;
    updateLayout();
    const bool blank = showsNothing();
    if (!blank && renderTarget && usesRenderTarget())
    {
        const s32 border = static_cast<s32>(borderWidth);
        const irr::core::dimension2du size = renderTarget->getSize();
        driver->draw2DImage(renderTarget, AbsoluteRect.UpperLeftCorner - irr::core::position2di(border, border),
                            irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)),
                            nullptr, irr::video::SColor(0xFFFFFFFF), true);
    }
    else if (!blank && !usesRenderTarget())
    {
        drawContent(layoutBox());
    }
    if (showScrollBar && scrollBar && scrollBar->isVisible())
        scrollBar->draw();
}

bool TextArea::OnEvent(const irr::SEvent& event)
{
    if (event.EventType == irr::EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == irr::EMIE_MOUSE_WHEEL &&
        AbsoluteRect.isPointInside(irr::core::position2di(event.MouseInput.X, event.MouseInput.Y)))
    {
        // Engines report notches; a wild value is held to a sane range before truncation.
        const float wheel = std::max(-1000.0f, std::min(1000.0f, event.MouseInput.Wheel));
        const s32 notches = static_cast<s32>(wheel);
        if (scrollBar)
            scrollBar->setPos(scrollBar->getPos() - 10 * notches);
        scroll(notches);
        return true;
    }
    return Parent ? Parent->OnEvent(event) : false;
}
