#include "core/CrashReport.h"
#include "network/IOServicePool.h"
#include "platform/sound/StreamThread.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <future>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizer gives every thread an alternate stack of its own; here only the program's
// own stacks may be there, or a thread without one would pass unseen.
extern "C" const char* __asan_default_options()
{
    return "use_sigaltstack=0";
}

namespace
{
struct ChildResult
{
    std::string output;
    int signal = 0;
};

// Runs the crash in a child whose standard output is captured.
ChildResult runCrashingChild(void (*crash)())
{
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        installCrashReport();
        // Called from a noexcept frame so that a throw reaches std::terminate instead of
        // the test framework's own catch.
        [crash]() noexcept { crash(); }();
        _exit(0);
    }
    close(pipeFds[1]);
    ChildResult result;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

// "[<decimal>] *Unhandled Exception* Address[0x<hex>] Code[<code>]\n" and nothing else.
bool isCrashLine(const std::string& text, const std::string& code)
{
    size_t at = 1;
    if (text.empty() || text[0] != '[')
        return false;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    const std::string middle = "] *Unhandled Exception* Address[0x";
    if (at == 1 || text.compare(at, middle.size(), middle) != 0)
        return false;
    at += middle.size();
    size_t hexStart = at;
    while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at > hexStart && text.substr(at) == "] Code[" + code + "]\n";
}

void writeToABadAddress()
{
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

void raiseBusError()
{
    raise(SIGBUS);
}

void throwUncaught()
{
    throw std::runtime_error("nobody catches this");
}
volatile long gNeverReached = -1;

// Recurses until the thread's stack runs out.
long overflowTheStack(long depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == gNeverReached)
        return 0;
    return overflowTheStack(depth + 1) + frame[0];
}

void overflowOnANetworkThread()
{
    IOServicePool pool(1);
    pool.run();
    pool.getIOService().post([] { overflowTheStack(0); });
    pool.join();
}

void overflowOnTheSoundStreamThread()
{
    // The overflow ends the process, crash line or not: nothing else ends this wait.
    std::promise<void> overflowed;
    sound::StreamThread streaming([] { overflowTheStack(0); }, std::chrono::milliseconds(10));
    overflowed.get_future().wait();
}
} // namespace

TEST(CrashReport, WritesOnlyTheCrashLineAndEndsWithTheSignal)
{
    const struct
    {
        void (*crash)();
        int signal;
        const char* code;
    } cases[] = {
        {&writeToABadAddress, SIGSEGV, "0xb"},
        {&raiseBusError, SIGBUS, "0x7"},
        {&throwUncaught, SIGABRT, "0x6"},
    };
    for (const auto& c : cases)
    {
        ChildResult result = runCrashingChild(c.crash);
        EXPECT_TRUE(isCrashLine(result.output, c.code)) << "output: " << result.output;
        EXPECT_EQ(result.signal, c.signal);
    }
}

TEST(CrashReport, FormatsAddressAndCodeAsPointers)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    writeCrashLine(pipeFds[1], 1234, reinterpret_cast<const void*>(0xdeadbeefUL), 11);
    close(pipeFds[1]);
    char buffer[256] = {};
    ssize_t got = read(pipeFds[0], buffer, sizeof(buffer) - 1);
    close(pipeFds[0]);
    ASSERT_GT(got, 0);
    EXPECT_STREQ(buffer, "[1234] *Unhandled Exception* Address[0xdeadbeef] Code[0xb]\n");
}

// A stack overflow needs a stack to report on: every thread the program starts has one.
TEST(CrashReport, WritesTheCrashLineForAStackOverflowOnEveryThreadTheProgramStarts)
{
    for (void (*crash)() : {&overflowOnANetworkThread, &overflowOnTheSoundStreamThread})
    {
        ChildResult result = runCrashingChild(crash);
        EXPECT_TRUE(isCrashLine(result.output, "0xb")) << "output: " << result.output;
        EXPECT_EQ(result.signal, SIGSEGV);
    }
}
