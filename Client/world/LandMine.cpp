/*
 * Clones a land mine as a new default mine that copyExplosiveFrom fills from this one.
 */
#include "world/LandMine.h"

std::unique_ptr<TankPart> LandMine::clone() const
{
    auto copy = std::make_unique<LandMine>();
    copy->copyExplosiveFrom(*this);
    return copy;
}
