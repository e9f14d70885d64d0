/*
 * Draws a tank icon seen from above: the platform image fills the element's rectangle and the
 * barrel image is drawn over it, scaled by the same factors and rotated by barrelRotation about a
 * pivot. fitToTexture must run after setPlatformTexture and setFitRect to give the element the
 * platform image's proportions; draw reads only the current textures and rectangle.
 */
#include "ui/hud/TankDirection.h"

#include "ui/hud/DrawRotatedImage.h"

#include <IGUIEnvironment.h>
#include <ITexture.h>
#include <IVideoDriver.h>

using irr::f32;
using irr::s32;

// Starts with an empty rectangle, so the element has no size until fitToTexture or
// setRelativePosition sets one.
TankDirection::TankDirection(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(0, 0, 0, 0))
{
}

TankDirection::~TankDirection() = default;

void TankDirection::setPlatformTexture(irr::video::ITexture* texture)
{
    platformTexture = shareRef(texture);
}
void TankDirection::setBarrelTexture(irr::video::ITexture* texture)
{
    barrelTexture = shareRef(texture);
}

void TankDirection::fitToTexture()
{
    if (!platformTexture)
        return;
    const irr::core::dimension2du image = platformTexture->getOriginalSize();
    if (image.Width == 0 || image.Height == 0)
        return;
    const f32 pw = static_cast<f32>(image.Width);
    const f32 ph = static_cast<f32>(image.Height);
    const f32 fw = static_cast<f32>(fitRect.getWidth());
    const f32 fh = static_cast<f32>(fitRect.getHeight());
    s32 width = fitRect.getWidth();
    s32 height = fitRect.getHeight();
    // The longer image side is matched to the fit box. Example: a 64x32 image in a 50x50 box keeps
    // width 50 and gets height 32*(50/64) = 25; a 32x64 image gets width 25 and height 50.
    if (image.Width >= image.Height)
        height = static_cast<s32>(ph * (fw / pw));
    else
        width = static_cast<s32>(pw * (fh / ph));
    const irr::core::position2di corner = RelativeRect.UpperLeftCorner;
    setRelativePosition(irr::core::recti(corner, irr::core::dimension2di(width, height)));
}

void TankDirection::draw()
{
    if (!IsVisible || !Environment || !platformTexture)
        return;
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    const irr::core::dimension2du platform = platformTexture->getOriginalSize();
    if (!driver || platform.Width == 0 || platform.Height == 0)
        return;
    const irr::video::SColor white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    driver->draw2DImage(platformTexture.get(), RelativeRect,
                        irr::core::recti(0, 0, static_cast<s32>(platform.Width), static_cast<s32>(platform.Height)),
                        nullptr, white, true);
    if (!barrelTexture)
        return;
    const irr::core::dimension2du barrel = barrelTexture->getOriginalSize();
    // Scale from platform pixels to screen pixels, applied to the barrel too, so both images keep
    // their relative size.
    const f32 sx = static_cast<f32>(RelativeRect.getWidth()) / static_cast<f32>(platform.Width);
    const f32 sy = static_cast<f32>(RelativeRect.getHeight()) / static_cast<f32>(platform.Height);
    const irr::core::position2di corner = RelativeRect.UpperLeftCorner;
    // The pivot is the centre of the scaled barrel image placed at the element's corner. Example:
    // scale 0.78125 and a 16x40 barrel put it 6 and 15 pixels in from the corner.
    const irr::core::position2di pivot(corner.X + static_cast<s32>(static_cast<f32>(barrel.Width) * sx * 0.5f),
                                       corner.Y + static_cast<s32>(static_cast<f32>(barrel.Height) * sy * 0.5f));
    drawRotatedImage(driver, barrelTexture.get(), irr::video::SColor(0xFFFFFFFF),
                     irr::core::recti(0, 0, static_cast<s32>(barrel.Width), static_cast<s32>(barrel.Height)), corner,
                     pivot, static_cast<f32>(barrelRotation), irr::core::vector2df(sx, sy));
}
