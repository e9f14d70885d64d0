#pragma once

#include "network/GameEvents.h"

class MatchEntities;
class MatchServices;

// The power-ups of a running match: a crate placed, a power-up used (from a crate or from
// the player's own stock) and a crate removed. Main thread only.
class MatchPowerUps
{
public:
    MatchPowerUps(const MatchServices& services, MatchEntities& entities) : services(services), entities(entities) {}

    void apply(const event::PowerUpPlaced& placed) const;
    void apply(const event::PowerUpUsed& used) const;
    void apply(const event::PowerUpRemoved& removed) const;

private:
    const MatchServices& services;
    MatchEntities& entities;
};
