// Weapons: a shell fired and gone, the secondary weapon starting, stopping and reloading,
// and land mines laid and blown up. The server decides every shot and explosion; these
// handlers decode and check them; the match shows them. The dispatcher has checked the size,
// that the message came from the current game link and that a match runs.
// Positions and directions are finite numbers by the time they are applied: the reader
// refuses anything else.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/World.h"

#include <cstddef>

namespace
{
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

} // namespace

void NetworkController::onPacketNewProjectile(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewProjectile()");
    const NewProjectile message = decodeNewProjectile(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(NewProjectileMessage, shooterId);
    Player& shooter = check.player(state(), message.shooterId, idOffset);
    Tank& tank = check.tankOf(state(), message.shooterId, idOffset);
    events->apply(event::ProjectileFired{&shooter, &tank, message.projectileId, message.position, message.direction,
                                         message.rotation});
}

void NetworkController::onPacketDeleteProjectile(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteProjectile()");
    const Detonation message = decodeDetonation(packet);
    Projectile& shell = PacketValidator(packet).projectile(state(), message.id, offsetof(IdPositionMessage, id));
    events->apply(event::ProjectileDetonated{&shell, message.position});
}

void NetworkController::onPacketTankShootSecondaryStart(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStart()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank& tank = PacketValidator(packet).tankOf(state(), playerId, offsetof(IdMessage, id));
    events->apply(event::SecondaryFireStarted{playerId, &tank});
}

void NetworkController::onPacketTankShootSecondaryStop(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStop()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank& tank = PacketValidator(packet).tankOf(state(), playerId, offsetof(IdMessage, id));
    events->apply(event::SecondaryFireStopped{playerId, &tank});
}

void NetworkController::onPacketTankReloadSecondary(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankReloadSecondary()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank& tank = PacketValidator(packet).livingTankOf(state(), playerId, offsetof(IdMessage, id));
    events->apply(event::SecondaryReloaded{playerId, &tank});
}

void NetworkController::onPacketNewLandMine(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewLandMine()");
    const NewLandMine message = decodeNewLandMine(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(NewLandMineMessage, ownerId);
    Player& owner = check.player(state(), message.ownerId, idOffset);
    Tank& tank = check.tankOf(state(), message.ownerId, idOffset);
    check.require(tank.getKit() != nullptr, "A land mine of a tank without a kit", idOffset);
    events->apply(event::LandMineLaid{&owner, &tank, message.mineId, message.position});
}

void NetworkController::onPacketDeleteLandMine(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteLandMine()");
    const Detonation message = decodeDetonation(packet);
    LandMine& mine = PacketValidator(packet).landMine(state(), message.id, offsetof(IdPositionMessage, id));
    events->apply(event::LandMineDetonated{&mine, message.position});
}
