/*
 * Makes a turret that always owns a barrel: cloning copies the node, index and barrel, and
 * setBarrel never accepts null.
 */
#include "world/Turret.h"

Turret::Turret() : barrel(std::make_unique<Barrel>()) {}

std::unique_ptr<TankPart> Turret::clone() const
{
    auto copy = std::make_unique<Turret>();
    copy->takeNodeCopyOf(*this, false);
    copy->setIndex(getIndex());
    copy->setBarrel(clonePart(*barrel));
    return copy;
}

void Turret::setBarrel(std::unique_ptr<Barrel> newBarrel)
{
    if (newBarrel)
        barrel = std::move(newBarrel);
}
