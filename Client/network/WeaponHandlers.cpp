// Weapons: a shell fired and gone, the secondary weapon starting, stopping and reloading,
// and land mines laid and blown up. The server decides every shot and explosion; these
// handlers show them. Each decodes its message into a struct, then applies it; the
// dispatcher has checked the size and that the message came from the current game link.
// Positions and directions are finite numbers by the time they are applied: the reader
// refuses anything else.

#include "network/NetworkController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/CombatEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PlayerEvents.h"
#include "world/Kit.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <ISceneManager.h>
#include <IrrlichtDevice.h>
#include <matrix4.h>
#include <quaternion.h>

namespace
{
// Distances (maximum, minimum) of the one-shot sounds.
constexpr irr::f32 kShotMaxDistance = 200.f;
constexpr irr::f32 kShotMinDistance = 1.f;
constexpr irr::f32 kImpactMaxDistance = 200.f;
constexpr irr::f32 kImpactMinDistance = 10.f;
constexpr irr::f32 kMineMaxDistance = 30.f;
constexpr irr::f32 kMineMinDistance = 2.f;
// The looping whistle of a flying shell.
constexpr irr::f32 kFlyByMinDistance = 2.f;
constexpr irr::f32 kFlyByMaxDistance = 20.f;
// Explosions are drawn at a tenth of the blast radius.
constexpr irr::f32 kExplosionScalePerRadius = 0.1f;

// Sound indices of the catalogue entries.
constexpr size_t kShotSound = 0;
constexpr size_t kExplosionSound = 1;
constexpr size_t kFlyBySound = 2;
constexpr size_t kDeploySound = 0;

// 72
struct NewProjectile
{
    uint32_t shooterId = 0;
    uint32_t projectileId = 0;
    irr::core::vector3df position;
    irr::core::vector3df direction;
    irr::core::vector3df rotation;
};

// 73, 79
struct Detonation
{
    uint32_t id = 0;
    irr::core::vector3df position;
};

// 78
struct NewLandMine
{
    uint32_t ownerId = 0;
    uint32_t mineId = 0;
    irr::core::vector3df position;
};

NewProjectile decodeNewProjectile(const Packet& packet)
{
    PacketReader reader(packet);
    NewProjectile message;
    message.shooterId = reader.readU32();
    message.projectileId = reader.readU32();
    message.position = reader.readFiniteVector();
    message.direction = reader.readFiniteVector();
    message.rotation = reader.readFiniteVector();
    return message;
}

Detonation decodeDetonation(const Packet& packet)
{
    PacketReader reader(packet);
    Detonation message;
    message.id = reader.readU32();
    message.position = reader.readFiniteVector();
    return message;
}

NewLandMine decodeNewLandMine(const Packet& packet)
{
    PacketReader reader(packet);
    NewLandMine message;
    message.ownerId = reader.readU32();
    message.mineId = reader.readU32();
    message.position = reader.readFiniteVector();
    return message;
}

uint32_t decodePlayerId(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readU32();
}

const PartInfo* primaryEntry(const Tank& tank)
{
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    const Weapon* primary = tank.getPrimaryWeapon();
    return catalogue && primary ? catalogue->getPrimaryWeapon(static_cast<irr::u32>(primary->getIndex())) : nullptr;
}

// Every mine is laid by the land-mine kit, whatever kit its owner carries now.
const PartInfo* landMineKitEntry()
{
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    return catalogue ? catalogue->getKit(Kit::LAND_MINES) : nullptr;
}

irr::core::vector3df explosionScale(irr::f32 radius)
{
    const irr::f32 size = kExplosionScalePerRadius * radius;
    return irr::core::vector3df(size, size, size);
}

// The node's rotation that stands the mine on ground of this slope: its up axis turned
// onto the normal. (Turning the normal onto the up axis instead, with the engine's matrix
// from a quaternion, tilts the mine the other way: against the slope.)
irr::core::vector3df groundRotation(irr::core::vector3df normal)
{
    normal.normalize();
    irr::core::quaternion turn;
    turn.rotationFromTo(irr::core::vector3df(0.f, 1.f, 0.f), normal);
    return turn.getMatrix().getRotationDegrees();
}

Tank* tankOf(const World* world, uint32_t playerId)
{
    Player* player = world ? world->getPlayer(static_cast<irr::s32>(playerId)) : nullptr;
    return player ? player->getTank() : nullptr;
}
} // namespace

void NetworkController::playSoundAt(const char* file, const irr::core::vector3df& position, irr::f32 maxDistance,
                                    irr::f32 minDistance)
{
    if (sound && file)
        sound->playSound(file, position, maxDistance, minDistance);
}

void NetworkController::onPacketNewProjectile(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewProjectile()");
    const NewProjectile message = decodeNewProjectile(packet);
    Player* shooter = world ? world->getPlayer(static_cast<irr::s32>(message.shooterId)) : nullptr;
    Tank* tank = shooter ? shooter->getTank() : nullptr;
    if (!tank)
        return;

    const PartInfo* entry = primaryEntry(*tank);
    playSoundAt(catalogueSound(entry, kShotSound), platformPosition(*tank), kShotMaxDistance, kShotMinDistance);
    std::unique_ptr<Projectile> shell = tank->shootPrimary();
    shell->setOwner(shooter);
    shell->moveTo(message.position);
    shell->setDirection(message.direction);
    shell->setIndex(static_cast<irr::s32>(message.projectileId));
    irr::scene::ISceneNode* node = shell->getNode();
    if (node)
        node->setRotation(message.rotation);
    const char* flyBy = catalogueSound(entry, kFlyBySound);
    if (node && sound && flyBy)
        sound->createSoundSceneNode(flyBy, node, false, true, kFlyByMinDistance, kFlyByMaxDistance);

    world->addProjectile(std::move(shell));
    IMatchEffects& effects = ui().effects();
    effects.addMuzzleFlash(*tank, true);
    if (node && effects.getParticleEffectsLevel() >= 1)
        effects.addProjectileTrail(node);
    ICameraDirector& view = ui().camera();
    if (shooter == world->getLocalPlayer() || shooter == view.getFollowedPlayer())
    {
        view.setFollowedProjectile(message.projectileId);
        if (view.getPreviousCameraMode() == kCameraProjectile)
            view.setCameraMode(kCameraProjectile);
    }
    Logger::getInstance().log(0, "New Projectile");
}

void NetworkController::onPacketDeleteProjectile(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteProjectile()");
    const Detonation message = decodeDetonation(packet);
    Projectile* shell = world ? world->getProjectile(static_cast<irr::s32>(message.id)) : nullptr;
    if (shell)
    {
        const Player* owner = shell->getOwner();
        const Tank* tank = owner ? owner->getTank() : nullptr;
        if (tank && tank->getPrimaryWeapon())
            playSoundAt(catalogueSound(primaryEntry(*tank), kExplosionSound), message.position, kImpactMaxDistance,
                        kImpactMinDistance);
        takeEffectsOff(*shell, *world->getDevice()->getSceneManager());
        ui().effects().addExplosion(message.position, irr::core::vector3df(0.f, 0.f, 0.f),
                                    explosionScale(shell->getRadius()), true, shell);
        world->removeProjectile(shell);
    }
    Logger::getInstance().log(0, "Delete projectile");
}

void NetworkController::onPacketTankShootSecondaryStart(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStart()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank* tank = tankOf(world, playerId);
    if (!tank)
        return;
    if (Weapon* secondary = tank->getSecondaryWeapon())
    {
        secondary->setFiring(true);
        setSecondaryFireVolume(*tank, sound ? sound->getSoundVolume() : 0.f);
        ui().effects().addMuzzleFlash(*tank, false);
    }
    Logger::getInstance().logf(0, "[Player: %u] Tank start shooting secondary weapon", playerId);
}

void NetworkController::onPacketTankShootSecondaryStop(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStop()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank* tank = tankOf(world, playerId);
    if (!tank)
        return;
    if (Weapon* secondary = tank->getSecondaryWeapon())
    {
        secondary->setFiring(false);
        setSecondaryFireVolume(*tank, 0.f);
    }
    Logger::getInstance().logf(0, "[Player: %u] Tank stops shooting secondary weapon", playerId);
}

void NetworkController::onPacketTankReloadSecondary(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankReloadSecondary()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank* tank = world ? livingTank(world->getPlayer(static_cast<irr::s32>(playerId))) : nullptr;
    if (!tank)
        return;
    // The countdown itself runs in the World's frame update.
    if (Weapon* secondary = tank->getSecondaryWeapon())
        secondary->startReload();
    Logger::getInstance().logf(0, "[Player: %u] Reloads secondary weapon", playerId);
}

void NetworkController::onPacketNewLandMine(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewLandMine()");
    const NewLandMine message = decodeNewLandMine(packet);
    Player* owner = world ? world->getPlayer(static_cast<irr::s32>(message.ownerId)) : nullptr;
    Tank* tank = owner ? owner->getTank() : nullptr;
    Kit* kit = tank ? tank->getKit() : nullptr;
    if (!kit)
        return;
    // The server already decided the mine may be laid: the kit's cooldown must not block it.
    kit->setLastUse(0);
    std::unique_ptr<LandMine> mine = tank->deployLandMine();
    if (!mine)
    {
        Logger::getInstance().logf(0, "[Player: %u] New land mine, but the tank has no land-mine kit", message.ownerId);
        return;
    }
    mine->moveTo(message.position);
    mine->setIndex(static_cast<irr::s32>(message.mineId));
    mine->setOwner(owner);
    if (irr::scene::ISceneNode* node = mine->getNode())
        node->setRotation(groundRotation(ui().effects().getTerrainNormal(message.position)));
    playSoundAt(catalogueSound(landMineKitEntry(), kDeploySound), message.position, kMineMaxDistance, kMineMinDistance);
    world->addLandMine(std::move(mine));
    Logger::getInstance().log(0, "New land mine");
}

void NetworkController::onPacketDeleteLandMine(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteLandMine()");
    const Detonation message = decodeDetonation(packet);
    if (LandMine* mine = world ? world->getLandMine(static_cast<irr::s32>(message.id)) : nullptr)
    {
        const Player* owner = mine->getOwner();
        if (owner && owner->getTank())
            playSoundAt(catalogueSound(landMineKitEntry(), kExplosionSound), message.position, kMineMaxDistance,
                        kMineMinDistance);
        blowUpLandMine(*mine, message.position);
    }
    Logger::getInstance().log(0, "Delete land mine");
}

void NetworkController::blowUpLandMine(LandMine& mine, const irr::core::vector3df& position)
{
    ui().effects().addExplosion(position, irr::core::vector3df(0.f, 0.f, 0.f), explosionScale(mine.getRadius()), true,
                                nullptr);
    world->removeLandMine(&mine);
}
