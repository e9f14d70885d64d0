/*
 * Tests the Logger singleton and the Timer. The Logger puts a local timestamp before each line,
 * drops messages below its minimum level, and cuts long formatted text. The Timer reports whole
 * milliseconds since its previous call. It reads either a counter through a function pointer with
 * a given frequency, or a 32-bit tick count.
 */
#include "core/Logger.h"
#include "core/Timer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(Logger, PrefixesEveryWrittenLineWithTheLocalTime)
{
    LogCapture capture;
    // The singleton keeps its level between tests, so each test sets the level it relies on.
    Logger::getInstance().setMinimumLevel(1);
    Logger::getInstance().log(1, "Client Exit");
    Logger::getInstance().log(2, "level two is written too");
    Logger::getInstance().log(1, "");
    Logger::getInstance().logf(1, "Version: %s", "1.2.1");

    std::string text = capture.text();
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 4u);
    const char* messages[] = {"Client Exit", "level two is written too", "", "Version: 1.2.1"};
    for (size_t i = 0; i < 4; ++i)
    {
        // "[dd-mm @ hh:mm:ss] " then the message
        const std::string& line = lines[i];
        // The 19-character prefix is "[dd-mm @ hh:mm:ss] ". Counted from 0, '[' is at 0, '-' at 3,
        // " @ " at 6 to 8, and "] " at 17 to 18.
        ASSERT_GE(line.size(), 19u) << line;
        EXPECT_EQ(line[0], '[');
        EXPECT_EQ(line.substr(3, 1), "-");
        EXPECT_EQ(line.substr(6, 3), " @ ");
        EXPECT_EQ(line.substr(17, 2), "] ");
        EXPECT_EQ(line.substr(19), messages[i]);
    }
}

TEST(Logger, DropsLevelZeroWithoutATraceUnlessVerbose)
{
    LogCapture capture;
    Logger::getInstance().setMinimumLevel(1);
    Logger::getInstance().log(0, "Loaded INI from file");
    Logger::getInstance().logf(-1, "%s", "below zero");
    EXPECT_EQ(capture.text(), "");
    Logger::getInstance().setMinimumLevel(0);
    Logger::getInstance().log(0, "detail");
    EXPECT_TRUE(capture.contains("detail"));
}

TEST(Logger, CutsOverlongFormattedTextWithoutOverrunning)
{
    LogCapture capture;
    std::string longText(5000, 'y');
    Logger::getInstance().logf(1, "%s", longText.c_str());
    std::string text = capture.text();
    size_t count = std::count(text.begin(), text.end(), 'y');
    // Counting only 'y' keeps the timestamp and the line end out of the number.
    EXPECT_EQ(count, 2047u);
}

namespace
{
// These fakes let the tests move time by hand instead of waiting.
int64_t fakeCounter = 0;
int64_t readFakeCounter()
{
    return fakeCounter;
}
uint32_t fakeTicks = 0;
uint32_t readFakeTicks()
{
    return fakeTicks;
}
} // namespace

TEST(Timer, TruncatesToWholeMillisecondsWithoutCarryingTheRemainder)
{
    // At 1e9 counts per second, multiplying this value by 1000 would give 5e18, which is close to
    // the int64 limit of about 9.2e18.
    fakeCounter = 5'000'000'000'000'000; // a long uptime must not overflow the arithmetic
    Timer timer(&readFakeCounter, 1'000'000'000);
    // The first call only sets the starting point. Its result is ignored.
    timer.getElapsedMs();
    // Each step is measured from the previous call. 0.9 ms reads as 0, and the next 16.9 ms reads
    // as 16. If the lost 0.9 were carried over, that reading would be 17.
    const std::pair<int64_t, float> steps[] = {
        {900'000, 0.0f}, // under one millisecond
        {16'900'000, 16.0f}, // 16.9 ms
        {16'900'000, 16.0f}, // the lost 0.9 ms is not added to the next frame
        {1'000'000, 1.0f},
    };
    for (const auto& [nanoseconds, expected] : steps)
    {
        fakeCounter += nanoseconds;
        EXPECT_EQ(timer.getElapsedMs(), expected);
    }
}

TEST(Timer, TickCountFallbackSurvivesWrapAround)
{
    fakeTicks = 0xFFFFFFF0u;
    Timer timer(&readFakeTicks);
    timer.getElapsedMs();
    // In unsigned arithmetic, 0x10 minus 0xFFFFFFF0 is 0x20, so the elapsed time reads as 32
    // rather than a huge value.
    fakeTicks += 0x20; // wraps past 2^32
    EXPECT_EQ(timer.getElapsedMs(), 32.0f);
}

TEST(Timer, StaticsAreFilledBeforeMain)
{
    // These globals are read before any Timer is built, so they must already be set by static
    // initialization.
    EXPECT_TRUE(performanceCounterAvailable);
    EXPECT_GT(frequency, 0);
    Timer timer;
    timer.getElapsedMs();
    EXPECT_GE(timer.getElapsedMs(), 0.0f);
}
