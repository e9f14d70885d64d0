#pragma once

#include "network/GameEvents.h"
#include "network/Packet.h"

class HandlerContext;

// The fight: shells fired and gone, the secondary weapon, land mines, power-up crates and
// their use, damage and score. The server decides every shot, hit and kill; each decoder
// reads its message straight into the match's event, with the ids it names resolved
// against the World, or throws PacketError before anything changed. The dispatcher hands
// the event to the running match; it acts on these from the current game link only, while
// a match runs, with exactly their type's size.
class CombatDecoders
{
public:
    explicit CombatDecoders(const HandlerContext& context) : context(context) {}

    // Weapons and land mines
    event::ProjectileFired newProjectile(const Packet& packet) const;
    event::ProjectileDetonated deleteProjectile(const Packet& packet) const;
    event::SecondaryFireStarted secondaryStart(const Packet& packet) const;
    event::SecondaryFireStopped secondaryStop(const Packet& packet) const;
    event::SecondaryReloaded secondaryReload(const Packet& packet) const;
    event::LandMineLaid newLandMine(const Packet& packet) const;
    event::LandMineDetonated deleteLandMine(const Packet& packet) const;
    // Damage and score
    event::DamageDealt damage(const Packet& packet) const;
    event::TankDestroyed score(const Packet& packet) const;
    // Power-up crates
    event::PowerUpPlaced newPowerUp(const Packet& packet) const;
    event::PowerUpUsed usePowerUp(const Packet& packet) const;
    event::PowerUpRemoved deletePowerUp(const Packet& packet) const;

private:
    const HandlerContext& context;
};
