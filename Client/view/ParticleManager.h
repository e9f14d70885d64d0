/*
 * Declares the particle effects callers can spawn: explosions, dust, smoke, muzzle flashes, bullet
 * impacts and water splashes. Each is placed by position vectors, and some are attached to a scene
 * node or tinted with two colours.
 */
#pragma once
// TEMPORARY stand-in until the particle branch merges.
#include <ISceneNode.h>
class Map;
class ParticleManager
{
public:
    void createExplosion(const irr::core::vector3df&, const irr::core::vector3df&, const irr::core::vector3df&);
    void createDust(const irr::core::vector3df&, const irr::core::vector3df&, const irr::core::vector3df&,
                    irr::video::SColor, irr::video::SColor);
    // Smoke takes the node it rides on; TankEffects passes turret and wreck part nodes here.
    void createSmoke(irr::scene::ISceneNode*, const irr::core::vector3df&, const irr::core::vector3df&,
                     const irr::core::vector3df&, irr::video::SColor, irr::video::SColor);
    void createMuzzleFlash(irr::scene::ISceneNode*, const irr::core::vector3df&, const irr::core::vector3df&, irr::f32);
    void createSecondaryMuzzleFlash(irr::scene::ISceneNode*, const irr::core::vector3df&, const irr::core::vector3df&);
    void createBulletImpact(const irr::core::vector3df&, const irr::core::vector3df&, irr::video::SColor);
    // TankEffects always passes true as the final flag.
    void createWaterSplash(const irr::core::vector3df&, const irr::core::vector3df&, const irr::core::vector3df&, bool);
};
