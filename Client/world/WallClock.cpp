#include "world/WallClock.h"

#include "world/FixedWallClock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace
{
std::function<irr::u64()>& clockSource()
{
    static std::function<irr::u64()> source;
    return source;
}

irr::u32 tickOf(irr::u64 ms)
{
    // 0 means "no reload running", so a tick that wraps onto 0 is moved off it.
    irr::u32 tick = static_cast<irr::u32>(ms);
    return tick == 0 ? 1 : tick;
}
} // namespace

irr::u32 wallClockSeconds()
{
    if (const irr::u32* fixed = FixedWallClock::held())
        return *fixed;
    if (clockSource())
        return static_cast<irr::u32>(clockSource()() / 1000);
    // Lower 32 bits of the seconds since 1970, as the server's times are.
    return static_cast<irr::u32>(std::time(nullptr));
}

irr::u32 systemTickMs()
{
    if (clockSource())
        return tickOf(clockSource()());
    using namespace std::chrono;
    return tickOf(static_cast<irr::u64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()));
}

void setWallClockSource(std::function<irr::u64()> msSinceEpoch)
{
    clockSource() = std::move(msSinceEpoch);
}
