#pragma once

#include <cstdint>

// Process-wide timer facts, filled once before main runs. On Linux the monotonic clock
// takes the place of the performance counter: always available, nanosecond counts.
extern bool multiProcessor;
extern bool performanceCounterAvailable;
extern int64_t frequency;

void initTimerStatics();

// Measures the time between two frames in whole milliseconds (the remainder below one
// millisecond is dropped at every query, not carried).
class Timer
{
public:
    using CounterSource = int64_t (*)(); // counts at `frequency` per second
    using TickSource = uint32_t (*)(); // milliseconds, wrapping at 2^32

    Timer();
    // Tests give the timer their own clock.
    Timer(CounterSource counter, int64_t countsPerSecond);
    explicit Timer(TickSource ticks);
    virtual ~Timer() = default;

    float getElapsedMs();

private:
    CounterSource counterSource;
    TickSource tickSource;
    int64_t countsPerSecond;
    int64_t lastCounter = 0;
    uint32_t lastTick = 0;
};
