// The fight: a shell fired and gone, the secondary weapon starting, stopping and reloading,
// land mines laid and blown up, a hit that costs a tank hit points, a tank destroyed, and
// power-up crates placed, used and gone. The server decides every shot, hit and kill;
// these handlers decode and check them; the match keeps the hit points and the records and
// shows them. The dispatcher has checked the size, that the message came from the current
// game link and that a match runs. Positions and directions are finite numbers by the time
// they are applied: the reader refuses anything else.

#include "network/CombatHandlers.h"

#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/HandlerContext.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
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

// Reads the fields in wire order: shooter id, projectile id, then three vectors. Reordering these
// reads would shift every later field, because the reader moves forward only.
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

// One decoder serves both the shell and the land-mine deletion, since both handlers resolve the id
// at IdPositionMessage::id. The id means a projectile or a mine depending only on which handler
// calls it.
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

// Reads only the leading 32-bit id. The three secondary-weapon handlers share this helper, and
// each checks that id against the offset of IdMessage::id.
uint32_t decodePlayerId(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readU32();
}

// 80
struct Damage
{
    uint32_t victimId = 0;
    uint32_t attackerId = 0;
    uint32_t sourceId = 0; // the projectile, or the land mine for kind 5
    irr::core::vector3df position;
    uint32_t damage = 0;
    // Stored from readFlag; the padding that follows it on the wire is skipped in decodeDamage
    // rather than kept here.
    bool removeSource = false;
    uint32_t weaponIndex = 0;
    uint32_t kind = 0;
};

// 101
struct Score
{
    uint32_t killerId = 0;
    uint32_t victimId = 0;
    uint32_t weaponIndex = 0;
    uint32_t kind = 0;
};

Damage decodeDamage(const Packet& packet)
{
    PacketReader reader(packet);
    Damage message;
    message.victimId = reader.readU32();
    message.attackerId = reader.readU32();
    message.sourceId = reader.readU32();
    message.position = reader.readFiniteVector();
    message.damage = reader.readU32();
    message.removeSource = reader.readFlag();
    // Skips exactly the size of DamageMessage::padding, so that weaponIndex and kind are read at
    // their offsets in the message. Without the skip, both would take their bytes from the
    // padding.
    reader.skip(sizeof(DamageMessage::padding));
    message.weaponIndex = reader.readU32();
    message.kind = reader.readU32();
    return message;
}

Score decodeScore(const Packet& packet)
{
    PacketReader reader(packet);
    Score message;
    message.killerId = reader.readU32();
    message.victimId = reader.readU32();
    message.weaponIndex = reader.readU32();
    message.kind = reader.readU32();
    return message;
}

// 81
struct NewPowerUp
{
    uint32_t powerUpId = 0;
    uint32_t kind = 0;
    irr::core::vector3df position;
    irr::core::vector3df rotation;
};

// 82
struct UsePowerUp
{
    uint32_t powerUpId = 0;
    uint32_t playerId = 0;
    uint32_t kind = 0;
    // Chooses whether onPacketTankUsePowerUp looks up a crate at all; when it is false, powerUpId
    // is never used.
    bool fromCrate = false;
};

NewPowerUp decodeNewPowerUp(const Packet& packet)
{
    PacketReader reader(packet);
    NewPowerUp message;
    message.powerUpId = reader.readU32();
    message.kind = reader.readU32();
    message.position = reader.readFiniteVector();
    message.rotation = reader.readFiniteVector();
    return message;
}

UsePowerUp decodeUsePowerUp(const Packet& packet)
{
    PacketReader reader(packet);
    UsePowerUp message;
    message.powerUpId = reader.readU32();
    message.playerId = reader.readU32();
    message.kind = reader.readU32();
    message.fromCrate = reader.readFlag();
    return message;
}

} // namespace

void CombatHandlers::onPacketNewProjectile(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewProjectile()");
    // Decoding comes first, checks second, and apply comes only after every read and check has
    // passed.
    const NewProjectile message = decodeNewProjectile(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(NewProjectileMessage, shooterId);
    // The shooter id is resolved twice, as a player and as that player's tank. Both checks carry
    // the shooter field's offset, so either refusal names the same field.
    Player& shooter = check.player(context.state(), message.shooterId, idOffset);
    Tank& tank = check.tankOf(context.state(), message.shooterId, idOffset);
    // The projectile id is vetted against the match state before the event carries it. Its offset
    // is that of projectileId in NewProjectileMessage.
    check.newProjectile(context.state(), message.projectileId, offsetof(NewProjectileMessage, projectileId));
    context.events().apply(event::ProjectileFired{&shooter, &tank, message.projectileId, message.position,
                                                  message.direction, message.rotation});
}

void CombatHandlers::onPacketDeleteProjectile(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteProjectile()");
    const Detonation message = decodeDetonation(packet);
    // The shell must be known to the match state before its detonation event can hold a reference
    // to it.
    Projectile& shell =
        PacketValidator(packet).projectile(context.state(), message.id, offsetof(IdPositionMessage, id));
    context.events().apply(event::ProjectileDetonated{&shell, message.position});
}

void CombatHandlers::onPacketTankShootSecondaryStart(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStart()");
    const uint32_t playerId = decodePlayerId(packet);
    // Start and stop accept any tank of the player through tankOf. Reload, below, goes through
    // livingTankOf instead.
    Tank& tank = PacketValidator(packet).tankOf(context.state(), playerId, offsetof(IdMessage, id));
    context.events().apply(event::SecondaryFireStarted{playerId, &tank});
}

void CombatHandlers::onPacketTankShootSecondaryStop(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStop()");
    const uint32_t playerId = decodePlayerId(packet);
    Tank& tank = PacketValidator(packet).tankOf(context.state(), playerId, offsetof(IdMessage, id));
    context.events().apply(event::SecondaryFireStopped{playerId, &tank});
}

void CombatHandlers::onPacketTankReloadSecondary(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankReloadSecondary()");
    const uint32_t playerId = decodePlayerId(packet);
    // This is the one secondary-weapon message that uses livingTankOf rather than tankOf.
    Tank& tank = PacketValidator(packet).livingTankOf(context.state(), playerId, offsetof(IdMessage, id));
    context.events().apply(event::SecondaryReloaded{playerId, &tank});
}

void CombatHandlers::onPacketNewLandMine(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewLandMine()");
    const NewLandMine message = decodeNewLandMine(packet);
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(NewLandMineMessage, ownerId);
    Player& owner = check.player(context.state(), message.ownerId, idOffset);
    Tank& tank = check.tankOf(context.state(), message.ownerId, idOffset);
    // Refuses a mine from a tank whose getKit() returns null. The offset given is the owner's,
    // because the kit belongs to the owner's tank.
    check.require(tank.getKit() != nullptr, "A land mine of a tank without a kit", idOffset);
    // The mine id is checked after the owner and kit, at the offset of
    // NewLandMineMessage::landMineId.
    check.newLandMine(context.state(), message.mineId, offsetof(NewLandMineMessage, landMineId));
    context.events().apply(event::LandMineLaid{&owner, &tank, message.mineId, message.position});
}

void CombatHandlers::onPacketDeleteLandMine(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteLandMine()");
    const Detonation message = decodeDetonation(packet);
    // The mine must already exist in the match state; the reported position is passed on as
    // decoded.
    LandMine& mine = PacketValidator(packet).landMine(context.state(), message.id, offsetof(IdPositionMessage, id));
    context.events().apply(event::LandMineDetonated{&mine, message.position});
}

void CombatHandlers::onPacketDamage(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDamage()");
    const Damage message = decodeDamage(packet);
    const PacketValidator check(packet);
    Player& victim = check.player(context.state(), message.victimId, offsetof(DamageMessage, victimId));
    // The victim must have a tank as well as be a player. The returned tank is not kept, because
    // the event takes the victim player.
    check.tankOf(context.state(), message.victimId, offsetof(DamageMessage, victimId));
    // The attacker only has to be a known player; no tank lookup is made for it.
    Player& attacker = check.player(context.state(), message.attackerId, offsetof(DamageMessage, attackerId));
    // sourceId, damage, weaponIndex and kind are passed on as decoded, with no check in this
    // handler.
    context.events().apply(event::DamageDealt{&victim, &attacker, message.sourceId, message.position, message.damage,
                                              message.removeSource, message.weaponIndex, message.kind});
}

void CombatHandlers::onPacketScore(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketScore()");
    const Score message = decodeScore(packet);
    const PacketValidator check(packet);
    // Killer and victim only have to be players. Unlike damage, neither needs a tank here.
    Player& killer = check.player(context.state(), message.killerId, offsetof(ScoreMessage, killerId));
    Player& victim = check.player(context.state(), message.victimId, offsetof(ScoreMessage, victimId));
    context.events().apply(event::TankDestroyed{&killer, &victim, message.weaponIndex, message.kind});
}

void CombatHandlers::onPacketNewPowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewPowerUp()");
    const NewPowerUp message = decodeNewPowerUp(packet);
    const PacketValidator check(packet);
    // The bound is checked before the workshop lookup, so getPowerUp never receives a kind at or
    // above KIND_COUNT. For example, kind == KIND_COUNT is refused at this line.
    check.require(message.kind < PowerUp::KIND_COUNT, "No power-up of that kind", offsetof(NewPowerUpMessage, kind));
    const PowerUp* kindTemplate = TankWorkshop::getInstance()->getPowerUp(message.kind);
    // A kind inside the range can still have no template, so the returned pointer is checked as
    // well. Both refusals point at the kind field.
    check.require(kindTemplate != nullptr, "No power-up of that kind", offsetof(NewPowerUpMessage, kind));
    // The crate id is vetted last, after the kind has proved usable.
    check.newPowerUp(context.state(), message.powerUpId, offsetof(NewPowerUpMessage, powerUpId));
    // The event carries the workshop template pointer rather than the raw kind.
    context.events().apply(event::PowerUpPlaced{message.powerUpId, kindTemplate, message.position, message.rotation});
}

void CombatHandlers::onPacketTankUsePowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankUsePowerUp()");
    const UsePowerUp message = decodeUsePowerUp(packet);
    const PacketValidator check(packet);
    // Only the range of kind is checked here; unlike onPacketNewPowerUp, no template is looked up.
    check.require(message.kind < PowerUp::KIND_COUNT, "No power-up of that kind",
                  offsetof(TankUsePowerUpMessage, kind));
    const size_t idOffset = offsetof(TankUsePowerUpMessage, playerId);
    Player& player = check.player(context.state(), message.playerId, idOffset);
    // Using a power-up requires livingTankOf, whereas firing a shell goes through tankOf.
    Tank& tank = check.livingTankOf(context.state(), message.playerId, idOffset);
    // The crate may have gone already; the power-up still counts.
    PowerUp* crate = message.fromCrate
                         ? context.state().getMatchEntities().getPowerUp(static_cast<irr::s32>(message.powerUpId))
                         : nullptr;
    // crate is null either when fromCrate is false or when the lookup finds nothing. The event
    // receives fromCrate too, so it can tell these two cases apart.
    context.events().apply(event::PowerUpUsed{&player, &tank, message.kind, message.fromCrate, crate});
}

void CombatHandlers::PacketDeletePowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "PacketDeletePowerUp()");
    PacketReader reader(packet);
    // Reads the single id inline, the same layout decodePlayerId reads for IdMessage.
    const uint32_t powerUpId = reader.readU32();
    // The crate must exist in the match state before its removal is applied.
    PowerUp& crate = PacketValidator(packet).powerUp(context.state(), powerUpId, offsetof(IdMessage, id));
    context.events().apply(event::PowerUpRemoved{&crate});
}
