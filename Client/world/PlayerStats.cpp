/*
 * Each kill and death is recorded twice, as a time entry and as a counter. The two can drift
 * apart: clearTimes empties only the lists, and setKills and setDeaths change only the counters.
 */
#include "world/PlayerStats.h"

#include "core/Logger.h"

void PlayerStats::addKill(irr::u32 timeSec)
{
    killTimes.push_back(timeSec);
    ++kills;
}

void PlayerStats::addDeath(irr::u32 timeSec)
{
    deathTimes.push_back(timeSec);
    ++deaths;
}

void PlayerStats::addPastKills(irr::u32 count)
{
    addPast(killTimes, kills, count, "kill");
}

void PlayerStats::addPastDeaths(irr::u32 count)
{
    addPast(deathTimes, deaths, count, "death");
}

void PlayerStats::addPast(std::vector<irr::u32>& times, irr::s32& counter, irr::u32 count, const char* what)
{
    // kMaxPastEntries is 2048/4 = 512. With 500 entries room is 12, so a count of 20 is logged and
    // cut to 12. Room is 0 once the list holds 512 or more.
    irr::u32 room = times.size() < kMaxPastEntries ? kMaxPastEntries - static_cast<irr::u32>(times.size()) : 0;
    if (count > room)
    {
        Logger::getInstance().logf(1, "Ignoring %s count %u beyond %u", what, count, kMaxPastEntries);
        count = room;
    }
    times.reserve(times.size() + count);
    for (irr::u32 i = 0; i < count; ++i)
    {
        // The entries are 0, 1, ..., count-1, times earlier than any real kill.
        times.push_back(i);
        ++counter;
    }
}

void PlayerStats::clearTimes()
{
    killTimes.clear();
    deathTimes.clear();
}

irr::u32 PlayerStats::getKillsSince(irr::u32 timeSec) const
{
    // With no deaths lastDeath is 0. Example: deaths [10], kills [5, 12, 15], timeSec 11: only 12
    // and 15 count, giving 2.
    irr::u32 lastDeath = deathTimes.empty() ? 0 : deathTimes.back();
    irr::u32 count = 0;
    for (irr::u32 kill : killTimes)
    {
        if (kill > timeSec && kill > lastDeath)
            ++count;
    }
    return count;
}
