#pragma once

#include "core/EngineRef.h"

#include <IGUIElement.h>
#include <SColor.h>

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

// The aiming cross at the screen centre (moved up or down by the cameras). After the local
// player dealt damage its image becomes the hit confirmation for a while; after the local
// tank was hit, a second image turned towards the side of the hit shows and fades out in its
// last 255 ms. The two indicators are started by the network code and counted down in the
// post-render pass from the first pass after their start, so they run on GUI time.
//
// Holds one reference on each texture it keeps. Main thread only.
class Crosshair : public irr::gui::IGUIElement
{
public:
    static constexpr irr::s32 kHitConfirmMs = 1700;
    static constexpr irr::s32 kHitSideMs = 2500;
    // The hit-side image fades out during this many last milliseconds.
    static constexpr irr::s32 kFadeMs = 255;

    Crosshair(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);
    ~Crosshair() override;

    // Each grabs the new texture and drops the old one; none is allowed.
    void setTexture(irr::video::ITexture* texture);
    void setHitSideTexture(irr::video::ITexture* texture);
    void setHitConfirmTexture(irr::video::ITexture* texture);
    // Half the side of the drawn cross, in pixels.
    void setSize(irr::s32 pixels) { size = pixels; }
    void setColor(irr::video::SColor colour) { color = colour; }
    // Pixels of a 720-line screen below the centre (negative: above).
    void setVerticalOffset(irr::f32 pixels720) { verticalOffset = pixels720; }

    void startHitConfirm();
    // angleDeg: 0, 90, 180 or 270, the side the hit came from.
    void startHitSide(irr::f32 angleDeg);
    void resetIndicators();

    irr::video::ITexture* getTexture() const { return texture.get(); }
    irr::video::ITexture* getHitSideTexture() const { return hitSideTexture.get(); }
    irr::video::ITexture* getHitConfirmTexture() const { return hitConfirmTexture.get(); }
    irr::s32 getSize() const { return size; }
    irr::video::SColor getColor() const { return color; }
    irr::f32 getVerticalOffset() const { return verticalOffset; }
    irr::s32 getHitConfirmRemaining() const { return hitConfirmRemaining; }
    irr::s32 getHitSideRemaining() const { return hitSideRemaining; }
    irr::f32 getHitSideAngle() const { return hitSideAngle; }
    // The image the cross shows now: the hit confirmation while it runs, else the cross.
    irr::video::ITexture* currentImage() const;
    // The hit-side image's alpha now: the colour's own until its last 255 ms, then the time left.
    irr::u32 hitSideAlpha() const;

    // Where the cross is drawn on a screen of that size.
    irr::core::position2di centre(const irr::core::dimension2du& screen) const;

    void draw() override;
    // Counts the indicators down; runs also while the cross is invisible.
    void OnPostRender(irr::u32 timeMs) override;

private:
    static void countDown(irr::u32& start, irr::s32& remaining, irr::s32 full, irr::u32 timeMs);
    void drawLines(irr::video::IVideoDriver* driver, const irr::core::position2di& at) const;
    void drawHitSide(irr::video::IVideoDriver* driver, const irr::core::position2di& at) const;

    EngineRef<irr::video::ITexture> texture;
    EngineRef<irr::video::ITexture> hitSideTexture;
    EngineRef<irr::video::ITexture> hitConfirmTexture;
    irr::s32 size = 10;
    irr::video::SColor color{0xFFFFFFFF};
    irr::f32 verticalOffset = 0.f;
    irr::u32 hitConfirmStart = 0;
    irr::u32 hitSideStart = 0;
    irr::s32 hitConfirmRemaining = 0;
    irr::s32 hitSideRemaining = 0;
    irr::f32 hitSideAngle = 0.f;
};
