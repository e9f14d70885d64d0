#pragma once

#include <irrTypes.h>

// Holds the calendar clock of wallClockSeconds() at one reading for the object's life, so
// that a test of a rule in whole seconds (a tank hidden for 2 s after it was set) does not
// race the system clock's next second. Main thread only; one at a time.
class FixedWallClock
{
public:
    explicit FixedWallClock(irr::u32 seconds);
    ~FixedWallClock();
    FixedWallClock(const FixedWallClock&) = delete;
    FixedWallClock& operator=(const FixedWallClock&) = delete;

    // The reading held now; none while no FixedWallClock lives.
    static const irr::u32* held();

private:
    static bool holding;
    static irr::u32 reading;
};
