#pragma once

#include "world/Armor.h"
#include "world/Kit.h"
#include "world/LandMine.h"
#include "world/Platform.h"
#include "world/Turret.h"
#include "world/Weapon.h"

#include "platform/physics/BodyRef.h"

#include <vector3d.h>

#include <memory>

namespace physics
{
class RaycastVehicle;
}

// The parts a player drives: primary weapon, optional secondary weapon, platform, armor,
// turret (with its barrel) and optional kit, plus the collision body (with its raycast
// vehicle) that belongs to the physics world. A tank owns its parts; the assembly replaces
// the default parts with clones of the chosen catalogue entries. The body is borrowed through
// a BodyRef: when its physics world goes, the tank sees no body rather than a dangling one.
class Tank
{
public:
    Tank();
    virtual ~Tank();
    Tank(const Tank&) = delete;
    Tank& operator=(const Tank&) = delete;

    Weapon* getPrimaryWeapon() const { return primary.get(); }
    Weapon* getSecondaryWeapon() const { return secondary.get(); }
    Platform* getPlatform() const { return platform.get(); }
    Armor* getArmor() const { return armor.get(); }
    Turret* getTurret() const { return turret.get(); }
    Kit* getKit() const { return kit.get(); }
    // Each replaces (and deletes) the part held before. Primary weapon, platform, armor and
    // turret are always present: a null one is ignored. Secondary weapon and kit may be null.
    void setPrimaryWeapon(std::unique_ptr<Weapon> part);
    void setSecondaryWeapon(std::unique_ptr<Weapon> part) { secondary = std::move(part); }
    void setPlatform(std::unique_ptr<Platform> part);
    void setArmor(std::unique_ptr<Armor> part);
    void setTurret(std::unique_ptr<Turret> part);
    void setKit(std::unique_ptr<Kit> part) { kit = std::move(part); }

    // Null once the body's world deleted it (or was replaced).
    physics::RigidBody* getBody() const { return body.get(); }
    // Borrows the body; a body held before is handed to its world's deletion queue.
    void setBody(physics::RigidBody* rigidBody);
    // The raycast vehicle is owned by the body (PhysicsWorld::addRaycastVehicle), so it is
    // only reached through a living body: null without one.
    physics::RaycastVehicle* getVehicle() const;
    irr::s32 getCamouflage() const { return camouflage; }
    void setCamouflage(irr::s32 value) { camouflage = value; }

    // Hull direction from the platform joints "Skeleton", "L_Anchor" and "R_Anchor".
    irr::core::vector3df getPlatformDirection() const;
    // From the barrel joint "barrel_begin" to "barrel_exit", normalised; zero without them.
    irr::core::vector3df getBarrelDirection() const;
    irr::core::vector3df getBarrelRotation() const;
    // The barrel node's rotation as a direction (the recoil axis).
    irr::core::vector3df getBarrelForward() const;
    // The barrel joint "barrel_exit"; the platform's position when the barrel has no node.
    irr::core::vector3df getBarrelExitPosition() const;

    // Turns turret and barrel (degrees). A barrel pitch outside the turret's open limits
    // keeps the barrel's current pitch.
    void setAim(const irr::core::vector3df& turretRotation, const irr::core::vector3df& barrelRotation);
    // One primary shot (callers check that it may fire): a projectile cloned from the
    // template at the barrel exit, flying along the barrel. The caller owns it.
    std::unique_ptr<Projectile> shootPrimary();
    // A mine cloned from a land-mine kit's template at the platform's position, or null
    // without such a kit or while its cooldown runs (the calendar clock when not given).
    std::unique_ptr<LandMine> deployLandMine();
    std::unique_ptr<LandMine> deployLandMine(irr::u32 nowSec);
    // The respawn reset: the body stood upright where it is, power-up changes reverted from
    // the catalogue, full hit points and clips, kit ready, tracks idle, suspension reset.
    void reset();

    // The platform node's position when the last track print was laid (view effects).
    irr::core::vector3df lastTrackPrintPosition;

private:
    void standUpright();
    void revertPowerUps();

    std::unique_ptr<Weapon> primary;
    std::unique_ptr<Weapon> secondary;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Armor> armor;
    std::unique_ptr<Turret> turret;
    std::unique_ptr<Kit> kit;
    physics::BodyRef body;
    irr::s32 camouflage = 0;
};
