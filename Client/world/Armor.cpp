#include "world/Armor.h"

#include <cmath>
#include <limits>

std::unique_ptr<TankPart> Armor::clone() const
{
    auto copy = std::make_unique<Armor>(maxHitPoints);
    copy->takeNodeCopyOf(*this, false);
    copy->setIndex(getIndex());
    return copy;
}

irr::s32 Armor::getHealthPercent() const
{
    if (maxHitPoints <= 0)
        return 0;
    const irr::f32 percent = std::ceil(static_cast<irr::f32>(hitPoints) * 100.0f / static_cast<irr::f32>(maxHitPoints));
    // Hit points far above the maximum (a server may send up to 2^31) give more percent than
    // an s32 holds: converting that is undefined, and on x86 reads as a nearly dead tank.
    constexpr irr::f32 kBeyondS32 = 2147483648.0f;
    if (percent >= kBeyondS32)
        return std::numeric_limits<irr::s32>::max();
    if (percent < -kBeyondS32)
        return std::numeric_limits<irr::s32>::min();
    return static_cast<irr::s32>(percent);
}
