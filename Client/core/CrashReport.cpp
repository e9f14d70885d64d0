/*
 * Reports fatal signals and uncaught exceptions as one line on standard output, then lets the
 * process end as the signal would by default. installCrashReport gives the main thread its
 * alternate stack and installs onSignal for each listed signal and onTerminate as the terminate
 * handler. The line is built in a fixed stack buffer by the append helpers, each taking the
 * current length and returning the new one, so the handler allocates nothing.
 */
#include "core/CrashReport.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything below runs inside a signal handler: no allocation, no stdio, no locale.
size_t appendText(char* out, size_t at, const char* text)
{
    size_t length = std::strlen(text);
    std::memcpy(out + at, text, length);
    return at + length;
}

size_t appendDecimal(char* out, size_t at, long value)
{
    char digits[24];
    size_t count = 0;
    // The magnitude is taken in unsigned arithmetic, so LONG_MIN still fits, though its negation
    // does not fit in long.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do
    {
        // Digits are collected least significant first and copied back reversed; the do-while
        // writes one '0' for zero. For -42 it collects '2','4' and writes "-42".
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        out[at++] = '-';
    while (count)
        out[at++] = digits[--count];
    return at;
}

// Like the standard stream writes a pointer: "0x" and lowercase hex digits.
size_t appendPointer(char* out, size_t at, unsigned long value)
{
    char digits[24];
    size_t count = 0;
    do
    {
        digits[count++] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value);
    at = appendText(out, at, "0x");
    while (count)
        out[at++] = digits[--count];
    return at;
}

long currentThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

void endWithDefaultAction(int signal)
{
    // SIG_DFL is restored before raising, so the re-raised signal ends the process rather than
    // entering the handler again.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

void onSignal(int signal, siginfo_t* info, void*)
{
    const void* address = info ? info->si_addr : nullptr;
    writeCrashLine(STDOUT_FILENO, currentThreadId(), address, static_cast<unsigned long>(signal));
    endWithDefaultAction(signal);
}

void onTerminate()
{
    writeCrashLine(STDOUT_FILENO, currentThreadId(), nullptr, static_cast<unsigned long>(SIGABRT));
    endWithDefaultAction(SIGABRT);
    // Reached only if the raised SIGABRT did not end the process; a terminate handler must not
    // return.
    _exit(EXIT_FAILURE);
}

// A crash from a stack overflow needs its own stack to report on, and the alternate
// stack is a thread's own: each thread gets one, which goes with the thread. A thread
// that has one already (a sanitizer's) keeps it.
class ThreadCrashStack
{
public:
    ThreadCrashStack()
    {
        stack_t current{};
        // An enabled alternate stack is left in place, and memory stays empty, so the destructor
        // does not disable a stack this object never set.
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
            return;
        memory.reset(new char[kStackSize]);
        stack_t alternate{};
        alternate.ss_sp = memory.get();
        alternate.ss_size = kStackSize;
        if (sigaltstack(&alternate, nullptr) != 0)
            memory.reset();
    }
    ~ThreadCrashStack()
    {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        // Disabled before memory is freed, so no later signal runs on freed stack.
        sigaltstack(&off, nullptr);
    }
    ThreadCrashStack(const ThreadCrashStack&) = delete;
    ThreadCrashStack& operator=(const ThreadCrashStack&) = delete;

private:
    static constexpr size_t kStackSize = 64 * 1024;
    std::unique_ptr<char[]> memory;
};
} // namespace

void writeCrashLine(int fd, long threadId, const void* address, unsigned long code)
{
    char line[160];
    size_t at = 0;
    at = appendText(line, at, "[");
    at = appendDecimal(line, at, threadId);
    at = appendText(line, at, "] *Unhandled Exception* Address[");
    at = appendPointer(line, at, reinterpret_cast<unsigned long>(address));
    at = appendText(line, at, "] Code[");
    at = appendPointer(line, at, code);
    at = appendText(line, at, "]\n");
    ssize_t ignored = write(fd, line, at);
    (void)ignored;
}

void installCrashStackOnThisThread()
{
    thread_local ThreadCrashStack stack;
    (void)stack;
}

void installCrashReport()
{
    installCrashStackOnThisThread();
    struct sigaction action = {};
    action.sa_sigaction = &onSignal;
    // SA_ONSTACK runs the handler on the alternate stack; SA_RESETHAND restores the default on
    // entry, so a second fault inside the handler ends the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(&onTerminate);
}
