/*
 * Keeps a player's team membership, tank, wreck and name tag, and orders players for the
 * end-of-match table. The player never writes its own team field: joining and leaving go through
 * Team's addPlayer and removePlayer. The destructor leaves the team first, so no team keeps a
 * pointer to a deleted player.
 */
#include "world/Player.h"

#include "world/Armor.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/Wreck.h"

#include <IBillboardTextSceneNode.h>

Player::Player() : name("New Player"), stats(std::make_unique<PlayerStats>()) {}

Player::~Player()
{
    leaveTeam();
}

void Player::setTeam(Team* newTeam)
{
    if (!newTeam)
    {
        leaveTeam();
        return;
    }
    newTeam->addPlayer(this);
}

void Player::leaveTeam()
{
    if (team)
        team->removePlayer(this);
}

void Player::setTank(std::unique_ptr<Tank> newTank)
{
    tank = std::move(newTank);
}

Tank* Player::getLivingTank() const
{
    // A tank whose armor has no hit points above zero counts as dead and reads as no tank.
    return tank && tank->getArmor()->getHitPoints() > 0 ? tank.get() : nullptr;
}

void Player::deleteTank()
{
    tank.reset();
}

void Player::setWreck(std::unique_ptr<Wreck> newWreck)
{
    wreck = std::move(newWreck);
}

void Player::removeWreck()
{
    wreck.reset();
}

void Player::setNameTag(irr::scene::IBillboardTextSceneNode* node)
{
    nameTag = shareRef(node);
}

// Equal kills and deaths give false both ways, so a stable sort keeps such players in their order.
// Example: a with 3 kills and 2 deaths, b with 3 kills and 1 death: b comes first.
bool compareStatsEntries(const Player* a, const Player* b)
{
    const size_t killsA = a->getStats()->getKillTimes().size();
    const size_t killsB = b->getStats()->getKillTimes().size();
    if (killsA != killsB)
        return killsA > killsB;
    return a->getStats()->getDeathTimes().size() < b->getStats()->getDeathTimes().size();
}
