/*
 * A kit stores its type as its index; its cooldown is checked against wall-clock seconds or a time
 * the caller gives.
 */
#include "world/Kit.h"

#include "world/WallClock.h"

Kit::Kit(irr::s32 type, irr::s32 cooldownSec, std::unique_ptr<Explosive> explosiveTemplate)
    : cooldownSec(cooldownSec), explosiveTemplate(std::move(explosiveTemplate))
{
    setIndex(type);
}

std::unique_ptr<TankPart> Kit::clone() const
{
    auto copy =
        std::make_unique<Kit>(getType(), cooldownSec, explosiveTemplate ? clonePart(*explosiveTemplate) : nullptr);
    copy->takeNodeCopyOf(*this, false);
    return copy;
}

irr::s32 Kit::getCooldownRemaining() const
{
    return getCooldownRemaining(wallClockSeconds());
}

irr::s32 Kit::getCooldownRemaining(irr::u32 nowSec) const
{
    if (isReady(nowSec))
        return 0;
    return static_cast<irr::s32>(cooldownEnd() - nowSec);
}

bool Kit::isReady() const
{
    return isReady(wallClockSeconds());
}

bool Kit::isReady(irr::u32 nowSec) const
{
    // A zero cooldown is always ready; otherwise the kit is ready only strictly after cooldownEnd:
    // with an end of 100 it is ready at 101, not at 100.
    return cooldownSec == 0 || cooldownEnd() < static_cast<irr::s64>(nowSec);
}
