#pragma once

#include <dimension2d.h>
#include <position2d.h>
#include <rect.h>

#include <functional>

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

// An element's picture kept in a render-target texture of its own: drawn into it only when
// the element changed, and shown from it every frame. The texture holds the content with
// its border around it, so the content's box starts at (border, border). Without
// render-target support, or once the driver refused a target, the element draws directly.
//
// Borrows the driver (its owner holds it longer); the texture belongs to the driver and is
// removed from it when replaced, when there is nothing to show and when the cache goes.
// Main thread only.
class RenderTargetCache
{
public:
    explicit RenderTargetCache(irr::video::IVideoDriver* driver) : driver(driver) {}
    ~RenderTargetCache();
    RenderTargetCache(const RenderTargetCache&) = delete;
    RenderTargetCache& operator=(const RenderTargetCache&) = delete;

    // False without a driver, without its support for render targets, or once it refused one.
    bool isUsed() const;
    // Draws the content of the size with its border into the texture (a new one when the
    // size changed), cleared to transparent first; draw is given the content's box. Nothing
    // to show (no size) removes the texture. False when the driver refused a target: the
    // element draws directly from then on.
    bool render(const irr::core::dimension2di& contentSize, irr::s32 border,
                const std::function<void(const irr::core::recti& box)>& draw);
    // Shows the texture, its content's top-left corner at the position.
    void show(const irr::core::position2di& contentTopLeft, irr::s32 border) const;
    // The texture, or none (before the first render, when it failed, or with nothing to show).
    irr::video::ITexture* getTexture() const { return texture; }

private:
    void drop();

    irr::video::IVideoDriver* driver;
    irr::video::ITexture* texture = nullptr;
    bool refused = false;
};
