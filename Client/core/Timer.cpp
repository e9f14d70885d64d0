#include "core/Timer.h"

#include <chrono>
#include <thread>

bool multiProcessor = false;
bool performanceCounterAvailable = false;
int64_t frequency = 0;

namespace
{
int64_t steadyCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Filled before main, like the other static initialisers the program has.
struct TimerStaticsInitialiser
{
    TimerStaticsInitialiser() { initTimerStatics(); }
} timerStaticsInitialiser;
} // namespace

void initTimerStatics()
{
    multiProcessor = std::thread::hardware_concurrency() > 1;
    performanceCounterAvailable = true;
    frequency = 1000000000;
}

Timer::Timer() : counterSource(&steadyCounter), tickSource(nullptr), countsPerSecond(1000000000) {}

Timer::Timer(CounterSource counter, int64_t perSecond)
    : counterSource(counter), tickSource(nullptr), countsPerSecond(perSecond > 0 ? perSecond : 1)
{
}

Timer::Timer(TickSource ticks) : counterSource(nullptr), tickSource(ticks), countsPerSecond(0) {}

float Timer::getElapsedMs()
{
    // The steady clock is the same on every processor, so no pinning is needed.
    if (counterSource)
    {
        int64_t now = counterSource();
        // Split so that a large first reading (time since boot) cannot overflow the
        // multiplication; the result is the same truncated whole number of milliseconds.
        int64_t counts = now - lastCounter;
        int64_t delta = (counts / countsPerSecond) * 1000 + ((counts % countsPerSecond) * 1000) / countsPerSecond;
        lastCounter = now;
        return static_cast<float>(delta);
    }
    uint32_t now = tickSource();
    uint32_t delta = now - lastTick;
    lastTick = now;
    return static_cast<float>(delta);
}
