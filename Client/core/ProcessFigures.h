#pragma once

#include <string>

// Figures the operating system keeps about this process, for the start-up's log line: how
// long ago the process was started (the kernel's start time, so loading the libraries
// counts too) and the largest resident set it has had. Linux only; -1 where /proc does not
// tell.
namespace processfigures
{
// Milliseconds since the kernel started this process, in steps of the kernel's clock tick.
long long millisecondsSinceLaunch();

// The peak resident set (VmHWM) in KiB.
long long peakResidentKiB();

// "612 ms after launch, peak resident set 140.2 MiB"
std::string describe();
} // namespace processfigures
