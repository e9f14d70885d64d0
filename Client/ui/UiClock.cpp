/*
 * The seconds come from a replaceable function kept in a function-local static.
 */
#include "ui/UiClock.h"

#include <ctime>
#include <utility>

namespace
{
std::function<irr::u32()>& clockSource()
{
    static std::function<irr::u32()> source;
    return source;
}
} // namespace

irr::u32 uiClockSeconds()
{
    if (clockSource())
        return clockSource()();
    // With no source set, the system time is cut to its low 32 bits.
    return static_cast<irr::u32>(std::time(nullptr));
}

void setUiClockSource(std::function<irr::u32()> source)
{
    clockSource() = std::move(source);
}
