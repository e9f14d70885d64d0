#pragma once

// Installs the process-wide crash report: on SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
// on an exception nobody catches, one line is written straight to standard output,
// "[<thread id>] *Unhandled Exception* Address[<address>] Code[<code>]", and the process
// ends with the signal's default action. Gives the calling (main) thread its crash stack.
void installCrashReport();

// A stack overflow can only be reported on a stack of its own, and each thread needs its
// own: every thread the program starts calls this first.
void installCrashStackOnThisThread();

// Writes the crash line; async-signal-safe. Exposed for tests.
void writeCrashLine(int fd, long threadId, const void* address, unsigned long code);
