/*
 * Keeps a team's member list and each member's team pointer in step: adding moves a player out of
 * its old team, and removing or destroying the team clears the pointers it set.
 */
#include "world/Team.h"

#include "world/Player.h"

#include <algorithm>

Team::Team() : name(L"TeamName"), color(255, 0, 255, 255) {}

Team::~Team()
{
    for (Player* player : players)
        player->team = nullptr;
}

void Team::addPlayer(Player* player)
{
    if (!player || hasPlayer(player))
        return;
    // Leaving the old team first keeps no stale entry there once this player is deleted.
    if (player->team && player->team != this)
        player->team->removePlayer(player);
    // The hasPlayer check above keeps the list free of duplicates, so the single erase in
    // removePlayer always removes the player entirely.
    players.push_back(player);
    player->team = this;
}

void Team::removePlayer(Player* player)
{
    auto found = std::find(players.begin(), players.end(), player);
    if (found == players.end())
        return;
    players.erase(found);
    player->team = nullptr;
}

bool Team::hasPlayer(const Player* player) const
{
    return std::find(players.begin(), players.end(), player) != players.end();
}
