#pragma once

#include "match/MatchCombat.h"
#include "match/MatchPowerUps.h"
#include "match/MatchSteps.h"
#include "match/MatchTanks.h"
#include "network/GameEvents.h"
#include "world/MatchEntities.h"

class MatchServices;

// One match: made when a map status was accepted and its map loaded, ended by the next
// map status or the end of the game link. It applies what the server says during the
// match (tanks, fight, power-ups, the end-of-match table) and, ending, takes with it what
// lived for the match: every tank and wreck, and its own store of shells, mines and
// power-up crates (with their nodes and bodies). The players, their records and the teams
// belong to the World and stay. Main thread only.
class Match
{
public:
    explicit Match(const MatchServices& services);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // Events that need no match are the host's; they are ignored here.
    void apply(const GameEvent& event);
    // A player is leaving the game: its shells and mines go with it.
    void removeExplosivesOf(const Player& player);
    // What this match fired, laid and placed (the World shows it read-only while it runs).
    MatchEntities& getEntities() { return entities; }

private:
    // The end-of-match table: the winner circled, the tanks silent, the physics still.
    void showEndTable();

    const MatchServices& services;
    MatchEntities entities; // first made, last gone: the parts below borrow it
    MatchSteps steps;
    MatchTanks tanks;
    MatchCombat combat;
    MatchPowerUps powerUps;
};
