#pragma once

// Installs the process-wide crash report: on SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
// on an exception nobody catches, one line is written straight to standard output,
// "[<thread id>] *Unhandled Exception* Address[<address>] Code[<code>]", and the process
// ends with the signal's default action.
void installCrashReport();

// Writes the crash line; async-signal-safe. Exposed for tests.
void writeCrashLine(int fd, long threadId, const void* address, unsigned long code);
