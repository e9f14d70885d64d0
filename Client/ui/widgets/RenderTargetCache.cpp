/*
 * Keeps a widget's picture in a render-target texture on the video driver. render() makes or
 * resizes the texture, points the driver at it, runs the caller's draw callback and points the
 * driver back at the screen. show() then copies the texture to the screen. A failed texture
 * creation sets refused for good, and isUsed() turns false.
 */
#include "ui/widgets/RenderTargetCache.h"

#include <ITexture.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

RenderTargetCache::~RenderTargetCache()
{
    drop();
}

void RenderTargetCache::drop()
{
    // The texture is removed from the driver instead of being released directly, because the
    // driver made it.
    if (texture && driver)
        driver->removeTexture(texture);
    texture = nullptr;
}

bool RenderTargetCache::isUsed() const
{
    return driver && !refused && driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET);
}

bool RenderTargetCache::render(const irr::core::dimension2di& contentSize, s32 border,
                               const std::function<void(const irr::core::recti& box)>& draw)
{
    // Example: content of 100 x 40 with a border of 1 gives a 102 x 42 texture. The content box is
    // then (1,1) to (101,41).
    const s32 width = contentSize.Width + 2 * border;
    const s32 height = contentSize.Height + 2 * border;
    if (width <= 0 || height <= 0)
    {
        // Nothing to show; a texture of no size is never asked for.
        drop();
        return true;
    }
    const irr::core::dimension2du size(static_cast<u32>(width), static_cast<u32>(height));
    // The texture is replaced only when its size changes. A same-size render reuses it and only
    // clears it.
    if (!texture || texture->getSize() != size)
    {
        drop();
        texture = driver->addRenderTargetTexture(size, "RTT", irr::video::ECF_A8R8G8B8);
        if (!texture)
        {
            refused = true;
            return false;
        }
    }
    driver->setRenderTarget(texture, true, true, irr::video::SColor(0x00000000));
    draw(irr::core::recti(irr::core::position2di(border, border), contentSize));
    // Rendering to no target sends drawing back to the screen, so calls made after render() draw
    // on screen again.
    driver->setRenderTarget(nullptr, false, false, irr::video::SColor(0x00000000));
    return true;
}

void RenderTargetCache::show(const irr::core::position2di& contentTopLeft, s32 border) const
{
    const irr::core::dimension2du size = texture->getSize();
    // The copy is moved up and left by the border, so the content lines up with contentTopLeft and
    // the border lies outside it.
    driver->draw2DImage(texture, contentTopLeft - irr::core::position2di(border, border),
                        irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)), nullptr,
                        irr::video::SColor(0xFFFFFFFF), true);
}
