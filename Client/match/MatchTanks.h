#pragma once

#include "network/GameEvents.h"

class MatchServices;
class MatchSteps;

// The tank messages of a running match: a new tank for a player, a respawn, the moves,
// aims and full states that keep every tank where its driver has it, a team switch and a
// tank given up for the workshop. Main thread only.
class MatchTanks
{
public:
    MatchTanks(const MatchServices& services, const MatchSteps& steps) : services(services), steps(steps) {}

    void apply(const event::TankSet& set) const;
    void apply(const event::TankRespawned& respawn) const;
    void apply(const event::TankMoved& move) const;
    void apply(const event::TankAimed& aim) const;
    void apply(const event::TankStateReported& state) const;
    void apply(const event::TeamSwitched& change) const;
    void apply(const event::TankDeleted& deleted) const;

private:
    void showOwnRespawn(Player& player, Tank& tank) const;

    const MatchServices& services;
    const MatchSteps& steps;
};
