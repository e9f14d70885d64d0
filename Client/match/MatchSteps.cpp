/*
 * Carries out the shared steps of a tank's end. The death is recorded and announced, a wreck is
 * built where the tank stood with an explosion and a sound, and the tank's body is moved below the
 * wreck. The file also holds stilling a dead tank and a land mine's blast. createWreck needs the
 * tank's platform node and body, the World's physics world and the scene. It reads the tank's node
 * positions before moving the body, because moving the body moves those nodes.
 */
#include "match/MatchSteps.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/SourceKind.h"
#include "match/MatchServices.h"
#include "match/TankLifeSteps.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "world/Armor.h"
#include "world/LandMine.h"
#include "world/MatchEntities.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Weapon.h"
#include "world/World.h"
#include "world/Wreck.h"

#include <ISceneManager.h>
#include <IrrlichtDevice.h>
#include <matrix4.h>

namespace
{
using irr::core::vector3df;

// The dead tank's body waits this far below the wreck, out of its way.
constexpr irr::f32 kBodyBelowPlatform = 49.5f;
constexpr irr::f32 kDestroyedSoundMaxDistance = 200.f;
constexpr irr::f32 kDestroyedSoundMinDistance = 20.f;
// Explosions are drawn at a tenth of the blast radius.
constexpr irr::f32 kExplosionScalePerRadius = 0.1f;

// The tank's body goes under the wreck, turned as the platform is.
void moveBodyBelow(physics::RigidBody& body, const irr::scene::ISceneNode& platform)
{
    // Rotation comes from the node's own rotation and position from its absolute one, lowered by
    // 49.5 units.
    irr::core::matrix4 transform;
    transform.setRotationDegrees(platform.getRotation());
    transform.setTranslation(platform.getAbsolutePosition() - vector3df(0.f, kBodyBelowPlatform, 0.f));
    body.setWorldTransform(transform);
}

// The weapon is ready to fire at once with a full clip and its trigger released; a missing weapon
// such as an absent secondary is skipped.
void resetWeapon(Weapon* weapon)
{
    if (!weapon)
        return;
    weapon->setReloadCountdown(0);
    weapon->setAmmunition(weapon->getClipSize());
    weapon->setFiring(false);
}
} // namespace

void MatchSteps::destroyOwnTank(Player& player, irr::u32 nowSec) const
{
    if (!livingTank(&player))
        return;
    recordDeath(player, nowSec);
    createWreck(player);
    // A tank its own player gave up counts as a suicide.
    services.ui().messages().kill(player, player, SourceKind::Suicide, 0);
}

void MatchSteps::createWreck(Player& player) const
{
    Logger::getInstance().logf(0, "[Player: %d] createTankHusk", player.getId());
    World& world = services.world();
    Tank* tank = player.getTank();
    irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr;
    physics::RigidBody* tankBody = tank ? tank->getBody() : nullptr;
    physics::PhysicsWorld* physicsWorld = world.getPhysicsWorld();
    irr::scene::ISceneManager* scene = services.sceneManager();
    // Without any of the four nothing changes, and an older wreck stays as well.
    if (!platform || !tankBody || !physicsWorld || !scene)
    {
        Logger::getInstance().logf(0, "[Player: %d] No wreck: the tank has no platform node or no body",
                                   player.getId());
        return;
    }
    // An older wreck goes first, before the new one is built.
    removeWreck(player);
    // Absolute positions in Irrlicht lag behind setPosition until updated, so this brings the one
    // read next up to date.
    platform->updateAbsolutePosition();
    const vector3df where = platform->getAbsolutePosition();
    services.ui().effects().addExplosion(where, vector3df(0.f, 0.f, 0.f), vector3df(5.f, 5.f, 5.f), true, nullptr);
    // The armor entry's second sound is its destroyed sound.
    const PartInfo& armorEntry =
        *TankWorkshop::getInstance()->getArmor(static_cast<irr::u32>(tank->getArmor()->getIndex()));
    // An armor entry with fewer than two sound paths gives no destroyed sound.
    if (armorEntry.soundPaths.size() > 1)
        playSoundAt(armorEntry.soundPaths[1].c_str(), where, kDestroyedSoundMaxDistance, kDestroyedSoundMinDistance);
    // The wreck takes its places from the tank's nodes before the body goes below: moving a
    // body moves its node (and the turret and barrel on it) at once.
    std::unique_ptr<Wreck> wreck = Wreck::build(*tank, player.getId(), *scene, *physicsWorld);
    moveBodyBelow(*tankBody, *platform);
    player.setWreck(std::move(wreck));
}

void MatchSteps::removeWreck(Player& player)
{
    Logger::getInstance().logf(0, "[Player: %d] removeTankHusk", player.getId());
    player.removeWreck();
}

void MatchSteps::stillTank(Tank& tank)
{
    Logger::getInstance().log(0, "resetTank");
    if (irr::scene::ISceneNode* platform = tank.getPlatform()->getNode())
        platform->setVisible(false);
    if (physics::RigidBody* body = tank.getBody())
    {
        // The body stays in the physics world, but with no forces left and, by its flag, no
        // contact response.
        body->clearForces();
        body->setCollisionFlags(physics::kNoContactResponse);
    }
    tank.getPlatform()->setDrive(0.f, 0.f);
    resetWeapon(tank.getPrimaryWeapon());
    resetWeapon(tank.getSecondaryWeapon());
}

void MatchSteps::playSoundAt(const char* file, const irr::core::vector3df& position, irr::f32 maxDistance,
                             irr::f32 minDistance) const
{
    if (ISoundController* sound = services.sound(); sound && file)
        sound->playSound(file, position, maxDistance, minDistance);
}

void MatchSteps::blowUpLandMine(LandMine& mine, const irr::core::vector3df& position) const
{
    // For example, a mine of radius 30 explodes at scale 3.
    const irr::f32 size = kExplosionScalePerRadius * mine.getRadius();
    services.ui().effects().addExplosion(position, vector3df(0.f, 0.f, 0.f), vector3df(size, size, size), true,
                                         nullptr);
    // The radius was already read above, before the mine leaves the match's entities.
    entities.removeLandMine(&mine);
}
