#include "world/WallClock.h"

#include "world/FixedWallClock.h"

#include <chrono>
#include <ctime>

irr::u32 wallClockSeconds()
{
    if (const irr::u32* fixed = FixedWallClock::held())
        return *fixed;
    // Lower 32 bits of the seconds since 1970, as the server's times are.
    return static_cast<irr::u32>(std::time(nullptr));
}

irr::u32 systemTickMs()
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // 0 means "no reload running", so a tick that wraps onto 0 is moved off it.
    irr::u32 tick = static_cast<irr::u32>(ms);
    return tick == 0 ? 1 : tick;
}
