/*
 * Clones copy the explosive's data, the flight values and the pointer to the firing weapon.
 */
#include "world/Projectile.h"

std::unique_ptr<TankPart> Projectile::clone() const
{
    auto copy = std::make_unique<Projectile>();
    copy->copyExplosiveFrom(*this);
    copy->direction = direction;
    copy->speed = speed;
    copy->mass = mass;
    copy->range = range;
    copy->weapon = weapon;
    return copy;
}
