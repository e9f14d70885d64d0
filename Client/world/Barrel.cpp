/*
 * Clones a barrel: a copy of its node and its index.
 */
#include "world/Barrel.h"

std::unique_ptr<TankPart> Barrel::clone() const
{
    auto copy = std::make_unique<Barrel>();
    copy->takeNodeCopyOf(*this, false);
    copy->setIndex(getIndex());
    return copy;
}
