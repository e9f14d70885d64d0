/*
 * Small helpers: a bounded random draw, a saturating conversion from 64 to 32 bits, and a clock
 * string.
 */
#include "core/Utilities.h"

#include "core/GameRandom.h"

#include <algorithm>
#include <cwchar>
#include <limits>

int32_t randomInRange(int32_t a, int32_t b)
{
    if (a == b)
        return a;
    // b < a is outside the contract; answering a keeps a bad caller from dividing by 0.
    if (b < a)
        return a;
    // The span is counted in 64 bits: for a = INT32_MIN and b = INT32_MAX it is 2^32, which would
    // overflow 32 bits.
    int64_t span = static_cast<int64_t>(b) - a + 1;
    return static_cast<int32_t>(a + gameRand() % span);
}

irr::s32 clampToS32(int64_t value)
{
    return static_cast<irr::s32>(
        std::clamp<int64_t>(value, std::numeric_limits<irr::s32>::min(), std::numeric_limits<irr::s32>::max()));
}

irr::core::stringw formatSeconds(uint32_t seconds)
{
    uint32_t hours = seconds / 3600;
    uint32_t minutes = (seconds % 3600) / 60;
    // For example, 3725 seconds gives 1:02:05.
    uint32_t secs = (seconds % 3600) % 60;
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%u:%02u:%02u", hours, minutes, secs);
    return irr::core::stringw(buffer);
}
