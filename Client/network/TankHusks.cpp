// Wrecks of destroyed tanks: an explosion, the armor's destroyed sound and three husk
// parts (armor, turret, barrel) built from the catalogue's destroyed models and thrown by
// random impulses. A husk has no record but its names: the node and the body of each part
// are called "HUSK_ARMOR_<player id>" and so on, which is how the wreck is found again to
// remove it and how the View finds the armor husk to put fire and smoke on it.

#include "network/NetworkController.h"

#include "core/GameRandom.h"
#include "core/ISoundController.h"
#include "core/Logger.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "world/Armor.h"
#include "world/Barrel.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Turret.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>
#include <IrrlichtDevice.h>
#include <matrix4.h>

#include <string>
#include <vector>

namespace
{
using irr::core::vector3df;

// Husks collide with static scenery (2), terrain (4), husks (8), tanks (16, 64) and the
// invisible walls (256).
constexpr int kHuskGroup = 8;
constexpr int kHuskMask = 350;
// The dead tank's body waits this far below the wreck, out of its way.
constexpr irr::f32 kBodyBelowPlatform = 49.5f;
constexpr irr::f32 kArmorHuskRaise = 0.5f;
// Bullet's no-contact-response flag: the dead tank no longer collides.
constexpr int kNoContactResponse = 4;
constexpr irr::f32 kDestroyedSoundMaxDistance = 200.f;
constexpr irr::f32 kDestroyedSoundMinDistance = 20.f;

struct HuskPart
{
    const char* prefix;
    irr::f32 mass;
    vector3df scaling;
    irr::f32 impulseSpread; // the impulse is 800 + spread x u; 0: none
};
constexpr irr::f32 kImpulseBase = 800.f;
const HuskPart kArmorHusk{"HUSK_ARMOR_", 2000.f, vector3df(1.f, 1.f, 1.f), 0.f};
const HuskPart kTurretHusk{"HUSK_TURRET_", 100.f, vector3df(1.f, 1.f, 1.f), 200.f};
const HuskPart kBarrelHusk{"HUSK_BARREL_", 50.f, vector3df(2.f, 2.f, 1.f), 400.f};
const HuskPart* const kHuskParts[] = {&kArmorHusk, &kTurretHusk, &kBarrelHusk};

irr::f32 randomUnit()
{
    return static_cast<irr::f32>(gameRand() / 32767.0);
}

// Up, and sideways by up to as much in each horizontal direction.
void throwHusk(physics::RigidBody& body, irr::f32 spread)
{
    const irr::f32 r1 = randomUnit() * 2.f - 1.f;
    const irr::f32 r2 = randomUnit() * 2.f - 1.f;
    const irr::f32 power = kImpulseBase + spread * randomUnit();
    body.applyCentralImpulse(vector3df(power * r2, power, power * r1));
}

// One husk part: a node of the destroyed model where the live part stands, its body of
// the same name. A model that does not load leaves the part out of the wreck.
irr::scene::ISceneNode* addHuskPart(const HuskPart& part, const irr::core::stringc& modelPath,
                                    const vector3df& position, const vector3df& rotation, const std::string& id,
                                    irr::scene::ISceneManager& scene, physics::PhysicsWorld& physicsWorld)
{
    const std::string name = part.prefix + id;
    irr::scene::IAnimatedMesh* mesh = scene.getMesh(modelPath);
    irr::scene::IAnimatedMeshSceneNode* node =
        mesh ? scene.addAnimatedMeshSceneNode(mesh, nullptr, -1, position) : nullptr;
    if (!node)
    {
        Logger::getInstance().logf(1, "%s: the model %s could not be loaded", name.c_str(), modelPath.c_str());
        return nullptr;
    }
    node->setName(name.c_str());
    node->addShadowVolumeSceneNode(nullptr, -1, true, 1000.f);
    node->setRotation(rotation);
    node->updateAbsolutePosition();
    std::unique_ptr<physics::GImpactMeshShape> shape = physics::GImpactMeshShape::create(node, mesh, part.mass);
    if (shape)
        shape->setLocalScaling(part.scaling);
    physics::RigidBody* body = shape ? physicsWorld.addRigidBody(std::move(shape), kHuskGroup, kHuskMask) : nullptr;
    if (!body)
        return node; // seen, but it cannot fall: the next map clears it
    body->setName(name);
    if (part.impulseSpread > 0.f)
        throwHusk(*body, part.impulseSpread);
    return node;
}

// The tank's body goes under the wreck, turned as the platform is.
void moveBodyBelow(physics::RigidBody& body, const irr::scene::ISceneNode& platform)
{
    irr::core::matrix4 transform;
    transform.setRotationDegrees(platform.getRotation());
    transform.setTranslation(platform.getAbsolutePosition() - vector3df(0.f, kBodyBelowPlatform, 0.f));
    body.setWorldTransform(transform);
}

void playDestroyedSound(ISoundController* sound, const PartInfo& armorEntry, const vector3df& position)
{
    // The armor entry's second sound is its destroyed sound.
    if (sound && armorEntry.soundPaths.size() > 1)
        sound->playSound(armorEntry.soundPaths[1].c_str(), position, kDestroyedSoundMaxDistance,
                         kDestroyedSoundMinDistance);
}

// Where the node stands now: its parents may have moved since the scene was last drawn.
vector3df absolutePositionOf(irr::scene::ISceneNode* node)
{
    if (!node)
        return vector3df(0.f, 0.f, 0.f);
    std::vector<irr::scene::ISceneNode*> chain;
    for (irr::scene::ISceneNode* at = node; at; at = at->getParent())
        chain.push_back(at);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        (*at)->updateAbsolutePosition();
    return node->getAbsolutePosition();
}

vector3df rotationOf(irr::scene::ISceneNode* node)
{
    return node ? node->getRotation() : vector3df(0.f, 0.f, 0.f);
}

void resetWeapon(Weapon* weapon)
{
    if (!weapon)
        return;
    weapon->setReloadCountdown(0);
    weapon->setAmmunition(weapon->getClipSize());
    weapon->setFiring(false);
}
} // namespace

void NetworkController::createTankHusk(Player& player)
{
    Logger::getInstance().logf(0, "[Player: %d] createTankHusk", player.getId());
    Tank* tank = player.getTank();
    irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr;
    physics::RigidBody* tankBody = tank ? tank->getBody() : nullptr;
    physics::PhysicsWorld* physicsWorld = world ? world->getPhysicsWorld() : nullptr;
    if (!platform || !tankBody || !physicsWorld)
    {
        Logger::getInstance().logf(0, "[Player: %d] No wreck: the tank has no platform node or no body",
                                   player.getId());
        return;
    }
    removeTankHusk(player);

    irr::scene::ISceneManager& scene = *world->getDevice()->getSceneManager();
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    const std::string id = std::to_string(player.getId());
    const vector3df platformPosition = absolutePositionOf(platform);

    ui().effects().addExplosion(platformPosition, vector3df(0.f, 0.f, 0.f), vector3df(5.f, 5.f, 5.f), true, nullptr);
    const PartInfo& armorEntry = *catalogue.getArmor(static_cast<irr::u32>(tank->getArmor()->getIndex()));
    playDestroyedSound(sound, armorEntry, platformPosition);

    moveBodyBelow(*tankBody, *platform);
    addHuskPart(kArmorHusk, armorEntry.destroyedModelPath, platformPosition + vector3df(0.f, kArmorHuskRaise, 0.f),
                rotationOf(tank->getArmor()->getNode()), id, scene, *physicsWorld);

    Turret* turret = tank->getTurret();
    irr::scene::ISceneNode* turretNode = turret->getNode();
    addHuskPart(kTurretHusk, catalogue.getTurret(static_cast<irr::u32>(turret->getIndex()))->destroyedModelPath,
                absolutePositionOf(turretNode), rotationOf(turretNode), id, scene, *physicsWorld);

    if (Barrel* barrel = turret->getBarrel())
    {
        irr::scene::ISceneNode* barrelNode = barrel->getNode();
        addHuskPart(kBarrelHusk, catalogue.getBarrel(static_cast<irr::u32>(barrel->getIndex()))->destroyedModelPath,
                    absolutePositionOf(barrelNode), rotationOf(barrelNode), id, scene, *physicsWorld);
    }
}

void NetworkController::removeTankHusk(Player& player)
{
    Logger::getInstance().logf(0, "[Player: %d] removeTankHusk", player.getId());
    physics::PhysicsWorld* physicsWorld = world ? world->getPhysicsWorld() : nullptr;
    if (!physicsWorld)
        return;
    // The bodies go at the physics world's next collision-object update, their nodes with them.
    const std::string id = std::to_string(player.getId());
    for (const HuskPart* part : kHuskParts)
        if (physics::RigidBody* body = physicsWorld->getCollisionObjectByName(part->prefix + id))
            physicsWorld->addToDeletionQueue(body);
}

void NetworkController::resetTank(Tank& tank)
{
    Logger::getInstance().log(0, "resetTank");
    if (irr::scene::ISceneNode* platform = tank.getPlatform()->getNode())
        platform->setVisible(false);
    if (physics::RigidBody* body = tank.getBody())
    {
        body->clearForces();
        body->setCollisionFlags(kNoContactResponse);
    }
    tank.getPlatform()->setDrive(0.f, 0.f);
    resetWeapon(tank.getPrimaryWeapon());
    resetWeapon(tank.getSecondaryWeapon());
}
