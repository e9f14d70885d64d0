/*
 * Clones keep engine force, node copy and index; drive and brake start at zero.
 */
#include "world/Platform.h"

std::unique_ptr<TankPart> Platform::clone() const
{
    auto copy = std::make_unique<Platform>(engineForce);
    copy->takeNodeCopyOf(*this, false);
    copy->setIndex(getIndex());
    return copy;
}
