#include "ui/hud/MiniMap.h"

#include "ui/IViewHost.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/World.h"

#include <CMeshBuffer.h>
#include <ICameraSceneNode.h>
#include <IGUIEnvironment.h>
#include <ITexture.h>
#include <IVideoDriver.h>
#include <SMaterial.h>

#include <algorithm>
#include <cmath>

using irr::f32;
using irr::f64;
using irr::s32;
using irr::u32;

const char* const MiniMap::renderTargetName = "Render Target Texture MiniMap";

namespace
{
constexpr f32 kPi = 3.14159265f;
constexpr f64 kPi64 = 3.14159265358979323846;
constexpr s32 kDiscMargin = 27;

// The disc's render target: the next power of two at or above the size the disc is shown
// at, so that it is never drawn smaller than it shows. A 1024-pixel square, filled every
// frame for a disc of 146 pixels, took a software renderer 18-22 ms a frame.
u32 discTargetSide(const irr::core::recti& element)
{
    const s32 shown = std::max(element.getWidth(), element.getHeight()) - 2 * kDiscMargin;
    u32 side = 64;
    while (side < 1024 && static_cast<s32>(side) < shown)
        side *= 2;
    return side;
}

// The transforms of the frame, saved and set to the identity for drawing in clip space.
class IdentityTransforms
{
public:
    explicit IdentityTransforms(irr::video::IVideoDriver* driver)
        : driver(driver), projection(driver->getTransform(irr::video::ETS_PROJECTION)),
          view(driver->getTransform(irr::video::ETS_VIEW)), world(driver->getTransform(irr::video::ETS_WORLD))
    {
        const irr::core::matrix4 identity;
        driver->setTransform(irr::video::ETS_PROJECTION, identity);
        driver->setTransform(irr::video::ETS_VIEW, identity);
        driver->setTransform(irr::video::ETS_WORLD, identity);
    }
    ~IdentityTransforms()
    {
        driver->setTransform(irr::video::ETS_PROJECTION, projection);
        driver->setTransform(irr::video::ETS_VIEW, view);
        driver->setTransform(irr::video::ETS_WORLD, world);
    }
    IdentityTransforms(const IdentityTransforms&) = delete;
    IdentityTransforms& operator=(const IdentityTransforms&) = delete;

private:
    irr::video::IVideoDriver* driver;
    irr::core::matrix4 projection;
    irr::core::matrix4 view;
    irr::core::matrix4 world;
};

irr::core::recti wholeImage(irr::video::ITexture* texture)
{
    const irr::core::dimension2du size = texture->getOriginalSize();
    return irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height));
}

// A heading within [0, 360] degrees. Every turn the minimap draws is converted to whole
// degrees or pixels, and a heading that is no number (a tank whose rotation is not one) or
// is huge (a camera turned without bound) would not fit an s32: undefined behaviour. No
// heading at all counts as north.
f32 boundedDegrees(f32 degrees)
{
    if (!std::isfinite(degrees))
        return 0.f;
    const f32 turn = std::fmod(degrees, 360.f);
    return turn < 0.f ? turn + 360.f : turn;
}

f32 yawOf(const irr::core::vector3df& direction)
{
    return boundedDegrees(direction.getHorizontalAngle().Y);
}
} // namespace

MiniMap::MiniMap(World* worldIn, IViewHost* viewIn, irr::gui::IGUIEnvironment* environment,
                 irr::gui::IGUIElement* parent, const irr::core::recti& rectangle)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, rectangle), world(worldIn), view(viewIn),
      driver(shareRef(environment->getVideoDriver()))
{
    if (driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET))
    {
        const u32 side = discTargetSide(rectangle);
        renderTarget = driver->addRenderTargetTexture(irr::core::dimension2du(side, side), renderTargetName,
                                                      irr::video::ECF_UNKNOWN);
    }
    overlayTexture = driver->getTexture("media/textures/hud/minimap/overlay.png");
    tankTexture = driver->getTexture("media/textures/hud/minimap/tank.png");
    barrelTexture = driver->getTexture("media/textures/hud/minimap/barrel.png");
    deadTexture = driver->getTexture("media/textures/hud/minimap/dead.png");
    const char* const letters[4] = {"north", "east", "south", "west"};
    for (u32 i = 0; i < 4; ++i)
        indicatorTextures[i] =
            driver->getTexture((irr::core::stringc("media/textures/hud/minimap/indicator_") + letters[i] + ".png"));
    buildDisc();
}

MiniMap::~MiniMap()
{
    if (renderTarget)
        driver->removeTexture(renderTarget);
}

// Vertex 0 is the centre, the others go round the unit circle clockwise from the top; the
// last triangle closes on vertex 1.
void MiniMap::buildDisc()
{
    disc = adoptRef(new irr::scene::SMeshBuffer());
    irr::video::S3DVertex centreVertex(0.f, 0.f, 0.f, 0.f, 0.f, -1.f, irr::video::SColor(0xFFFFFFFF), 0.5f, 0.5f);
    disc->Vertices.push_back(centreVertex);
    for (u32 k = 1; k <= segments; ++k)
    {
        const f32 angle = static_cast<f32>(k) * 2.f * kPi / static_cast<f32>(segments);
        irr::video::S3DVertex ring = centreVertex;
        ring.Pos.set(std::sin(angle), std::cos(angle), 0.f);
        disc->Vertices.push_back(ring);
    }
    for (u32 k = 0; k < segments; ++k)
    {
        disc->Indices.push_back(0);
        disc->Indices.push_back(static_cast<irr::u16>(k + 1));
        disc->Indices.push_back(static_cast<irr::u16>(k + 2));
    }
    disc->Indices[disc->Indices.size() - 1] = 1;
    irr::video::SMaterial& material = disc->Material;
    material.MaterialType = irr::video::EMT_TRANSPARENT_VERTEX_ALPHA;
    material.TextureLayer[0].TextureWrapU = irr::video::ETC_CLAMP_TO_EDGE;
    material.TextureLayer[0].TextureWrapV = irr::video::ETC_CLAMP_TO_EDGE;
    material.Lighting = false;
    // The disc is flat and the only thing drawn into its target: a depth test decides
    // nothing there. The map image is magnified onto the disc, so its smaller mip levels
    // are never sampled; leaving them out spares the level choice at every pixel of the
    // million drawn each frame.
    material.ZBuffer = irr::video::ECFN_NEVER;
    material.ZWriteEnable = false;
    material.UseMipMaps = false;
    disc->recalculateBoundingBox();
}

void MiniMap::setMapTexture(irr::video::ITexture* texture)
{
    disc->Material.setTexture(0, texture);
    discStale = true;
}

irr::video::ITexture* MiniMap::getMapTexture() const
{
    return disc->Material.getTexture(0);
}

void MiniMap::setTrackedPlayer(Player* player)
{
    trackedPlayer = player;
    trackedId = player ? player->getId() : 0;
}

// Only a player the World still lists is dereferenced: one that left may be deleted.
Player* MiniMap::getTrackedPlayer() const
{
    if (!trackedPlayer || !world)
        return nullptr;
    for (Player* listed : world->getPlayers())
        if (listed == trackedPlayer && listed->getId() == trackedId)
            return listed;
    return nullptr;
}

bool MiniMap::followedPlace(irr::core::vector3df& position, f32& headingDeg) const
{
    const Player* player = getTrackedPlayer();
    const Tank* tank = player ? player->getTank() : nullptr;
    if (tank && tank->getPlatform()->getNode())
    {
        position = tank->getPlatform()->getNode()->getAbsolutePosition();
        headingDeg = yawOf(tank->getBarrelDirection());
        return true;
    }
    irr::scene::ICameraSceneNode* camera = view ? view->getCamera() : nullptr;
    if (!camera)
        return false;
    position = camera->getAbsolutePosition();
    headingDeg = boundedDegrees(camera->getRotation().Y);
    return true;
}

void MiniMap::updateProjection()
{
    if (!getTrackedPlayer())
        trackedPlayer = nullptr;
    irr::core::vector3df position;
    f32 heading = 0.f;
    if (!world || !followedPlace(position, heading))
        return;
    projectFrom(position, heading, world->getMapScene().getTerrainBounds());
}

void MiniMap::projectFrom(const irr::core::vector3df& position, f32 headingDeg, const irr::core::aabbox3df& bounds)
{
    const f32 heading = boundedDegrees(headingDeg);
    // Exact comparisons: any movement at all moves the map.
    if (position.X == lastPosition.X && position.Y == lastPosition.Y && position.Z == lastPosition.Z &&
        heading == lastHeading)
        return;
    const f32 width = bounds.MaxEdge.X - bounds.MinEdge.X;
    const f32 depth = bounds.MaxEdge.Z - bounds.MinEdge.Z;
    if (width == 0.f || depth == 0.f)
        return; // a terrain without extent: the disc keeps its last coordinates
    lastPosition = position;
    lastHeading = heading;
    const f32 centreU = (position.X - bounds.MinEdge.X) / width;
    const f32 centreV = 1.f - (position.Z - bounds.MinEdge.Z) / depth;
    setDiscTextureCoordinates(centreU, centreV, radius / width, radius / depth);
}

// The ring samples lag the ring vertices by one segment (k - 1 rather than k).
void MiniMap::setDiscTextureCoordinates(f32 centreU, f32 centreV, f32 spanU, f32 spanV)
{
    disc->Vertices[0].TCoords.set(centreU, centreV);
    const f32 headingRad = lastHeading * kPi / 180.f;
    for (u32 k = 1; k <= segments; ++k)
    {
        const f32 angle = static_cast<f32>(k - 1) * 2.f * kPi / static_cast<f32>(segments) + headingRad;
        disc->Vertices[k].TCoords.set(centreU + std::sin(angle) * spanU, centreV - std::cos(angle) * spanV);
    }
    disc->setDirty();
    discStale = true;
}

irr::core::position2di MiniMap::centre() const
{
    return irr::core::position2di((AbsoluteRect.UpperLeftCorner.X + AbsoluteRect.LowerRightCorner.X) >> 1,
                                  (AbsoluteRect.UpperLeftCorner.Y + AbsoluteRect.LowerRightCorner.Y) >> 1);
}

std::optional<MiniMap::Blip> MiniMap::blipFor(const Tank& tank, irr::video::SColor colour) const
{
    const irr::scene::ISceneNode* node = tank.getPlatform()->getNode();
    if (!node)
        return std::nullopt;
    const irr::core::vector3df d = node->getAbsolutePosition() - lastPosition;
    const f32 dist = d.getLength();
    if (!(dist <= radius - 25.f)) // no distance at all (a place that is no number) shows nothing either
        return std::nullopt;
    const bool dead = tank.getArmor()->getHitPoints() < 1;
    if (!dead && !node->isVisible())
        return std::nullopt;
    const irr::core::position2di mid = centre();
    s32 x = mid.X + static_cast<s32>(80.f * d.X / radius);
    s32 y = mid.Y - static_cast<s32>(80.f * d.Z / radius);
    if (dist != 0.f)
    {
        const f64 turn = static_cast<s32>(std::floor(360.0 - lastHeading + 0.5)) * kPi64 / 180.0;
        const f64 dx = x - mid.X;
        const f64 dy = y - mid.Y;
        x = static_cast<s32>(dx * std::cos(turn) - dy * std::sin(turn)) + mid.X;
        y = static_cast<s32>(dx * std::sin(turn) + dy * std::cos(turn)) + mid.Y;
    }
    const u32 alpha =
        dist > radius - 50.f ? static_cast<u32>(255 - static_cast<s32>((dist - (radius - 50.f)) / 50.f * 255.f)) : 255u;
    return Blip{&tank,
                irr::core::position2di(x, y),
                alpha,
                colour,
                dead,
                360.f - (lastHeading - yawOf(tank.getPlatformDirection())),
                360.f - (lastHeading - yawOf(tank.getBarrelDirection()))};
}

// Other players' tanks with a radar jammer never show; the local tank always does, last.
std::vector<MiniMap::Blip> MiniMap::collectBlips() const
{
    std::vector<Blip> blips;
    if (!world)
        return blips;
    const Player* local = world->getLocalPlayer();
    auto colourOf = [](const Player& player) {
        return player.getTeam() ? player.getTeam()->getColor() : irr::video::SColor(0xFFFFFFFF);
    };
    for (const Player* player : world->getPlayers())
    {
        const Tank* tank = player->getTank();
        if (player == local || !tank)
            continue;
        if (tank->getKit() && tank->getKit()->getType() == Kit::RADAR_JAMMER)
            continue;
        if (std::optional<Blip> blip = blipFor(*tank, colourOf(*player)))
            blips.push_back(*blip);
    }
    if (local && local->getTank())
        if (std::optional<Blip> blip = blipFor(*local->getTank(), colourOf(*local)))
            blips.push_back(*blip);
    return blips;
}

irr::core::position2di MiniMap::indicatorCentre(f32 angleDeg) const
{
    const f32 angle = (lastHeading - angleDeg) * kPi / 180.f;
    const irr::core::position2di mid = centre();
    return irr::core::position2di(mid.X - static_cast<s32>(kIndicatorDistance * std::sin(angle)),
                                  mid.Y - static_cast<s32>(kIndicatorDistance * std::cos(angle)));
}

void MiniMap::draw()
{
    if (!IsVisible || !driver)
        return;
    updateProjection();
    drawDisc();
    {
        IdentityTransforms clipSpace(driver.get());
        for (const Blip& blip : collectBlips())
            drawBlip(blip);
    }
    const irr::core::recti& box = AbsoluteRect;
    if (overlayTexture)
        driver->draw2DImage(overlayTexture,
                            irr::core::recti(box.UpperLeftCorner.X + 25, box.UpperLeftCorner.Y + 25,
                                             box.LowerRightCorner.X - 26, box.LowerRightCorner.Y - 26),
                            wholeImage(overlayTexture), nullptr, nullptr, true);
    for (u32 i = 0; i < 4; ++i)
        drawIndicator(static_cast<f32>(i) * 90.f, i);
}

// The unit disc fills the render target, which is then shown inside the frame. Without a
// render target or a map image there is no disc. Only the colour is cleared: the disc draws
// without a depth test, so the target's depth is never read. The target keeps the disc
// until the map under it moves: a switch of targets in the middle of a frame is dear on a
// software renderer, which must finish the scene drawn so far first.
void MiniMap::drawDisc()
{
    if (!renderTarget || !getMapTexture())
        return;
    if (discStale)
    {
        driver->setRenderTarget(renderTarget, true, false, irr::video::SColor(0x00000000));
        {
            IdentityTransforms clipSpace(driver.get());
            driver->setMaterial(disc->Material);
            driver->drawMeshBuffer(disc.get());
        }
        driver->setRenderTarget(nullptr, false, false, irr::video::SColor(0x00000000));
        discStale = false;
    }
    const irr::core::recti& box = AbsoluteRect;
    driver->draw2DImage(renderTarget,
                        irr::core::recti(box.UpperLeftCorner.X + kDiscMargin, box.UpperLeftCorner.Y + kDiscMargin,
                                         box.LowerRightCorner.X - kDiscMargin, box.LowerRightCorner.Y - kDiscMargin),
                        wholeImage(renderTarget), nullptr, nullptr, true);
}

void MiniMap::drawBlip(const Blip& blip)
{
    if (blip.dead)
    {
        drawDeadIcon(blip);
        return;
    }
    drawTankIcon(blip);
    drawBarrelIcon(blip);
}

void MiniMap::drawTankIcon(const Blip& blip)
{
    if (!tankTexture)
        return;
    const irr::core::dimension2du size = tankTexture->getOriginalSize();
    const f64 left = blip.point.X - static_cast<s32>(size.Width >> 1);
    const f64 top = blip.point.Y - static_cast<s32>(size.Height >> 1);
    const f64 right = left + size.Width;
    const f64 bottom = top + size.Height;
    irr::video::SColor colour = blip.colour;
    colour.setAlpha(blip.alpha);
    drawIcon(tankTexture, {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}}, blip.point,
             blip.hullRotationDeg, colour);
}

// The barrel stands on the blip's point.
void MiniMap::drawBarrelIcon(const Blip& blip)
{
    if (!barrelTexture)
        return;
    const irr::core::dimension2du size = barrelTexture->getOriginalSize();
    const f64 left = blip.point.X - static_cast<s32>(size.Width >> 1);
    const f64 right = left + size.Width;
    const f64 top = blip.point.Y - static_cast<s32>(size.Height) + 1;
    const f64 bottom = blip.point.Y + 1;
    drawIcon(barrelTexture, {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}}, blip.point,
             blip.barrelRotationDeg, irr::video::SColor(blip.alpha << 24));
}

void MiniMap::drawDeadIcon(const Blip& blip)
{
    if (!deadTexture)
        return;
    const irr::core::dimension2du size = deadTexture->getOriginalSize();
    const s32 halfWidth = static_cast<s32>(size.Width >> 1);
    const s32 halfHeight = static_cast<s32>(size.Height >> 1);
    const irr::video::SColor tint((blip.alpha << 24) | 0xFFFFFF);
    const irr::video::SColor corners[4] = {tint, tint, tint, tint};
    driver->draw2DImage(deadTexture,
                        irr::core::recti(blip.point.X - halfWidth, blip.point.Y - halfHeight, blip.point.X + halfWidth,
                                         blip.point.Y + halfHeight),
                        wholeImage(deadTexture), nullptr, corners, true);
}

// Corners in screen pixels (top-left, top-right, bottom-left, bottom-right), turned about
// the point by whole degrees: a positive rotation turns clockwise on the screen.
void MiniMap::drawIcon(irr::video::ITexture* texture, std::array<irr::core::vector2d<f64>, 4> corners,
                       irr::core::position2di point, f32 rotationDeg, irr::video::SColor colour)
{
    const s32 degrees = static_cast<s32>(std::floor(rotationDeg + 0.5f));
    if (degrees != 0)
    {
        const f64 turn = degrees * kPi64 / 180.0;
        for (irr::core::vector2d<f64>& corner : corners)
        {
            const f64 dx = corner.X - point.X;
            const f64 dy = corner.Y - point.Y;
            corner.set(point.X + dx * std::cos(turn) - dy * std::sin(turn),
                       point.Y + dy * std::cos(turn) + dx * std::sin(turn));
        }
    }
    const irr::core::dimension2du screen = driver->getScreenSize();
    const f64 width = screen.Width ? screen.Width : 1;
    const f64 height = screen.Height ? screen.Height : 1;
    const f32 u[4] = {0.f, 1.f, 0.f, 1.f};
    const f32 v[4] = {0.f, 0.f, 1.f, 1.f};
    irr::video::S3DVertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].Pos.set(static_cast<f32>((corners[i].X / width - 0.5) * 2.0),
                            static_cast<f32>((corners[i].Y / height - 0.5) * -2.0), 1.f);
        vertices[i].Color = colour;
        vertices[i].TCoords.set(u[i], v[i]);
    }
    irr::video::SMaterial material;
    material.MaterialType = irr::video::EMT_ONETEXTURE_BLEND;
    material.MaterialTypeParam = irr::video::pack_textureBlendFunc(
        irr::video::EBF_SRC_ALPHA, irr::video::EBF_ONE_MINUS_SRC_ALPHA, irr::video::EMFN_MODULATE_1X,
        irr::video::EAS_TEXTURE | irr::video::EAS_VERTEX_COLOR);
    material.setTexture(0, texture);
    material.ZBuffer = irr::video::ECFN_NEVER;
    material.Lighting = false;
    material.ZWriteEnable = false;
    driver->setMaterial(material);
    const irr::u16 indices[6] = {0, 1, 2, 3, 2, 1};
    driver->drawIndexedTriangleList(vertices, 4, indices, 2);
}

void MiniMap::drawIndicator(f32 angleDeg, u32 index)
{
    irr::video::ITexture* texture = indicatorTextures[index];
    if (!texture)
        return;
    const irr::core::position2di at = indicatorCentre(angleDeg);
    driver->draw2DImage(texture, irr::core::recti(at.X - 8, at.Y - 8, at.X + 8, at.Y + 8),
                        irr::core::recti(0, 0, 16, 16), nullptr, nullptr, true);
}
