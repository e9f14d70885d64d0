/*
 * Installs one virtual time for the game's wall clock, its UI clock and the engine timer: the
 * constructor points both clock sources at msSinceEpoch and stops the engine timer, advance moves
 * all three together, and the destructor unhooks the sources and restarts the timer.
 */
#include "VirtualClock.h"

#include "ui/UiClock.h"
#include "world/WallClock.h"

#include <ITimer.h>

#include <chrono>

VirtualClock::VirtualClock(irr::ITimer* engineTimer) : engineTimer(engineTimer)
{
    using namespace std::chrono;
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Whole seconds times 1000, so startMs always ends in 000.
    startMs = static_cast<irr::u64>(now) * 1000;
    setWallClockSource([this] { return msSinceEpoch(); });
    setUiClockSource([this] { return static_cast<irr::u32>(msSinceEpoch() / 1000); });
    engineTimer->stop();
    engineStartMs = engineTimer->getTime();
}

VirtualClock::~VirtualClock()
{
    setWallClockSource(nullptr);
    setUiClockSource(nullptr);
    engineTimer->start();
}

void VirtualClock::advance(irr::u32 ms)
{
    elapsed += ms;
    engineTimer->setTime(engineStartMs + elapsed);
}
