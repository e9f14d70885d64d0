#include "world/Armor.h"

#include <cmath>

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
    irr::f32 percent = static_cast<irr::f32>(hitPoints) * 100.0f / static_cast<irr::f32>(maxHitPoints);
    return static_cast<irr::s32>(std::ceil(percent));
}
