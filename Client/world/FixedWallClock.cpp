/*
 * The static state is shared: construction sets the reading and turns holding on, and destruction
 * turns it off, so held() returns null again.
 */
#include "world/FixedWallClock.h"

bool FixedWallClock::holding = false;
irr::u32 FixedWallClock::reading = 0;

FixedWallClock::FixedWallClock(irr::u32 seconds)
{
    reading = seconds;
    holding = true;
}

FixedWallClock::~FixedWallClock()
{
    holding = false;
}

const irr::u32* FixedWallClock::held()
{
    return holding ? &reading : nullptr;
}
