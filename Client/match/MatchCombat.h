#pragma once

#include "network/GameEvents.h"

#include <vector>

class MatchEntities;
class MatchServices;
class MatchSteps;
class Projectile;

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

    // A shell is listed with its node at once, so that the messages after it find it; what
    // makes it seen and heard waits for the frame (finishArrivals).
    void apply(const event::ProjectileFired& fired);
    void apply(const event::ProjectileDetonated& detonated) const;
    void apply(const event::SecondaryFireStarted& started) const;
    void apply(const event::SecondaryFireStopped& stopped) const;
    void apply(const event::SecondaryReloaded& reloaded) const;
    void apply(const event::LandMineLaid& laid) const;
    void apply(const event::LandMineDetonated& detonated) const;
    void apply(const event::DamageDealt& damage) const;
    void apply(const event::TankDestroyed& kill) const;
    // Once a frame, after the network's messages: the shells that arrived and still fly get
    // their body, their shot and whistle, the barrel's flash and their trail, and the
    // projectile camera. A shell that gave way to newer ones, or was deleted, within the
    // same frame never gets them: a server that fires thousands at once costs the game
    // only the newest it keeps.
    void finishArrivals();

private:
    void dressShell(Projectile& shell) const;
    void followShot(const Player& shooter, uint32_t projectileId) const;
    void showHitOnOwnTank(const Player& attacker, const Tank& ownTank) const;
    void removeDamageSource(SourceKind kind, uint32_t sourceId, const irr::core::vector3df& position) const;

    const MatchServices& services;
    MatchEntities& entities;
    const MatchSteps& steps;
    std::vector<irr::s32> arrivals; // the ids of this frame's new shells, at most a full list
};
