/*
 * Draws the aiming cross and its two hit indicators, with the indicator timers advanced in the
 * post-render pass. The start calls only arm a timer (start time 0, full time left). countDown
 * then fixes the start at the next pass and recomputes the time left from the GUI clock. draw
 * picks the image through currentImage and places it at centre. It adds the turned hit-side image
 * while that timer is above zero. With no cross texture, it draws bars instead.
 */
#include "ui/hud/Crosshair.h"

#include "ui/hud/DrawRotatedImage.h"

#include <IGUIEnvironment.h>
#include <ITexture.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

// The bounds are empty because draw places the cross from the screen size.
Crosshair::Crosshair(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(0, 0, 0, 0))
{
}

Crosshair::~Crosshair() = default;

void Crosshair::setTexture(irr::video::ITexture* newTexture)
{
    texture = shareRef(newTexture);
}
void Crosshair::setHitSideTexture(irr::video::ITexture* newTexture)
{
    hitSideTexture = shareRef(newTexture);
}
void Crosshair::setHitConfirmTexture(irr::video::ITexture* newTexture)
{
    hitConfirmTexture = shareRef(newTexture);
}

void Crosshair::startHitConfirm()
{
    // Starting again while it runs restarts it at the full 1700 ms.
    hitConfirmRemaining = kHitConfirmMs;
    hitConfirmStart = 0;
}

void Crosshair::startHitSide(irr::f32 angleDeg)
{
    hitSideAngle = angleDeg;
    hitSideRemaining = kHitSideMs;
    hitSideStart = 0;
}

void Crosshair::resetIndicators()
{
    hitConfirmStart = 0;
    hitSideStart = 0;
    hitConfirmRemaining = 0;
    hitSideRemaining = 0;
}

irr::video::ITexture* Crosshair::currentImage() const
{
    // Without a hit-confirm texture the plain cross stays, even while the timer runs.
    if (hitConfirmRemaining > 0 && hitConfirmTexture)
        return hitConfirmTexture.get();
    return texture.get();
}

u32 Crosshair::hitSideAlpha() const
{
    if (hitSideRemaining <= 0)
        return 0;
    // Example: 100 ms left gives alpha 100; 1000 ms left uses the colour's own alpha.
    return hitSideRemaining <= kFadeMs ? static_cast<u32>(hitSideRemaining) : color.getAlpha();
}

irr::core::position2di Crosshair::centre(const irr::core::dimension2du& screen) const
{
    const irr::f32 width = static_cast<irr::f32>(screen.Width);
    const irr::f32 height = static_cast<irr::f32>(screen.Height);
    // Example: on 1920x1080 with offset 20, x is 960 and y is 1080 / 720 * 20 + 540 = 570.
    return irr::core::position2di(static_cast<s32>(width * 0.5f),
                                  static_cast<s32>(height / 720.f * verticalOffset + height * 0.5f));
}

// The indicator starts counting at the first pass after it was started (start time 0 and
// the full time left); from then on the time left follows the GUI clock.
void Crosshair::countDown(u32& start, s32& remaining, s32 full, u32 timeMs)
{
    // Example: full 2500, with the first pass at 5000 ms setting the start; at 5400 ms the time
    // left is 2100. It may end below zero, which the > 0 checks treat as finished.
    if (start == 0 && remaining == full)
        start = timeMs;
    else if (remaining > 0)
        remaining = full - static_cast<s32>(timeMs - start);
}

void Crosshair::OnPostRender(u32 timeMs)
{
    // This runs after every render pass whatever IsVisible is, so the timers keep running while
    // the cross is hidden.
    countDown(hitConfirmStart, hitConfirmRemaining, kHitConfirmMs, timeMs);
    countDown(hitSideStart, hitSideRemaining, kHitSideMs, timeMs);
}

void Crosshair::draw()
{
    if (!IsVisible || !Environment)
        return;
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    if (!driver)
        return;
    const irr::core::position2di at = centre(driver->getScreenSize());
    // With no cross texture the hit-side indicator is not drawn either.
    if (!texture)
    {
        drawLines(driver, at);
        return;
    }
    irr::video::ITexture* image = currentImage();
    const irr::core::dimension2du imageSize = image->getOriginalSize();
    const irr::video::SColor corners[4] = {color, color, color, color};
    // The whole image is stretched to a square 2 x size pixels wide (20 by default), tinted by the
    // colour and drawn with its alpha channel.
    driver->draw2DImage(image, irr::core::recti(at.X - size, at.Y - size, at.X + size, at.Y + size),
                        irr::core::recti(0, 0, static_cast<s32>(imageSize.Width), static_cast<s32>(imageSize.Height)),
                        nullptr, corners, true);
    if (hitSideRemaining > 0)
        drawHitSide(driver, at);
}

// Without its image the cross is drawn as four short bars and a dot, and no indicator.
void Crosshair::drawLines(irr::video::IVideoDriver* driver, const irr::core::position2di& at) const
{
    const s32 x = at.X;
    const s32 y = at.Y;
    // The bars are 2 pixels thick and run from 4 pixels off the centre out to size, leaving a gap
    // around the 2x2 dot.
    driver->draw2DRectangle(color, irr::core::recti(x - 1, y - size, x + 1, y - 4));
    driver->draw2DRectangle(color, irr::core::recti(x + 4, y - 1, x + size, y + 1));
    driver->draw2DRectangle(color, irr::core::recti(x - 1, y + 4, x + 1, y + size));
    driver->draw2DRectangle(color, irr::core::recti(x - size, y - 1, x - 4, y + 1));
    driver->draw2DRectangle(color, irr::core::recti(x - 1, y - 1, x + 1, y + 1));
}

// The image keeps its own pixel size, its corner 1.5 sizes up and left of the centre.
void Crosshair::drawHitSide(irr::video::IVideoDriver* driver, const irr::core::position2di& at) const
{
    if (!hitSideTexture)
        return;
    irr::video::SColor faded = color;
    faded.setAlpha(hitSideAlpha());
    const irr::core::dimension2du imageSize = hitSideTexture->getOriginalSize();
    // Example: size 10 gives corner 15, so a 30x30 image is centred on the cross and turns in
    // place.
    const s32 corner = static_cast<s32>(static_cast<irr::f32>(size) * 1.5f);
    drawRotatedImage(driver, hitSideTexture.get(), faded,
                     irr::core::recti(0, 0, static_cast<s32>(imageSize.Width), static_cast<s32>(imageSize.Height)),
                     irr::core::position2di(at.X - corner, at.Y - corner), at, hitSideAngle,
                     irr::core::vector2df(1.f, 1.f));
}
