#pragma once

#include <SColor.h>
#include <irrString.h>
#include <irrTypes.h>

#include <vector>

class Player;

// A team of a team-deathmatch match. It lists its members without owning them; a player and
// the team it points to always agree: the team lists the player exactly when the player's
// team pointer is that team. Deleting either side leaves no dangling pointer on the other.
class Team
{
public:
    Team();
    virtual ~Team();
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    // Nothing for a null player or a member; otherwise the player leaves its previous team
    // (if any), is appended and points to this team.
    void addPlayer(Player* player);
    // Removes the player and clears its team pointer; nothing when it is not a member.
    void removePlayer(Player* player);
    bool hasPlayer(const Player* player) const;
    const std::vector<Player*>& getPlayers() const { return players; }

    irr::s32 getId() const { return id; }
    void setId(irr::s32 value) { id = value; }
    irr::core::stringw getName() const { return name; }
    void setName(const irr::core::stringw& value) { name = value; }
    irr::video::SColor getColor() const { return color; }
    void setColor(irr::video::SColor value) { color = value; }
    irr::s32 getScore() const { return score; }
    void setScore(irr::s32 value) { score = value; }

private:
    irr::s32 id = 0;
    irr::core::stringw name;
    std::vector<Player*> players;
    irr::video::SColor color;
    irr::s32 score = 0;
};
