/*
 * Puts the limiter's fixed schedule into effect: a steady-clock Clock local to this file backs the
 * default constructor, setRate turns a rate into a period, and endFrame sleeps until each due
 * time.
 */
#include "app/FrameLimiter.h"

#include <thread>

namespace
{
class SteadyClock : public FrameLimiter::Clock
{
public:
    FrameLimiter::TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(FrameLimiter::TimePoint wakeUp) override { std::this_thread::sleep_until(wakeUp); }
};

SteadyClock steadyClock;
} // namespace

FrameLimiter::FrameLimiter() : clock(steadyClock) {}

FrameLimiter::FrameLimiter(Clock& clock) : clock(clock) {}

void FrameLimiter::setRate(double framesPerSecond)
{
    const double newRate = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
    if (newRate == rate)
        return;
    rate = newRate;
    // Any real change of rate drops the schedule, so the next endFrame starts it afresh from its
    // own time.
    scheduled = false;
    // At 50 frames per second the period is 1.0 / 50 = 0.02 s, or 20 ms of steady-clock ticks; at
    // rate 0 the period stays as it was, unused.
    if (rate > 0.0)
        period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / rate));
}

void FrameLimiter::endFrame()
{
    if (rate <= 0.0)
        return;
    const TimePoint now = clock.now();
    if (scheduled && now < nextFrame)
    {
        clock.sleepUntil(nextFrame);
        nextFrame += period;
        return;
    }
    // The first frame, or one that came in late.
    nextFrame = now + period;
    scheduled = true;
}
