#pragma once

#include "network/GameEvents.h"

class MatchEntities;
class MatchServices;
class MatchSteps;

// The fight of a running match: shells fired and gone, the secondary weapon starting,
// stopping and reloading, land mines laid and blown up, damage and kills. The server
// decides every shot, hit and kill; this shows them and keeps the tanks' hit points and
// the players' records. Main thread only.
class MatchCombat
{
public:
    MatchCombat(const MatchServices& services, MatchEntities& entities, const MatchSteps& steps)
        : services(services), entities(entities), steps(steps)
    {
    }

    void apply(const event::ProjectileFired& fired) const;
    void apply(const event::ProjectileDetonated& detonated) const;
    void apply(const event::SecondaryFireStarted& started) const;
    void apply(const event::SecondaryFireStopped& stopped) const;
    void apply(const event::SecondaryReloaded& reloaded) const;
    void apply(const event::LandMineLaid& laid) const;
    void apply(const event::LandMineDetonated& detonated) const;
    void apply(const event::DamageDealt& damage) const;
    void apply(const event::TankDestroyed& kill) const;

private:
    void followShot(const Player& shooter, uint32_t projectileId) const;
    void showHitOnOwnTank(const Player& attacker, const Tank& ownTank) const;
    void removeDamageSource(SourceKind kind, uint32_t sourceId, const irr::core::vector3df& position) const;

    const MatchServices& services;
    MatchEntities& entities;
    const MatchSteps& steps;
};
