/*
 * Runs visual effects for every tank in the World. update copies the player list and visits each
 * tank. A periodic pass adds damage and wreck smoke and water splashes, once more than 0.4 seconds
 * have passed since the last one. A frame pass handles secondary-fire spray, light and impacts,
 * plus dust and track prints, for tanks with hit points left. Shadow visibility is updated when
 * the stencil is on. Most effects are skipped beyond a distance from the camera, and they are
 * gated by the particle and decal detail levels. lastEffectsTime serves both as the periodic timer
 * and as the clock for spacing secondary-fire lights and impacts.
 */
#include "view/TankEffects.h"

#include "core/GameRandom.h"
#include "core/Utilities.h"
#include "platform/physics/RaycastVehicle.h"
#include "scene/BulletSpraySceneNode.h"
#include "scene/SceneWalk.h"
#include "view/CameraDirector.h"
#include "view/DecalManager.h"
#include "view/DecalSceneNode.h"
#include "view/MatchEffects.h"
#include "view/VegetationShaderCallback.h"
#include "view/VideoDetail.h"
#include "view/Weather.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ParticleManager.h"
#include "world/Armor.h"
#include "world/Map.h"
#include "world/PartNodes.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Turret.h"
#include "world/Weapon.h"
#include "world/World.h"
#include "world/Wreck.h"

#include <BulletDynamics/Vehicle/btWheelInfo.h>
#include <IAnimatedMeshSceneNode.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ITimer.h>
#include <IVideoDriver.h>

#include <cmath>
#include <string>

namespace
{
// Seconds between periodic passes. The distances below are measured from the camera, and 5 km/h is
// the lowest speed that leaves marks.
constexpr irr::f32 kPeriodicPassSec = 0.4f;
constexpr irr::f32 kTankSmokeDistance = 350.f;
constexpr irr::f32 kImpactDistance = 100.f;
constexpr irr::f32 kTrackPrintDistance = 200.f;
constexpr irr::f32 kShadowDistance = 150.f;
constexpr irr::f32 kWheelPassSpeedKmh = 5.f;
// Both steps are measured from lastTrackPrintPosition, which only a track print resets.
constexpr irr::f32 kDustStep = 1.5f;
constexpr irr::f32 kTrackPrintStep = 3.4f;

// The weapon's firing animation runs in a loop only while it fires.
void setLoopMode(irr::scene::ISceneNode* node, bool loop)
{
    if (irr::scene::IAnimatedMeshSceneNode* animated = partnodes::asAnimated(node))
        animated->setLoopMode(loop);
}

irr::f32 randomUnit()
{
    // Dividing by 32767 maps a value in 0..32767 onto 0..1.
    return irr::f32(gameRand()) / 32767.f;
}

irr::core::vector3df waterTop(const irr::core::vector3df& point, const irr::core::aabbox3df& water)
{
    // Lifts the point to just above the water box's top, so the splash starts at the surface.
    return irr::core::vector3df(point.X, water.MaxEdge.Y + 0.01f, point.Z);
}
} // namespace

TankEffects::TankEffects(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver, irr::ITimer* timer,
                         ParticleManager& particles, DecalManager& decals, const EffectSurroundings& surroundings)
    : surroundings(surroundings), detail(surroundings.detail), sceneManager(scene), driver(videoDriver), timer(timer),
      particleManager(&particles), decalManager(&decals)
{
}

irr::u32 TankEffects::effectsNow() const
{
    // Engine time in milliseconds, or 0 without a timer.
    return timer ? timer->getTime() : 0;
}

void TankEffects::update()
{
    if (!world || !world->isActive() || !sceneManager)
        return;
    const irr::u32 now = effectsNow();
    // The wind shader's clock runs with the engine's; its strength wanders a little.
    surroundings.wind.time = irr::f32(now) * 0.001f;
    // Each frame adds a random step between -0.003 and +0.003.
    surroundings.wind.windStrength += randomUnit() * 0.006f - 0.003f;

    // Computed in s64, so a now below lastEffectsTime gives a negative gap rather than a huge one.
    // Example: 450 ms since the last pass is 0.45 s, above 0.4, so the pass runs.
    const bool periodic = irr::f32(irr::s64(now) - irr::s64(lastEffectsTime)) / 1000.f > kPeriodicPassSec;
    // A copy: an effect may run code that changes the list.
    std::vector<Player*> players;
    for (Player* player : world->getPlayers())
        players.push_back(player);
    // lastEffectsTime moves only when some tank took the periodic pass. With no tanks it stays
    // put, so the first tank to appear gets a pass at once.
    bool passRan = false;
    for (Player* player : players)
    {
        Tank* tank = player->getTank();
        if (!tank)
            continue;
        if (periodic)
        {
            passRan = true;
            runPeriodicTankEffects(*player, *tank);
        }
        // Destroyed tanks skip the frame pass but still get the periodic one, which is where wreck
        // smoke is added.
        if (tank->getArmor()->getHitPoints() > 0)
            runFrameTankEffects(*tank);
        // Runs for every tank, living or destroyed, on every frame.
        if (detail.stencil)
            updateShadows(*tank);
    }
    if (passRan)
        lastEffectsTime = now;
}

void TankEffects::runPeriodicTankEffects(const Player& player, Tank& tank)
{
    const irr::core::aabbox3df& waterBox = surroundings.weather.getWaterBox();
    irr::scene::ICameraSceneNode* camera = surroundings.cameras.getCamera();
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!platform || !camera)
        return;
    const irr::core::vector3df cameraPosition = camera->getAbsolutePosition();
    const Armor& armor = *tank.getArmor();
    if (cameraPosition.getDistanceFrom(platform->getPosition()) < kTankSmokeDistance)
    {
        // Only a living tank below 20 percent health smokes; each periodic pass adds another puff.
        if (armor.getHealthPercent() < 20 && armor.getHitPoints() > 0)
            addDamageSmoke(tank);
        const irr::core::vector3df absolute = platform->getAbsolutePosition();
        // Splashes while the platform's centre is inside the water box, from particle level 1
        // upward.
        if (detail.particleEffectsLevel >= 1 && waterBox.isPointInside(absolute))
            particleManager->createWaterSplash(waterTop(absolute, waterBox), irr::core::vector3df(0.f, 0.f, 0.f),
                                               irr::core::vector3df(0.5f, 0.5f, 0.5f), true);
    }
    // Kept outside the distance test above because addWreckSmoke measures from the wreck's armour
    // node instead.
    if (armor.getHitPoints() <= 0)
        addWreckSmoke(player.getId(), cameraPosition);
}

void TankEffects::addDamageSmoke(Tank& tank)
{
    // Up to 1.5 units toward the turret's negative Z and half a unit up. The third vector gets x
    // and z in 0.1..0.75 and y in 0.2..1.0.
    const irr::core::vector3df offset(0.f, 0.5f, randomUnit() * -1.5f);
    const irr::f32 a = randomUnit() * 0.65f + 0.1f;
    const irr::f32 b = randomUnit() * 0.8f + 0.2f;
    const irr::f32 c = randomUnit() * 0.65f + 0.1f;
    particleManager->createSmoke(tank.getTurret()->getNode(), offset, irr::core::vector3df(0.f, 0.f, 0.f),
                                 irr::core::vector3df(a, b, c), irr::video::SColor(kSmokeColourLight),
                                 irr::video::SColor(kSmokeColourDark));
}

void TankEffects::addWreckSmoke(irr::s32 playerId, const irr::core::vector3df& cameraPosition)
{
    // Looked up again by id, so a player who has left gets no smoke.
    const Player* player = world ? world->getPlayer(playerId) : nullptr;
    const Wreck* wreck = player ? player->getWreck() : nullptr;
    irr::scene::ISceneNode* armor = wreck ? wreck->getPartNode(Wreck::kArmorPart) : nullptr;
    if (!armor || cameraPosition.getDistanceFrom(armor->getPosition()) >= kTankSmokeDistance)
        return;
    const struct
    {
        Wreck::PartKind kind;
        irr::f32 spread;
        irr::f32 base;
    } parts[] = {{Wreck::kArmorPart, 0.5f, 0.1f}, {Wreck::kTurretPart, 0.3f, 0.1f}, {Wreck::kBarrelPart, 0.25f, 0.05f}};
    for (const auto& part : parts)
    {
        irr::scene::ISceneNode* node = wreck->getPartNode(part.kind);
        // A missing part is skipped; the remaining parts still smoke.
        if (!node)
            continue;
        const irr::f32 x = randomUnit() * part.spread + part.base;
        const irr::f32 y = randomUnit() * part.spread + part.base;
        const irr::f32 z = randomUnit() * part.spread + part.base;
        particleManager->createSmoke(node, irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(0.f, 0.f, 0.f),
                                     irr::core::vector3df(x, y, z), irr::video::SColor(kSmokeColourLight),
                                     irr::video::SColor(kSmokeColourDark));
    }
}

void TankEffects::runFrameTankEffects(Tank& tank)
{
    const irr::core::aabbox3df& waterBox = surroundings.weather.getWaterBox();
    // Runs before the detail check below, so the spray and its light still appear at the lowest
    // detail levels.
    if (tank.getSecondaryWeapon())
        updateBulletImpacts(tank);
    // With track prints off and particles below 2, nothing ground-related is left to do.
    if (detail.decalLevel < 1 && detail.particleEffectsLevel < 2)
        return;
    physics::RaycastVehicle* vehicle = tank.getVehicle();
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    // Uses the absolute speed, so reversing faster than 5 km/h counts too.
    if (!vehicle || !platform || std::fabs(vehicle->getCurrentSpeedKmHour()) <= kWheelPassSpeedKmh)
        return;
    // A tank with no wheel touching the ground leaves neither dust nor prints.
    if (!anyWheelOnGround(*vehicle))
        return;
    const irr::f32 travelled = tank.lastTrackPrintPosition.getDistanceFrom(platform->getPosition());
    // No dust while the platform is inside the water box.
    if (detail.particleEffectsLevel >= 2 && !waterBox.isPointInside(platform->getAbsolutePosition()) &&
        travelled > kDustStep)
        addDust(tank);
    if (detail.decalLevel >= 1 && travelled > kTrackPrintStep)
    {
        addTrackPrint(tank);
        // Because only a print resets the distance, dust is added on every frame between 1.5 and
        // 3.4 units of travel.
        tank.lastTrackPrintPosition = platform->getPosition();
    }
}

// The wheels' contact flags as the physics vehicle found them in its last step.
bool TankEffects::anyWheelOnGround(const physics::RaycastVehicle& vehicle)
{
    for (int wheel = 0; wheel < vehicle.getNumWheels(); ++wheel)
    {
        const btWheelInfo* info = vehicle.getWheelInfo(wheel);
        // A null wheel info counts as not touching the ground.
        if (info && info->m_raycastInfo.m_isInContact)
            return true;
    }
    return false;
}

void TankEffects::updateBulletImpacts(Tank& tank)
{
    irr::scene::ICameraSceneNode* camera = surroundings.cameras.getCamera();
    Weapon& weapon = *tank.getSecondaryWeapon();
    irr::scene::ISceneNode* weaponNode = weapon.getNode();
    // The static_cast relies on findFirstBelow returning a node of the requested bullet-spray
    // type.
    auto* spray = static_cast<irr::scene::BulletSpraySceneNode*>(
        irr::scene::findFirstBelow(weaponNode, irr::scene::ESNT_BULLET_SPRAY));
    if (!spray)
        return;
    // Hidden first; it is shown again only when the tank fires within 350 units of the camera.
    spray->setVisible(false);
    // A reload or a pause in fire removes the muzzle particle system, clears the hit and stops the
    // firing animation's loop.
    if (weapon.getReloadCountdown() > 0 || !weapon.isFiring())
    {
        stopSecondaryFire(weaponNode, *spray);
        return;
    }
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!platform || !camera)
        return;
    const irr::core::vector3df cameraPosition = camera->getAbsolutePosition();
    if (cameraPosition.getDistanceFrom(platform->getAbsolutePosition()) >= kTankSmokeDistance)
        return;
    spray->setVisible(true);
    // Seconds since the last periodic pass. The light needs more than 0.05 s and impacts more than
    // 0.2 s, so impacts only come in the later part of each 0.4 s period.
    const irr::f32 elapsed = irr::f32(irr::s64(effectsNow()) - irr::s64(lastEffectsTime)) * 0.001f;
    if (elapsed > 0.05f)
        MatchEffects::addEffectLight(sceneManager, weaponNode, spray->getPosition(),
                                     MatchEffects::secondaryFireLightColour(), 10.f,
                                     MatchEffects::kSecondaryFireLightId, MatchEffects::kSecondaryFireFadeMs);
    const irr::core::vector3df hit = spray->HitPosition;
    // An all-zero HitPosition is the "no hit" value that stopSecondaryFire writes.
    const bool hitSomething = !hit.equals(irr::core::vector3df(0.f, 0.f, 0.f), 0.000001f);
    // Impacts also need the camera within 100 units, closer than the 350 that shows the spray.
    if ((detail.particleEffectsLevel >= 2 || detail.decalLevel >= 2) &&
        cameraPosition.getDistanceFrom(platform->getPosition()) < kImpactDistance && hitSomething && elapsed > 0.2f)
        addBulletImpact(weapon, hit);
    setLoopMode(weaponNode, true);
}

void TankEffects::stopSecondaryFire(irr::scene::ISceneNode* weaponNode, irr::scene::BulletSpraySceneNode& spray)
{
    if (irr::scene::ISceneNode* flash = irr::scene::findFirstBelow(weaponNode, irr::scene::ESNT_PSYS))
    {
        flash->setVisible(false);
        // Queued, so the scene manager removes the node later rather than during this update.
        sceneManager->addToDeletionQueue(flash);
    }
    spray.HitPosition = irr::core::vector3df(0.f, 0.f, 0.f);
    setLoopMode(weaponNode, false);
}

void TankEffects::addBulletImpact(const Weapon& weapon, const irr::core::vector3df& hit)
{
    const irr::core::aabbox3df& waterBox = surroundings.weather.getWaterBox();
    // Weapon index 0 gives particle scale 1.33 and decal scale 1.0; index 1 gives 1.66 and 1.2.
    const irr::f32 index = irr::f32(weapon.getIndex() + 1);
    if (detail.particleEffectsLevel >= 2)
    {
        const irr::f32 k = index * 0.33f + 1.f;
        const Map* map = world->getMap();
        particleManager->createBulletImpact(hit, irr::core::vector3df(k, k, k),
                                            map ? map->getDustColor() : irr::video::SColor(0));
        if (waterBox.isPointInside(hit))
            particleManager->createWaterSplash(waterTop(hit, waterBox), irr::core::vector3df(0.f, 0.f, 0.f),
                                               irr::core::vector3df(0.3f, 0.3f, 0.3f), true);
    }
    if (detail.decalLevel < 2 || !decalManager)
        return;
    const irr::f32 t = index * 0.2f + 0.8f;
    // The texture is chosen by a number from randomInRange(1, 4).
    const std::string texture = "media/textures/decals/bullet_holes" + std::to_string(randomInRange(1, 4)) + ".png";
    const irr::core::vector3df from = weapon.getNode()->getAbsolutePosition();
    // The ray runs one unit past the hit along the shot, so it crosses the surface that was hit. A
    // zero vector is left as it is, since it cannot be normalized.
    irr::core::vector3df beyond = hit - from;
    if (!beyond.equals(irr::core::vector3df(0.f, 0.f, 0.f)))
        beyond.normalize();
    const irr::core::vector3df normal = decalManager->getSurfaceNormal(irr::core::line3df(from, hit + beyond));
    irr::scene::DecalSceneNode* decal = decalManager->addDecal(
        hit, irr::core::vector3df(t, t, t), normal, randomUnit() * 360.f, nullptr, 5.f, 100.f, false, texture.c_str());
    if (!decal)
        return;
    // Bullet holes fade over 1 second; track prints use 5.
    decal->setFade(true);
    decal->setFadeTime(1.f);
}

void TankEffects::addTrackPrint(Tank& tank)
{
    irr::scene::ICameraSceneNode* camera = surroundings.cameras.getCamera();
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!decalManager || !platform || !camera)
        return;
    if (camera->getAbsolutePosition().getDistanceFrom(platform->getPosition()) >= kTrackPrintDistance)
        return;
    irr::video::ITexture* texture = driver->getTexture("media/textures/decals/track_print.png");
    // The print is turned by the negative horizontal heading of the platform's direction, about
    // the up normal.
    const irr::f32 heading = tank.getPlatformDirection().getHorizontalAngle().Y;
    irr::scene::DecalSceneNode* decal =
        decalManager->createDecal(texture, platform->getAbsolutePosition(), irr::core::vector3df(3.5f, 3.5f, 3.5f),
                                  irr::core::vector3df(0.f, 1.f, 0.f), -heading, nullptr, 8.f, 200.f, true);
    if (!decal)
        return;
    decal->setFade(true);
    decal->setFadeTime(5.f);
}

void TankEffects::addDust(Tank& tank)
{
    irr::scene::ICameraSceneNode* camera = surroundings.cameras.getCamera();
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    physics::RaycastVehicle* vehicle = tank.getVehicle();
    if (!platform || !vehicle || !camera || !world->getMap())
        return;
    if (camera->getAbsolutePosition().getDistanceFrom(platform->getPosition()) >= kTankSmokeDistance)
        return;
    // Alpha grows with speed: 30 km/h gives 20, and 150 km/h or more is capped at 100.
    const irr::u32 alpha = std::min(100u, irr::u32(std::fabs(vehicle->getCurrentSpeedKmHour()) / 1.5f));
    irr::video::SColor colour = world->getMap()->getDustColor();
    colour.setAlpha(alpha);
    const irr::f32 x = randomUnit() * 0.6f + 0.6f;
    const irr::f32 y = randomUnit() * 0.6f + 0.6f;
    const irr::f32 z = randomUnit() * 0.6f + 0.6f;
    // Dust spawns at the platform's relative position and rotation, in the map's dust colour.
    particleManager->createDust(platform->getPosition(), platform->getRotation(), irr::core::vector3df(x, y, z), colour,
                                colour);
}

void TankEffects::updateShadows(Tank& tank)
{
    irr::scene::ICameraSceneNode* camera = surroundings.cameras.getCamera();
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!platform || !camera)
        return;
    // Shadows show only within 150 units of the camera.
    const bool visible =
        camera->getAbsolutePosition().getDistanceFrom(platform->getAbsolutePosition()) < kShadowDistance;
    setShadowsVisible(platform, visible);
}

// The parts' shadows hang below their level-0 nodes, out of the children's lists.
void TankEffects::setShadowsVisible(irr::scene::ISceneNode* node, bool visible)
{
    // Every shadow volume under the node gets the same flag, at any depth.
    irr::scene::forEachNodeBelow(node, [visible](irr::scene::ISceneNode* below) {
        if (below->getType() == irr::scene::ESNT_SHADOW_VOLUME)
            below->setVisible(visible);
    });
}
