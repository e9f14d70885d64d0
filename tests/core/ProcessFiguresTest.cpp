// The start-up's log line reads its figures from /proc: the time since the kernel started
// the process (so the libraries' loading counts) and the peak resident set.
#include "core/ProcessFigures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

TEST(ProcessFigures, TimeSinceLaunchMovesWithTheClockAndThePeakGrowsWithTouchedMemory)
{
    const long long launched = processfigures::millisecondsSinceLaunch();
    ASSERT_GE(launched, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const long long later = processfigures::millisecondsSinceLaunch();
    // The start time is counted in the kernel's ticks (10 ms at most).
    EXPECT_GE(later - launched, 100);
    EXPECT_LT(later - launched, 5000);

    const long long peak = processfigures::peakResidentKiB();
    ASSERT_GT(peak, 0);
    constexpr size_t kTouched = 64u << 20;
    std::unique_ptr<char[]> block(new char[kTouched]);
    std::memset(block.get(), 1, kTouched);
    EXPECT_GE(processfigures::peakResidentKiB(), peak + 60 * 1024) << "the 64 MiB just written count";
    EXPECT_EQ(block[kTouched - 1], 1);
}

TEST(ProcessFigures, TheLineGivesBothFiguresInItsUnits)
{
    const std::string line = processfigures::describe();
    EXPECT_NE(line.find(" ms after launch, peak resident set "), std::string::npos) << line;
    EXPECT_EQ(line.compare(line.size() - 4, 4, " MiB"), 0) << line;
}
