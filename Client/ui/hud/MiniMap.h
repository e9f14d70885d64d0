#pragma once

#include "core/EngineRef.h"

#include <CMeshBuffer.h>
#include <IGUIElement.h>
#include <SColor.h>
#include <aabbox3d.h>
#include <vector3d.h>

#include <array>
#include <optional>
#include <vector>

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

class IViewHost;
class Player;
class Tank;
class World;

// The circular radar of the HUD: the part of the map image within `radius` world units of
// the followed tank (or of the camera without one), turned so that the barrel's heading is
// up, with a blip for every tank nearby, a frame overlay and four compass letters turning
// around it. The map image is drawn onto a disc mesh in a render target every frame; the
// disc's texture coordinates change only when the followed position or heading changed.
//
// Borrows the World and the View; the textures come from the driver's texture cache
// without a reference of ours, except the render target, which is removed from the driver
// when the minimap goes. The followed player is only borrowed: it is dropped as soon as it
// is no longer in the World's player list. Main thread only.
class MiniMap : public irr::gui::IGUIElement
{
public:
    static const char* const renderTargetName;
    static constexpr irr::f32 kRadius = 300.f;
    static constexpr irr::u32 kSegments = 360;
    // Pixels from the centre at which the compass letters turn.
    static constexpr irr::s32 kIndicatorDistance = 88;

    // What one tank shows on the radar: where, how opaque, turned how.
    struct Blip
    {
        const Tank* tank;
        irr::core::position2di point;
        irr::u32 alpha;
        irr::video::SColor colour;
        bool dead;
        irr::f32 hullRotationDeg;
        irr::f32 barrelRotationDeg;
    };

    MiniMap(World* world, IViewHost* view, irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
            const irr::core::recti& rectangle);
    ~MiniMap() override;

    // The disc's image (the map's "minimap.jpg"); no reference is taken.
    void setMapTexture(irr::video::ITexture* texture);
    irr::video::ITexture* getMapTexture() const;
    void setTrackedPlayer(Player* player);
    // The followed player while the World still lists it, else none.
    Player* getTrackedPlayer() const;

    // Follows the tracked tank (or the camera) when it moved or turned.
    void updateProjection();
    // The disc's texture coordinates for that place on a terrain of those bounds, when it
    // differs from the last one. A terrain without width or depth changes nothing. The
    // heading is kept within one turn (a heading that is not finite counts as north).
    void projectFrom(const irr::core::vector3df& position, irr::f32 headingDeg,
                     const irr::core::aabbox3df& terrainBounds);
    // The blips the next draw shows, other players' first and the local tank last.
    std::vector<Blip> collectBlips() const;
    // Where the compass letter of that direction (0 north, 90 east, ...) is centred.
    irr::core::position2di indicatorCentre(irr::f32 angleDeg) const;

    const irr::scene::SMeshBuffer& getDisc() const { return *disc; }
    irr::video::ITexture* getRenderTarget() const { return renderTarget; }
    const irr::core::vector3df& getLastPosition() const { return lastPosition; }
    irr::f32 getLastHeading() const { return lastHeading; }
    // The render target no longer shows the disc as it is: the next draw renders it again.
    bool isDiscStale() const { return discStale; }

    void draw() override;

private:
    void buildDisc();
    bool followedPlace(irr::core::vector3df& position, irr::f32& headingDeg) const;
    void setDiscTextureCoordinates(irr::f32 centreU, irr::f32 centreV, irr::f32 spanU, irr::f32 spanV);
    irr::core::position2di centre() const;
    std::optional<Blip> blipFor(const Tank& tank, irr::video::SColor colour) const;
    void drawDisc();
    void drawBlip(const Blip& blip);
    void drawTankIcon(const Blip& blip);
    void drawBarrelIcon(const Blip& blip);
    void drawDeadIcon(const Blip& blip);
    void drawIcon(irr::video::ITexture* texture, std::array<irr::core::vector2d<irr::f64>, 4> corners,
                  irr::core::position2di point, irr::f32 rotationDeg, irr::video::SColor colour);
    void drawIndicator(irr::f32 angleDeg, irr::u32 index);

    World* world;
    IViewHost* view;
    EngineRef<irr::video::IVideoDriver> driver;
    irr::video::ITexture* renderTarget = nullptr;
    bool discStale = true;
    irr::video::ITexture* overlayTexture = nullptr;
    irr::video::ITexture* tankTexture = nullptr;
    irr::video::ITexture* barrelTexture = nullptr;
    irr::video::ITexture* deadTexture = nullptr;
    irr::f32 radius = kRadius;
    irr::u32 segments = kSegments;
    irr::core::vector3df lastPosition;
    irr::f32 lastHeading = 0.f;
    Player* trackedPlayer = nullptr;
    irr::s32 trackedId = 0;
    EngineRef<irr::scene::SMeshBuffer> disc;
    std::array<irr::video::ITexture*, 4> indicatorTextures{};
};
