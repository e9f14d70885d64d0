#include "world/Map.h"

Map::Map(const irr::core::stringc& name, const irr::core::stringc& filePath, irr::s32 timeLimitSec,
         irr::s32 maxPlayers, bool timerRunning)
    : name(name), filePath(filePath), timeLimitSec(timeLimitSec), maxPlayers(maxPlayers), timerRunning(timerRunning)
{
}

irr::s32 Map::getMatchTime(irr::u32 nowSec) const
{
    // Unsigned difference so a clock that wrapped past 2^32 still gives the right span.
    return matchTimeAtStartSec + static_cast<irr::s32>(nowSec - timerStartSec);
}

void Map::setWindDirection(const irr::core::vector3df& direction)
{
    windDirection = direction;
    windDirection.normalize();
}
