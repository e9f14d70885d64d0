#include "core/ProcessFigures.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace processfigures
{
namespace
{
// Field 22 of /proc/self/stat: the start time in clock ticks after boot. The command name
// (field 2) may hold spaces and parentheses, so counting starts after its last ')'.
long long startTicksAfterBoot()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    // Fields 3 to 21 come before the start time.
    for (int i = 3; i <= 21 && fields >> field; ++i)
    {
    }
    long long ticks = -1;
    fields >> ticks;
    return fields ? ticks : -1;
}
} // namespace

long long millisecondsSinceLaunch()
{
    const long long ticks = startTicksAfterBoot();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks < 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - ticks * 1000 / ticksPerSecond;
}

long long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        long long kib = -1;
        if (std::sscanf(line.c_str(), "VmHWM: %lld kB", &kib) == 1)
            return kib;
    }
    return -1;
}

std::string describe()
{
    char text[96];
    std::snprintf(text, sizeof(text), "%lld ms after launch, peak resident set %.1f MiB", millisecondsSinceLaunch(),
                  static_cast<double>(peakResidentKiB()) / 1024.0);
    return text;
}
} // namespace processfigures
