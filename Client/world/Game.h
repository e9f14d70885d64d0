#pragma once

#include <irrTypes.h>

// The match settings that the map and game status messages fill. The World makes one and
// keeps it for its whole life.
class Game
{
public:
    enum Mode : irr::s32
    {
        DEATHMATCH = 0,
        TEAM_DEATHMATCH = 1
    };

    // However long a server wants its players to wait after a death, no longer than this.
    static constexpr irr::u32 kLongestRespawnDelaySec = 3600;

    Game() = default;
    virtual ~Game() = default;

    irr::s32 getMode() const { return mode; }
    void setMode(irr::s32 value) { mode = value; }
    bool isTeamGame() const { return mode == TEAM_DEATHMATCH; }
    // Seconds from death to respawn.
    irr::s32 getRespawnDelay() const { return respawnDelaySec; }
    void setRespawnDelay(irr::s32 seconds) { respawnDelaySec = seconds; }
    bool getFriendlyFire() const { return friendlyFire; }
    void setFriendlyFire(bool value) { friendlyFire = value; }
    bool getAutoBalance() const { return autoBalance; }
    void setAutoBalance(bool value) { autoBalance = value; }

private:
    irr::s32 mode = DEATHMATCH;
    irr::s32 respawnDelaySec = 0;
    bool friendlyFire = false;
    bool autoBalance = true;
};
