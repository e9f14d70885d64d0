#pragma once

#include "view/EffectSurroundings.h"

#include <irrTypes.h>
#include <vector3d.h>

namespace irr
{
class ITimer;
namespace scene
{
class BulletSpraySceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr
namespace physics
{
class RaycastVehicle;
}

class DecalManager;
class ParticleManager;
class Player;
class Tank;
class Weapon;
class World;

// What tanks show by themselves every frame: smoke of a badly damaged tank and of a wreck,
// splashes in water, the secondary weapon's fire with its impacts and bullet holes, dust and
// track prints behind moving tanks, and stencil shadows near the camera. The costly effects
// run in one pass every 0.4 s for all tanks and only near the camera. Made by MatchEffects
// with its managers, which outlive it. Main thread only.
class TankEffects
{
public:
    // The two colours of every smoke, light then dark.
    static constexpr irr::u32 kSmokeColourLight = 0x3C3C3C3C;
    static constexpr irr::u32 kSmokeColourDark = 0x501E1E1E;

    // The timer is the device's: the effects' periods run on engine time.
    TankEffects(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver, irr::ITimer* timer,
                ParticleManager& particles, DecalManager& decals, const EffectSurroundings& surroundings);

    void setWorld(World* value) { world = value; }
    // One frame of every tank's effects while the World is active.
    void update();
    irr::u32 getLastEffectsTime() const { return lastEffectsTime; }

private:
    irr::u32 effectsNow() const;
    void runPeriodicTankEffects(const Player& player, Tank& tank);
    void addDamageSmoke(Tank& tank);
    void addWreckSmoke(irr::s32 playerId, const irr::core::vector3df& cameraPosition);
    void runFrameTankEffects(Tank& tank);
    static bool anyWheelOnGround(const physics::RaycastVehicle& vehicle);
    void updateBulletImpacts(Tank& tank);
    void stopSecondaryFire(irr::scene::ISceneNode* weaponNode, irr::scene::BulletSpraySceneNode& spray);
    void addBulletImpact(const Weapon& weapon, const irr::core::vector3df& hit);
    void addTrackPrint(Tank& tank);
    void addDust(Tank& tank);
    void updateShadows(Tank& tank);
    static void setShadowsVisible(irr::scene::ISceneNode* node, bool visible);

    const EffectSurroundings surroundings;
    const VideoDetail& detail;
    World* world = nullptr;
    irr::scene::ISceneManager* sceneManager;
    irr::video::IVideoDriver* driver;
    irr::ITimer* timer;
    ParticleManager* particleManager;
    DecalManager* decalManager;
    // Engine time of the last periodic pass of the tank effects.
    irr::u32 lastEffectsTime = 0;
};
