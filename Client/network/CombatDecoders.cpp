// The fight: a shell fired and gone, the secondary weapon starting, stopping and reloading,
// land mines laid and blown up, a hit that costs a tank hit points, a tank destroyed, and
// power-up crates placed, used and gone. The server decides every shot, hit and kill;
// these decoders read and check them; the match keeps the hit points and the records and
// shows them. Each reads the whole message first and checks it after, so a message that is
// both malformed and names an unknown id is refused for the same reason as ever. The
// dispatcher has checked the size, that the message came from the current game link and
// that a match runs. Positions and directions are finite numbers by the time they are
// applied: the reader refuses anything else.

#include "network/CombatDecoders.h"

#include "core/Logger.h"
#include "network/HandlerContext.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/MatchEntities.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/World.h"

#include <cstddef>

namespace
{
// The secondary weapon's messages name a player whose tank they act on.
template <typename SecondaryEvent>
SecondaryEvent decodeSecondary(const Packet& packet, const World& world, bool living)
{
    PacketReader reader(packet);
    SecondaryEvent secondary;
    secondary.playerId = reader.readU32();
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(IdMessage, id);
    secondary.tank = living ? &check.livingTankOf(world, secondary.playerId, idOffset)
                            : &check.tankOf(world, secondary.playerId, idOffset);
    return secondary;
}

// What dealt the damage or made the kill. Every value is taken: one the list lacks is
// shown as a suicide.
SourceKind readSourceKind(PacketReader& reader)
{
    return static_cast<SourceKind>(reader.readU32());
}
} // namespace

event::ProjectileFired CombatDecoders::newProjectile(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketNewProjectile()");
    PacketReader reader(packet);
    event::ProjectileFired fired;
    const uint32_t shooterId = reader.readU32();
    fired.projectileId = reader.readU32();
    fired.position = reader.readFiniteVector();
    fired.direction = reader.readFiniteVector();
    fired.rotation = reader.readFiniteVector();
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(NewProjectileMessage, shooterId);
    fired.shooter = &check.player(context.state(), shooterId, idOffset);
    fired.tank = &check.tankOf(context.state(), shooterId, idOffset);
    check.newProjectile(context.state(), fired.projectileId, offsetof(NewProjectileMessage, projectileId));
    // A full list takes the shell all the same: that its oldest gives way is told once a link.
    if (context.state().getMatchEntities().getProjectiles().size() >= MatchEntities::kMaxProjectiles &&
        context.firstOnLink(Refusal::Repeated, packet.type))
        Logger::getInstance().logf(1, "The match lists %zu projectiles, the most it keeps: the oldest gives way",
                                   MatchEntities::kMaxProjectiles);
    return fired;
}

event::ProjectileDetonated CombatDecoders::deleteProjectile(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketDeleteProjectile()");
    PacketReader reader(packet);
    event::ProjectileDetonated detonated;
    const uint32_t id = reader.readU32();
    detonated.position = reader.readFiniteVector();
    detonated.projectile = &PacketValidator(packet).projectile(context.state(), id, offsetof(IdPositionMessage, id));
    return detonated;
}

event::SecondaryFireStarted CombatDecoders::secondaryStart(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStart()");
    return decodeSecondary<event::SecondaryFireStarted>(packet, context.state(), false);
}

event::SecondaryFireStopped CombatDecoders::secondaryStop(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketTankShootSecondaryStop()");
    return decodeSecondary<event::SecondaryFireStopped>(packet, context.state(), false);
}

event::SecondaryReloaded CombatDecoders::secondaryReload(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketTankReloadSecondary()");
    return decodeSecondary<event::SecondaryReloaded>(packet, context.state(), true);
}

event::LandMineLaid CombatDecoders::newLandMine(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketNewLandMine()");
    PacketReader reader(packet);
    event::LandMineLaid laid;
    const uint32_t ownerId = reader.readU32();
    laid.mineId = reader.readU32();
    laid.position = reader.readFiniteVector();
    const PacketValidator check(packet);
    const size_t idOffset = offsetof(NewLandMineMessage, ownerId);
    laid.owner = &check.player(context.state(), ownerId, idOffset);
    laid.tank = &check.tankOf(context.state(), ownerId, idOffset);
    check.require(laid.tank->getKit() != nullptr, "A land mine of a tank without a kit", idOffset);
    check.newLandMine(context.state(), laid.mineId, offsetof(NewLandMineMessage, landMineId));
    return laid;
}

event::LandMineDetonated CombatDecoders::deleteLandMine(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketDeleteLandMine()");
    PacketReader reader(packet);
    event::LandMineDetonated detonated;
    const uint32_t id = reader.readU32();
    detonated.position = reader.readFiniteVector();
    detonated.mine = &PacketValidator(packet).landMine(context.state(), id, offsetof(IdPositionMessage, id));
    return detonated;
}

event::DamageDealt CombatDecoders::damage(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketDamage()");
    PacketReader reader(packet);
    event::DamageDealt hit;
    const uint32_t victimId = reader.readU32();
    const uint32_t attackerId = reader.readU32();
    hit.sourceId = reader.readU32();
    hit.position = reader.readFiniteVector();
    hit.damage = reader.readU32();
    hit.removeSource = reader.readFlag();
    reader.skip(sizeof(DamageMessage::padding));
    hit.weaponIndex = reader.readU32();
    hit.kind = readSourceKind(reader);
    const PacketValidator check(packet);
    hit.victim = &check.player(context.state(), victimId, offsetof(DamageMessage, victimId));
    check.tankOf(context.state(), victimId, offsetof(DamageMessage, victimId));
    hit.attacker = &check.player(context.state(), attackerId, offsetof(DamageMessage, attackerId));
    return hit;
}

event::TankDestroyed CombatDecoders::score(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketScore()");
    PacketReader reader(packet);
    event::TankDestroyed kill;
    const uint32_t killerId = reader.readU32();
    const uint32_t victimId = reader.readU32();
    kill.weaponIndex = reader.readU32();
    kill.kind = readSourceKind(reader);
    const PacketValidator check(packet);
    kill.killer = &check.player(context.state(), killerId, offsetof(ScoreMessage, killerId));
    kill.victim = &check.player(context.state(), victimId, offsetof(ScoreMessage, victimId));
    return kill;
}

event::PowerUpPlaced CombatDecoders::newPowerUp(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketNewPowerUp()");
    PacketReader reader(packet);
    event::PowerUpPlaced placed;
    placed.powerUpId = reader.readU32();
    const uint32_t kind = reader.readU32();
    placed.position = reader.readFiniteVector();
    placed.rotation = reader.readFiniteVector();
    const PacketValidator check(packet);
    check.require(kind < PowerUp::KIND_COUNT, "No power-up of that kind", offsetof(NewPowerUpMessage, kind));
    placed.kindTemplate = TankWorkshop::getInstance()->getPowerUp(kind);
    check.require(placed.kindTemplate != nullptr, "No power-up of that kind", offsetof(NewPowerUpMessage, kind));
    check.newPowerUp(context.state(), placed.powerUpId, offsetof(NewPowerUpMessage, powerUpId));
    return placed;
}

event::PowerUpUsed CombatDecoders::usePowerUp(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketTankUsePowerUp()");
    PacketReader reader(packet);
    event::PowerUpUsed used;
    const uint32_t powerUpId = reader.readU32();
    const uint32_t playerId = reader.readU32();
    used.kind = reader.readU32();
    used.fromCrate = reader.readFlag();
    const PacketValidator check(packet);
    check.require(used.kind < PowerUp::KIND_COUNT, "No power-up of that kind", offsetof(TankUsePowerUpMessage, kind));
    const size_t idOffset = offsetof(TankUsePowerUpMessage, playerId);
    used.player = &check.player(context.state(), playerId, idOffset);
    used.tank = &check.livingTankOf(context.state(), playerId, idOffset);
    // The crate may have gone already; the power-up still counts.
    if (used.fromCrate)
        used.crate = context.state().getMatchEntities().getPowerUp(static_cast<irr::s32>(powerUpId));
    return used;
}

event::PowerUpRemoved CombatDecoders::deletePowerUp(const Packet& packet) const
{
    Logger::getInstance().log(0, "PacketDeletePowerUp()");
    PacketReader reader(packet);
    const uint32_t powerUpId = reader.readU32();
    return event::PowerUpRemoved{&PacketValidator(packet).powerUp(context.state(), powerUpId, offsetof(IdMessage, id))};
}
