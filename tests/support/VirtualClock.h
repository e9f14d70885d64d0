#pragma once

#include <irrTypes.h>

namespace irr
{
class ITimer;
}

// Time that moves only when the test says so, for every clock a match reads: the game's
// wall clock and tick count (world/WallClock.h), the UI clock of timed texts
// (ui/UiClock.h) and the engine's timer that drives the scene's animators (stopped and
// set). It starts at the whole second before the real time, so the seconds of the
// calendar clock turn over at fixed points of a replay. Installed for its lifetime;
// one at a time.
class VirtualClock
{
public:
    explicit VirtualClock(irr::ITimer* engineTimer);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance(irr::u32 ms);
    // Since the clock was made.
    irr::u32 elapsedMs() const { return elapsed; }
    irr::u64 msSinceEpoch() const { return startMs + elapsed; }

private:
    irr::ITimer* engineTimer;
    irr::u64 startMs;
    irr::u32 engineStartMs;
    irr::u32 elapsed = 0;
};
