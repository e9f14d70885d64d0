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
    if (!renderTarget.isUsed())
        return;
    // The area's full size is the content size here. The border is added around it, so the texture
    // is larger than the area by twice the border.
    const bool drawn = renderTarget.render(RelativeRect.getSize(), static_cast<s32>(borderWidth),
                                           [this](const irr::core::recti& box) { drawContent(box); });
    if (!drawn)
        dirty = true;
}

void TextArea::drawContent(const irr::core::recti& box)
{
    if (!driver)
        return;
    // A background texture is stretched over the whole box, untinted. Without one, the box is
    // filled with the background colour.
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
    // Rings are drawn outside the box, one per pixel of border. Example: border 2 and box (2,2) to
    // (102,42) give rings (1,1) to (102,42) and (0,0) to (103,43). Both fit inside the 104 x 44
    // texture.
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
    // With render-target support but no texture, which happens when render() dropped it for having
    // no size, nothing is drawn.
    if (!blank && renderTarget.getTexture() && renderTarget.isUsed())
        renderTarget.show(AbsoluteRect.UpperLeftCorner, static_cast<s32>(borderWidth));
    else if (!blank && !renderTarget.isUsed())
    {
        // Without render-target support, the content is drawn straight to the screen each frame,
        // in the screen coordinates that layoutBox() returns.
        drawContent(layoutBox());
    }
    // The scroll bar is drawn last, over the content, and directly rather than through the render
    // target.
    if (showScrollBar && scrollBar && scrollBar->isVisible())
        scrollBar->draw();
}

bool TextArea::OnEvent(const irr::SEvent& event)
{
    // Only wheel events over the area are handled here. Every other event goes to the parent, or
    // is unhandled when there is none.
    if (event.EventType == irr::EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == irr::EMIE_MOUSE_WHEEL &&
        AbsoluteRect.isPointInside(irr::core::position2di(event.MouseInput.X, event.MouseInput.Y)))
    {
        // Engines report notches; a wild value is held to a sane range before truncation.
        const float wheel = std::max(-1000.0f, std::min(1000.0f, event.MouseInput.Wheel));
        // Truncation rounds towards zero, so 1.7 gives 1 notch and -0.5 gives 0.
        const s32 notches = static_cast<s32>(wheel);
        if (scrollBar)
            scrollBar->setPos(scrollBar->getPos() - 10 * notches);
        scroll(notches);
        return true;
    }
    return Parent ? Parent->OnEvent(event) : false;
}
