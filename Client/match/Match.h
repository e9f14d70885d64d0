#pragma once

#include "match/MatchCombat.h"
#include "match/MatchMap.h"
#include "match/MatchPowerUps.h"
#include "match/MatchSteps.h"
#include "match/MatchTanks.h"
#include "network/GameEvents.h"
#include "world/MatchEntities.h"

class MatchServices;

#include <memory>

// One match: made when a map status was accepted, ended by the next map status or the end of
// the game link. It owns everything that lives for one map, made in order of dependency and
// ended in reverse: the map it plays on (its physics world, scene, rules and teams, camera
// and effects: MatchMap), its store of shells, mines and power-up crates, and every tank and
// wreck built during it. It applies what the server says during the match (tanks, fight,
// power-ups, the end-of-match table). The players and their kill and death counts belong to
// the World and stay. Main thread only.
class Match
{
public:
    // Loads the announced map and starts on it.
    Match(const MatchServices& services, const event::MapAnnounced& map);
    // A match on the World as it is, without a map of its own: for harnesses that feed
    // in-match messages to a World they set up themselves. The program never makes one.
    explicit Match(const MatchServices& services);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    void apply(const MatchEvent& event);
    // Once a frame, after the network's messages (MatchCombat::finishArrivals).
    void finishArrivals() { combat.finishArrivals(); }
    // A player is leaving the game: its shells and mines go with it.
    void removeExplosivesOf(const Player& player);
    // What this match fired, laid and placed (the World shows it read-only while it runs).
    MatchEntities& getEntities() { return entities; }

private:
    // The end-of-match table: the winner circled, the tanks silent, the physics still.
    void showEndTable();

    const MatchServices& services;
    std::unique_ptr<MatchMap> map; // first made, last gone: everything below lives on it
    MatchEntities entities; // the parts below borrow it
    MatchSteps steps;
    MatchTanks tanks;
    MatchCombat combat;
    MatchPowerUps powerUps;
};
