#pragma once

#include "core/EngineRef.h"
#include "world/PlayerStats.h"

#include <irrString.h>
#include <irrTypes.h>

#include <boost/shared_ptr.hpp>

#include <memory>

namespace irr::scene
{
class IBillboardTextSceneNode;
}

class Connection;
class Tank;
class Team;
class Wreck;

// One participant of the match, the local player included. A player owns its tank and its
// statistics, holds a counted reference to its name tag, and belongs to at most one team
// (which lists it; see Team). The connection is the network controller's note of the local
// player's main link, which it sets and clears; whether the player is in a game is the
// network controller's to say (NetworkController::hasGameLink), not this note's.
class Player
{
public:
    Player();
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const irr::core::stringc& getName() const { return name; }
    void setName(const irr::core::stringc& value) { name = value; }
    irr::s32 getId() const { return id; }
    void setId(irr::s32 value) { id = value; }
    irr::u8 getAccountFlag() const { return accountFlag; }
    void setAccountFlag(irr::u8 value) { accountFlag = value; }

    Team* getTeam() const { return team; }
    // Joins the team, leaving the previous one; a null team leaves the current team.
    void setTeam(Team* newTeam);
    void leaveTeam();

    Tank* getTank() const { return tank.get(); }
    // The tank while its armor has hit points left, else none.
    Tank* getLivingTank() const;
    // Replaces (and deletes) the current tank.
    void setTank(std::unique_ptr<Tank> newTank);
    void deleteTank();
    // What is left of the player's destroyed tank, or none.
    Wreck* getWreck() const { return wreck.get(); }
    // Replaces (and ends) the current wreck.
    void setWreck(std::unique_ptr<Wreck> newWreck);
    // Ends the current wreck, if any.
    void removeWreck();

    boost::shared_ptr<Connection> getConnection() const { return connection; }
    void setConnection(const boost::shared_ptr<Connection>& link) { connection = link; }

    PlayerStats* getStats() const { return stats.get(); }

    irr::s32 getPing() const { return ping; }
    void setPing(irr::s32 ms) { ping = ms; }

    irr::scene::IBillboardTextSceneNode* getNameTag() const { return nameTag.get(); }
    // Takes a reference to the new tag and releases the one it replaces.
    void setNameTag(irr::scene::IBillboardTextSceneNode* node);

    irr::u32 getTankSetTime() const { return tankSetTime; }
    void setTankSetTime(irr::u32 timeSec) { tankSetTime = timeSec; }
    irr::u32 getPowerUpTime() const { return powerUpTime; }
    void setPowerUpTime(irr::u32 timeSec) { powerUpTime = timeSec; }
    irr::u32 getDeathTime() const { return deathTime; }
    void setDeathTime(irr::u32 timeSec) { deathTime = timeSec; }

private:
    friend class Team; // keeps both sides of the membership in step

    irr::core::stringc name;
    irr::s32 id = 0;
    irr::u8 accountFlag = 0;
    Team* team = nullptr;
    std::unique_ptr<Tank> tank;
    std::unique_ptr<Wreck> wreck;
    boost::shared_ptr<Connection> connection;
    std::unique_ptr<PlayerStats> stats;
    irr::s32 ping = 0;
    EngineRef<irr::scene::IBillboardTextSceneNode> nameTag;
    irr::u32 tankSetTime = 0;
    irr::u32 powerUpTime = 0;
    irr::u32 deathTime = 0;
};

// The order of the end-of-match table: true when a comes before b, having more kills, or
// as many kills and fewer deaths. Kills and deaths are counted as the entries of the two
// time lists, as the table shows them.
bool compareStatsEntries(const Player* a, const Player* b);
