/*
 * Turns match events into visible effects: particle presets, short fading lights, scorch decals
 * with smoke, and the red damage flash. useDevice() only stores the device's scene manager,
 * driver, timer, fader and buffer pool, and createManagers() then builds the DecalManager and
 * ParticleManager and a TankEffects that refers to both. releaseManagers() destroys them in the
 * reverse order. Event methods return early while no scene manager or particle manager exists. The
 * primary muzzle flash shares flashedBarrels and flashFrameMs across calls to draw at most one
 * flash per barrel per engine time.
 */
#include "view/MatchEffects.h"

#include "core/EngineRef.h"
#include "core/GameRandom.h"
#include "core/Logger.h"
#include "scene/BulletSpraySceneNode.h"
#include "scene/SceneWalk.h"
#include "view/CameraDirector.h"
#include "view/DecalManager.h"
#include "view/DecalSceneNode.h"
#include "view/FadeLightAnimator.h"
#include "view/TankEffects.h"
#include "view/VideoDetail.h"
#include "view/Weather.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ParticleManager.h"
#include "world/Barrel.h"
#include "world/PartNodes.h"
#include "world/Projectile.h"
#include "world/Tank.h"
#include "world/Turret.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <IAnimatedMeshSceneNode.h>
#include <IBoneSceneNode.h>
#include <ICameraSceneNode.h>
#include <IGUIInOutFader.h>
#include <ILightSceneNode.h>
#include <IMeshSceneNode.h>
#include <IMetaTriangleSelector.h>
#include <ISceneCollisionManager.h>
#include <ISceneManager.h>
#include <IrrlichtDevice.h>
#include <irrArray.h>
#include <quaternion.h>

#include <string>

namespace
{
// Colours of the primary shot's and the explosion's lights, and how long their FadeLightAnimator
// takes to fade each one.
const irr::video::SColorf kPrimaryShotLight(0.65f, 0.42f, 0.32f, 1.0f);
const irr::video::SColorf kExplosionLight(0.7f, 0.45f, 0.3f, 1.0f);
constexpr irr::u32 kPrimaryShotFadeMs = 800;
constexpr irr::u32 kExplosionFadeMs = 700;
// A scorch's lifetime and distance go to DecalManager::addDecal, and its fade time is set on the
// decal afterwards; smoke rises from a scorch only when it is closer to the camera than
// kSmokeDistance.
constexpr irr::f32 kScorchLifetimeSec = 60.f;
constexpr irr::f32 kScorchDistance = 350.f;
constexpr irr::f32 kScorchFadeSec = 20.f;
constexpr irr::f32 kSmokeDistance = 350.f;
// The flash starts as a faint red and fades out to clear red.
constexpr irr::u32 kDamageFlashFrom = 0x64FF0000;
constexpr irr::u32 kDamageFlashTo = 0x00FF0000;
constexpr irr::u32 kDamageFlashMs = 750;

// Minus the Euler angles (degrees) of the turn from "up" to the normal; a zero normal turns
// nothing.
irr::core::vector3df rotationFromUp(const irr::core::vector3df& normal)
{
    // explosionSurfaceNormal() returns a zero vector when nothing is hit, so the explosion keeps
    // its default orientation.
    if (normal.equals(irr::core::vector3df(0.f, 0.f, 0.f)))
        return irr::core::vector3df(0.f, 0.f, 0.f);
    irr::core::quaternion turn;
    turn.rotationFromTo(irr::core::vector3df(0.f, 1.f, 0.f), normal);
    // A normal of (0,1,0) needs no turn, so the result is (0,0,0).
    return -turn.getMatrix().getRotationDegrees();
}
} // namespace

MatchEffects::MatchEffects(const EffectSurroundings& surroundings) : surroundings(surroundings) {}

// The managers were released by releaseManagers() while the device existed.
MatchEffects::~MatchEffects() = default;

void MatchEffects::setWorld(World* value)
{
    world = value;
    // createManagers() also passes the world to the new TankEffects, so setWorld() may be called
    // before or after it.
    if (tankEffects)
        tankEffects->setWorld(value);
}

void MatchEffects::useDevice(irr::IrrlichtDevice* device, irr::gui::IGUIInOutFader* screenFader,
                             irr::scene::particle::ParticleBufferPool* buffers)
{
    // With a null device every pointer is cleared, and the event methods then return at their
    // sceneManager checks.
    sceneManager = device ? device->getSceneManager() : nullptr;
    driver = device ? device->getVideoDriver() : nullptr;
    timer = device ? device->getTimer() : nullptr;
    fader = screenFader;
    particleBuffers = buffers;
}

void MatchEffects::createManagers()
{
    // Both managers must exist before TankEffects, which receives references to them.
    decalManager = std::make_unique<DecalManager>(sceneManager, driver);
    particleManager = std::make_unique<ParticleManager>(sceneManager, particleBuffers);
    tankEffects =
        std::make_unique<TankEffects>(sceneManager, driver, timer, *particleManager, *decalManager, surroundings);
    tankEffects->setWorld(world);
}

void MatchEffects::releaseManagers()
{
    // TankEffects holds references to the two managers, so it is destroyed first.
    tankEffects.reset();
    particleManager.reset();
    decalManager.reset();
}

void MatchEffects::updateTankEffects()
{
    if (tankEffects)
        tankEffects->update();
}

irr::u32 MatchEffects::getLastEffectsTime() const
{
    return tankEffects ? tankEffects->getLastEffectsTime() : 0;
}

irr::u32 MatchEffects::getParticleEffectsLevel() const
{
    return surroundings.detail.particleEffectsLevel;
}

void MatchEffects::addEffectLight(irr::scene::ISceneManager* scene, irr::scene::ISceneNode* parent,
                                  const irr::core::vector3df& position, const irr::video::SColorf& colour,
                                  irr::f32 radius, irr::s32 id, irr::u32 fadeMs)
{
    // With a null parent, Irrlicht attaches the light to the scene's root.
    irr::scene::ILightSceneNode* light = scene->addLightSceneNode(parent, position, colour, radius, id);
    if (!light)
        return;
    light->enableCastShadow(false);
    // adoptRef takes over the creation reference, and addAnimator grabs its own, so the animator
    // lives exactly as long as the light.
    const EngineRef<irr::scene::ISceneNodeAnimator> fade = adoptRef(new irr::scene::FadeLightAnimator(scene, fadeMs));
    light->addAnimator(fade.get());
}

void MatchEffects::addMuzzleFlash(const Tank& tank, bool primary)
{
    if (!sceneManager || !particleManager)
        return;
    if (primary)
        addPrimaryMuzzleFlash(tank);
    else
        addSecondaryMuzzleFlash(tank);
}

void MatchEffects::addPrimaryMuzzleFlash(const Tank& tank)
{
    // With no turret or barrel, the joint lookup below gets null and no flash is made.
    Barrel* barrel = tank.getTurret() ? tank.getTurret()->getBarrel() : nullptr;
    // Match tanks' barrels are level-of-detail nodes, the workshop's plain animated ones.
    irr::scene::IAnimatedMeshSceneNode* node = partnodes::asAnimated(barrel ? barrel->getNode() : nullptr);
    irr::scene::IBoneSceneNode* exit = node ? node->getJointNode("barrel_exit") : nullptr;
    if (!exit)
        return;
    // Shots of one barrel in one frame would draw the same flash and light over each other:
    // the first one's is enough, and a server that sends thousands at once adds no more.
    const irr::u32 now = timer ? timer->getTime() : 0;
    // A new engine time means a new frame, so last frame's barrels are forgotten.
    if (now != flashFrameMs)
        flashedBarrels.clear();
    flashFrameMs = now;
    // insert reports false for a barrel that already flashed at this time.
    if (!flashedBarrels.insert(exit).second)
        return;
    // The joint's absolute position is updated first so the flash and light start where the barrel
    // is in this frame.
    exit->updateAbsolutePosition();
    const Projectile* shell = tank.getPrimaryWeapon()->getTemplate();
    // The flash size follows the shell, for example a radius of 5 gives 0.5; a weapon with no
    // template gives 0.
    const irr::f32 size = shell ? shell->getRadius() / 10.f : 0.f;
    particleManager->createMuzzleFlash(exit, irr::core::vector3df(90.f, 0.f, 0.f), irr::core::vector3df(1.f, 1.f, 1.f),
                                       size);
    addEffectLight(sceneManager, exit, irr::core::vector3df(0.f, 0.f, 0.5f), kPrimaryShotLight, 20.f,
                   kPrimaryShotLightId, kPrimaryShotFadeMs);
}

void MatchEffects::addSecondaryMuzzleFlash(const Tank& tank)
{
    Weapon* weapon = tank.getSecondaryWeapon();
    irr::scene::ISceneNode* weaponNode = weapon ? weapon->getNode() : nullptr;
    irr::scene::ISceneNode* spray = irr::scene::findFirstBelow(weaponNode, irr::scene::ESNT_BULLET_SPRAY);
    if (!spray)
        return;
    spray->updateAbsolutePosition();
    addEffectLight(sceneManager, weaponNode, spray->getPosition(), secondaryFireLightColour(), 10.f,
                   kSecondaryFireLightId, kSecondaryFireFadeMs);
    // The flash grows with the weapon's index: index 0 gives 0.25 and index 3 gives 1.0.
    const irr::f32 s = irr::f32(weapon->getIndex() + 1) * 0.25f;
    particleManager->createSecondaryMuzzleFlash(spray, irr::core::vector3df(180.f, 0.f, 0.f),
                                                irr::core::vector3df(s, s, s));
}

void MatchEffects::addExplosion(const irr::core::vector3df& position, const irr::core::vector3df&,
                                const irr::core::vector3df& scale, bool leaveScorch, const Projectile* projectile)
{
    if (!sceneManager || !particleManager)
        return;
    const irr::core::aabbox3df& waterBox = surroundings.weather.getWaterBox();
    // An explosion under water becomes a splash placed just above the water box's top, with no
    // light or scorch.
    if (waterBox.isPointInside(position))
    {
        const irr::core::vector3df top(position.X, waterBox.MaxEdge.Y + 0.01f, position.Z);
        particleManager->createWaterSplash(top, irr::core::vector3df(0.f, 0.f, 0.f), scale, false);
        return;
    }
    // Without a projectile, the ray starts 5 units above the blast.
    const irr::core::vector3df from =
        projectile ? projectile->getPosition() : position + irr::core::vector3df(0.f, 5.f, 0.f);
    // The ray runs from `from` through the blast and 5 units past it. For example, with no
    // projectile at (0,0,0), from is (0,5,0) and end is (0,-5,0).
    irr::core::vector3df dir = position - from;
    if (!dir.equals(irr::core::vector3df(0.f, 0.f, 0.f)))
        dir.normalize();
    const irr::core::vector3df end = position + dir * 5.f;

    particleManager->createExplosion(position, rotationFromUp(explosionSurfaceNormal(from, end)), scale);
    // The light is lifted 1 unit and its radius grows with scale: scale.X 2 gives 30.
    addEffectLight(sceneManager, nullptr, position + irr::core::vector3df(0.f, 1.f, 0.f), kExplosionLight,
                   scale.X * 5.f + 20.f, kExplosionLightId, kExplosionFadeMs);
    // Scorches need decal level 1 or higher.
    if (leaveScorch && surroundings.detail.decalLevel >= 1)
        addScorch(position, scale, from, end);
}

irr::core::vector3df MatchEffects::explosionSurfaceNormal(const irr::core::vector3df& from,
                                                          const irr::core::vector3df& end) const
{
    // Without a world or a map collision selector there is no surface, and the explosion is not
    // turned.
    irr::scene::ITriangleSelector* selector = world ? world->getMapScene().getCollisionSelector() : nullptr;
    if (!selector)
        return irr::core::vector3df(0.f, 0.f, 0.f);
    irr::core::vector3df hit;
    irr::core::triangle3df triangle;
    irr::scene::ISceneNode* hitNode = nullptr;
    if (!sceneManager->getSceneCollisionManager()->getCollisionPoint(irr::core::line3df(from, end), selector, hit,
                                                                     triangle, hitNode))
        return irr::core::vector3df(0.f, 0.f, 0.f);
    // The cross product of two edges is perpendicular to the hit triangle; its direction follows
    // the vertex winding.
    irr::core::vector3df normal = (triangle.pointB - triangle.pointA).crossProduct(triangle.pointC - triangle.pointA);
    // A degenerate triangle has no side to face: it counts as no hit.
    if (normal.equals(irr::core::vector3df(0.f, 0.f, 0.f)))
        return normal;
    return normal.normalize();
}

void MatchEffects::addScorch(const irr::core::vector3df& position, const irr::core::vector3df& scale,
                             const irr::core::vector3df& from, const irr::core::vector3df& end)
{
    if (!decalManager)
        return;
    const irr::core::vector3df size = scale * 10.f;
    // A random angle from 0 to 359.9 degrees in tenths, and one of the four scorched textures.
    const irr::f32 angle = irr::f32(gameRand() % 3600) / 10.f;
    const std::string texture = "media/textures/decals/scorched" + std::to_string(gameRand() % 4 + 1) + ".png";
    // The ray is extended one more unit past end so that a surface lying exactly at end is still
    // hit.
    irr::core::vector3df beyond = end - from;
    if (!beyond.equals(irr::core::vector3df(0.f, 0.f, 0.f)))
        beyond.normalize();
    const irr::core::vector3df normal = decalManager->getSurfaceNormal(irr::core::line3df(from, end + beyond));
    irr::scene::DecalSceneNode* decal = decalManager->addDecal(
        position, size, normal, angle, nullptr, kScorchLifetimeSec, kScorchDistance, false, texture.c_str());
    if (!decal)
        return;
    decal->setFade(true);
    decal->setFadeTime(kScorchFadeSec);
    irr::scene::ICameraSceneNode* camera = surroundings.cameras.getCamera();
    // Smoke needs particle effects level 1 or higher, a camera, and a scorch within kSmokeDistance
    // of it.
    if (surroundings.detail.particleEffectsLevel < 1 || !camera)
        return;
    if (camera->getAbsolutePosition().getDistanceFrom(position) >= kSmokeDistance)
        return;
    // The smoke is parented to the scorch's decal node.
    particleManager->createSmoke(decal, irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(0.f, 0.f, 0.f),
                                 irr::core::vector3df(0.55f, 0.8f, 0.55f),
                                 irr::video::SColor(TankEffects::kSmokeColourLight),
                                 irr::video::SColor(TankEffects::kSmokeColourDark));
}

void MatchEffects::addDecalMeshes()
{
    Logger& log = Logger::getInstance();
    // This is logged even when the managers are missing and the method returns right after.
    log.log(0, "Add decal meshes to DecalManager");
    if (!decalManager || !sceneManager)
        return;
    irr::scene::IMetaTriangleSelector* selector = decalManager->getSelector();
    // Earlier surfaces and the earlier terrain are dropped first, so calling this again does not
    // add them twice.
    selector->removeAllTriangleSelectors();
    decalManager->setTerrainNode(nullptr);
    // The terrain is found only by its node name, and it counts as a surface only if it has a
    // triangle selector.
    if (irr::scene::ISceneNode* terrain = sceneManager->getSceneNodeFromName("terrain"))
    {
        decalManager->setTerrainNode(terrain);
        if (terrain->getTriangleSelector())
            selector->addTriangleSelector(terrain->getTriangleSelector());
    }
    addDecalSurfaces(sceneManager->getRootSceneNode(), selector);
    log.log(0, "Create decals in queue");
    // Queued decals are created only now that the surfaces exist, and the static ones are then
    // merged.
    decalManager->createQueuedDecals();
    log.log(0, "Combine decals");
    decalManager->combineDecals(decalManager->getStaticDecals());
}

void MatchEffects::addDecalSurfaces(irr::scene::ISceneNode* node, irr::scene::IMetaTriangleSelector* selector)
{
    // A matching node is added, and its children are searched too, so surfaces nested under other
    // nodes are found.
    for (irr::scene::ISceneNode* child : node->getChildren())
    {
        const irr::core::stringc name = child->getName();
        const bool surface = name == "rock1" || name == "rock2" || name == "ice" || name == "box";
        if (surface)
            addDecalSurface(child, selector);
        addDecalSurfaces(child, selector);
    }
}

// Only nodes with a mesh can give triangles; a light or empty node of one of those names
// gives none.
void MatchEffects::addDecalSurface(irr::scene::ISceneNode* node, irr::scene::IMetaTriangleSelector* selector)
{
    irr::scene::IMesh* mesh = nullptr;
    // A static mesh node gives its mesh, and an animated one gives frame 0 of its mesh.
    if (node->getType() == irr::scene::ESNT_MESH)
        mesh = static_cast<irr::scene::IMeshSceneNode*>(node)->getMesh();
    else if (node->getType() == irr::scene::ESNT_ANIMATED_MESH)
    {
        irr::scene::IAnimatedMesh* animated = static_cast<irr::scene::IAnimatedMeshSceneNode*>(node)->getMesh();
        mesh = animated ? animated->getMesh(0) : nullptr;
    }
    if (!mesh)
        return;
    // adoptRef takes over the creation reference; the meta selector keeps its own while it holds
    // the selector.
    const EngineRef<irr::scene::ITriangleSelector> meshSelector =
        adoptRef(sceneManager->createTriangleSelector(mesh, node));
    if (meshSelector)
        selector->addTriangleSelector(meshSelector.get());
}

void MatchEffects::addProjectileTrail(irr::scene::ISceneNode* node)
{
    if (particleManager && node)
        particleManager->createProjectileTrail(node, irr::core::vector3df(0.f, 0.f, 0.f));
}

irr::core::vector3df MatchEffects::getTerrainNormal(const irr::core::vector3df& position) const
{
    // Without a decal manager the ground is taken as flat and facing up.
    if (!decalManager)
        return irr::core::vector3df(0.f, 1.f, 0.f);
    return decalManager->getTerrainNormal(position);
}

std::optional<irr::core::vector3df> MatchEffects::getGroundBelow(const irr::core::vector3df& position) const
{
    // Without a decal manager no ground is known.
    if (!decalManager)
        return std::nullopt;
    return decalManager->getGroundBelow(position);
}

void MatchEffects::flashDamage()
{
    // A fade still running (the way into a match, an earlier flash) is left to finish.
    if (!fader || !fader->isReady())
        return;
    // The overlay fades in over kDamageFlashMs from the faint red toward the clear red.
    fader->setColor(irr::video::SColor(kDamageFlashFrom), irr::video::SColor(kDamageFlashTo));
    fader->fadeIn(kDamageFlashMs);
}

void MatchEffects::setPresetsMap(Map* map)
{
    // The presets stop using the map until setPresetsMap() is called again.
    if (particleManager)
        particleManager->map = map;
}

void MatchEffects::forgetMap()
{
    if (particleManager)
        particleManager->map = nullptr;
    // The rocks', ice's and boxes' selectors point at their nodes without holding them: they
    // end with the scene they point into.
    if (decalManager)
    {
        // Clearing these now keeps the decal manager from reaching into the old map's scene.
        decalManager->getSelector()->removeAllTriangleSelectors();
        decalManager->setTerrainNode(nullptr);
    }
}

void MatchEffects::freezeParticleSystems()
{
    if (!sceneManager)
        return;
    // Emitters on the tanks' joints too (a muzzle flash still burning).
    irr::core::array<irr::scene::ISceneNode*> nodes;
    // Every node of type ESNT_PSYS is collected; the cast skips any that are not a
    // CParticleSystem.
    irr::scene::collectNodesOfType(sceneManager->getRootSceneNode(), irr::scene::ESNT_PSYS, nodes);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        if (auto* system = dynamic_cast<irr::scene::CParticleSystem*>(nodes[i]))
            system->setFrozen(true);
    }
}
