#pragma once

#include <irrTypes.h>

#include <functional>

// The two clocks the game records use: the calendar clock in whole seconds (kit cooldowns,
// player event times, the match timer) and a millisecond tick count (a weapon's reload
// start). Only differences and zero are ever read from the tick count. A FixedWallClock
// holds the calendar clock still for a test.
irr::u32 wallClockSeconds();
irr::u32 systemTickMs();

// Tests that replay a match on virtual time give both clocks one source: milliseconds
// since 1970. An empty function restores the system's clocks.
void setWallClockSource(std::function<irr::u64()> msSinceEpoch);
