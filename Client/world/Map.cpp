#include "world/Map.h"

#include "core/Utilities.h"

#include <algorithm>
#include <cstdint>

Map::Map(const irr::core::stringc& name, const irr::core::stringc& filePath, irr::s32 timeLimitSec, irr::s32 maxPlayers,
         bool timerRunning)
    : name(name), filePath(filePath), timeLimitSec(timeLimitSec), maxPlayers(maxPlayers), timerRunning(timerRunning)
{
}

irr::s32 Map::getMatchTime(irr::u32 nowSec) const
{
    // Unsigned difference so a clock that wrapped past 2^32 still gives the right span;
    // the sum in 64 bits, since both parts come from a server.
    return clampToS32(int64_t(matchTimeAtStartSec) + static_cast<irr::s32>(nowSec - timerStartSec));
}

irr::s32 Map::getTimeLeft(irr::u32 nowSec) const
{
    if (!timerRunning)
        return timeLimitSec;
    return clampToS32(std::max<int64_t>(0, int64_t(timeLimitSec) - getMatchTime(nowSec)));
}

void Map::setWindDirection(const irr::core::vector3df& direction)
{
    windDirection = direction;
    windDirection.normalize();
}
