// The frame loop's own limit where vertical sync cannot be set, on a fake clock: frames
// that take no time at all, or some time, or too long.
#include "app/FrameLimiter.h"
#include "app/FramePacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;

// Time moves only when the loop works (advance) or the limiter sleeps.
class FakeClock : public FrameLimiter::Clock
{
public:
    FrameLimiter::TimePoint now() override { return time; }
    void sleepUntil(FrameLimiter::TimePoint wakeUp) override
    {
        sleeps.push_back(Ms(wakeUp - time).count());
        if (wakeUp > time)
            time = wakeUp;
    }
    void advance(std::chrono::steady_clock::duration work) { time += work; }
    double elapsedMs() const { return Ms(time - FrameLimiter::TimePoint{}).count(); }

    FrameLimiter::TimePoint time{};
    std::vector<double> sleeps;
};

// Runs frames that each take `work`, and gives the fake time they took in all.
double runFrames(FrameLimiter& limiter, FakeClock& clock, int frames, std::chrono::steady_clock::duration work)
{
    const double start = clock.elapsedMs();
    for (int i = 0; i < frames; ++i)
    {
        clock.advance(work);
        limiter.endFrame();
    }
    return clock.elapsedMs() - start;
}
} // namespace

TEST(FrameLimiter, WithoutARateTheLoopRunsFreeAndNeverSleeps)
{
    FakeClock clock;
    FrameLimiter limiter(clock);
    EXPECT_DOUBLE_EQ(runFrames(limiter, clock, 1000, 1ms), 1000.0);
    limiter.setRate(0.0);
    runFrames(limiter, clock, 100, 0ms);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FrameLimiter, SixtyFramesTakeOneSecondHoweverLittleEachFrameWorks)
{
    for (auto work : {0ms, 1ms, 5ms, 16ms})
    {
        FakeClock clock;
        FrameLimiter limiter(clock);
        limiter.setRate(60.0);
        runFrames(limiter, clock, 1, work); // the schedule starts at the first frame's end
        EXPECT_NEAR(runFrames(limiter, clock, 60, work), 1000.0, 0.01) << Ms(work).count() << " ms of work";
        // Every frame after the first slept the rest of its period, never more.
        ASSERT_EQ(clock.sleeps.size(), 60u);
        for (double sleep : clock.sleeps)
            EXPECT_NEAR(sleep, 1000.0 / 60.0 - Ms(work).count(), 0.01);
    }
}

TEST(FrameLimiter, ALateFrameIsNotFollowedByABurstOfFramesToCatchUp)
{
    FakeClock clock;
    FrameLimiter limiter(clock);
    limiter.setRate(50.0); // 20 ms a frame
    runFrames(limiter, clock, 3, 2ms);
    clock.sleeps.clear();
    runFrames(limiter, clock, 1, 100ms); // late by far: no sleep
    EXPECT_TRUE(clock.sleeps.empty());
    // The next frames keep the full period from the late frame's end on.
    EXPECT_NEAR(runFrames(limiter, clock, 5, 2ms), 5 * 20.0, 0.01);
    ASSERT_EQ(clock.sleeps.size(), 5u);
    EXPECT_NEAR(clock.sleeps.front(), 18.0, 0.01);
}

TEST(FrameLimiter, ASleepThatOvershootsDoesNotSlowTheRate)
{
    // A clock whose sleeps wake 1 ms late, as a loaded machine's do.
    class LateClock : public FakeClock
    {
    public:
        void sleepUntil(FrameLimiter::TimePoint wakeUp) override { FakeClock::sleepUntil(wakeUp + 1ms); }
    } clock;
    FrameLimiter limiter(clock);
    limiter.setRate(100.0);
    runFrames(limiter, clock, 1, 0ms);
    EXPECT_NEAR(runFrames(limiter, clock, 100, 0ms), 1000.0, 1.01);
}

TEST(FrameLimiter, ANewRateStartsANewSchedule)
{
    FakeClock clock;
    FrameLimiter limiter(clock);
    limiter.setRate(60.0);
    runFrames(limiter, clock, 10, 0ms);
    limiter.setRate(60.0); // unchanged: the schedule goes on
    runFrames(limiter, clock, 1, 0ms);
    EXPECT_EQ(clock.sleeps.size(), 10u);
    limiter.setRate(30.0);
    runFrames(limiter, clock, 1, 0ms); // first frame of the new schedule
    EXPECT_NEAR(runFrames(limiter, clock, 30, 0ms), 1000.0, 0.01);
    limiter.setRate(0.0);
    clock.sleeps.clear();
    runFrames(limiter, clock, 10, 0ms);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FramePacing, TheLoopIsLimitedOnlyWhenVsyncWasAskedForAndNotSet)
{
    struct Case
    {
        bool vsyncAsked;
        bool intervalSet;
        double refreshRate;
        double limit;
    };
    const Case cases[] = {
        {false, false, 0.0, 0.0}, // vsync=false: free, as designed
        {false, false, 75.0, 0.0}, //
        {true, true, 60.0, 0.0}, // vertical sync paces the loop
        {true, false, 0.0, 60.0}, // refused, refresh rate unknown (Xvfb)
        {true, false, -1.0, 60.0}, //
        {true, false, 144.0, 144.0}, // refused on a display that says its rate
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(chooseFrameRateLimit(c.vsyncAsked, c.intervalSet, c.refreshRate), c.limit)
            << "vsync " << c.vsyncAsked << ", set " << c.intervalSet << ", refresh " << c.refreshRate;
    EXPECT_DOUBLE_EQ(kDefaultRefreshRate, 60.0);
}

// Without a match the menus draw at most 30 frames a second, whatever paces the loop.
TEST(FramePacing, MenusWithoutAMatchDrawAtMostThirtyFramesASecond)
{
    const double cases[][2] = {
        {0.0, 30.0}, // free or on vertical sync
        {60.0, 30.0}, // the refresh rate under Xvfb
        {144.0, 30.0}, //
        {24.0, 24.0}, // a slower display keeps its own rate
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(menuFrameRateLimit(c[0]), c[1]) << "loop limit " << c[0];
}
