#pragma once

#include <chrono>

// Keeps the frame loop at or below a frame rate by sleeping at the end of each frame.
// Vertical sync normally paces the loop; where the driver refuses the swap interval the
// loop would otherwise draw as fast as it can and keep every core busy. A rate of 0 lets
// the loop run free.
//
// Frames are due on a fixed schedule (one period apart), so a sleep that overshoots does
// not slow the rate down; a frame that comes in late starts the schedule again from its
// end instead of rushing a burst of frames to catch up.
class FrameLimiter
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Where the limiter reads the time and sleeps; tests give a fake one.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual TimePoint now() = 0;
        virtual void sleepUntil(TimePoint wakeUp) = 0;
    };

    // On the steady clock.
    FrameLimiter();
    // On the given clock, which must outlive the limiter.
    explicit FrameLimiter(Clock& clock);

    // Frames per second at most; 0 (or less) switches the limit off. An unchanged rate
    // keeps the schedule.
    void setRate(double framesPerSecond);
    double getRate() const { return rate; }

    // Called once at the end of every frame: sleeps until the next frame is due.
    void endFrame();

private:
    Clock& clock;
    double rate = 0.0;
    std::chrono::steady_clock::duration period {};
    bool scheduled = false;
    TimePoint nextFrame {};
};
