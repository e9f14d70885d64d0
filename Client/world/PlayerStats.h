#pragma once

#include <irrTypes.h>

#include <vector>

// The kill and death history of one player: the calendar second of every kill and death in
// arrival order, and the two counts. The lists grow by one entry per kill or death message;
// a whole history announced by a server in one number is bounded (see addPastKills).
class PlayerStats
{
public:
    // No more entries than one 2048-byte packet could carry as 32-bit times: a count from a
    // server never sizes an allocation beyond that.
    static constexpr irr::u32 kMaxPastEntries = 2048 / sizeof(irr::u32);

    PlayerStats() = default;
    virtual ~PlayerStats() = default;

    void addKill(irr::u32 timeSec);
    void addDeath(irr::u32 timeSec);

    // A player already in the match arrives with a kill and a death count: each becomes
    // that many entries 0, 1, 2, ... (far in the past, so never recent kills). A count above
    // kMaxPastEntries is logged and cut to it.
    void addPastKills(irr::u32 count);
    void addPastDeaths(irr::u32 count);

    // Empties both time lists; the counts stay (a new map or a cleared world).
    void clearTimes();

    // Kills later than both timeSec and the last death (a kill in the same second as the
    // last death does not count).
    irr::u32 getKillsSince(irr::u32 timeSec) const;

    const std::vector<irr::u32>& getKillTimes() const { return killTimes; }
    const std::vector<irr::u32>& getDeathTimes() const { return deathTimes; }
    irr::s32 getKills() const { return kills; }
    irr::s32 getDeaths() const { return deaths; }
    void setKills(irr::s32 count) { kills = count; }
    void setDeaths(irr::s32 count) { deaths = count; }

private:
    static void addPast(std::vector<irr::u32>& times, irr::s32& counter, irr::u32 count, const char* what);

    std::vector<irr::u32> killTimes;
    std::vector<irr::u32> deathTimes;
    irr::s32 kills = 0;
    irr::s32 deaths = 0;
};
