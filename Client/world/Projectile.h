#pragma once

#include "world/Explosive.h"

class Weapon;

// A shell. Speed is the length of its initial velocity (shown as km/h), range is shown in
// meters; the weapon that fired it is borrowed.
class Projectile : public Explosive
{
public:
    static constexpr irr::f32 kDefaultSpeed = 400.0f;
    static constexpr irr::f32 kDefaultMass = 50.0f;
    static constexpr irr::f32 kDefaultRange = 1200.0f;

    Projectile() = default;
    Projectile(irr::f32 radius, irr::s32 damage, const irr::core::vector3df& position,
               const irr::core::vector3df& direction, irr::f32 speed, irr::f32 mass, irr::f32 range)
        : Explosive(radius, damage, position), direction(direction), speed(speed), mass(mass), range(range)
    {
    }

    std::unique_ptr<TankPart> clone() const override;

    Weapon* getWeapon() const { return weapon; }
    void setWeapon(Weapon* firedBy) { weapon = firedBy; }
    const irr::core::vector3df& getDirection() const { return direction; }
    void setDirection(const irr::core::vector3df& value) { direction = value; }
    irr::f32 getSpeed() const { return speed; }
    irr::f32 getMass() const { return mass; }
    irr::f32 getRange() const { return range; }

private:
    Weapon* weapon = nullptr;
    irr::core::vector3df direction;
    irr::f32 speed = kDefaultSpeed;
    irr::f32 mass = kDefaultMass;
    irr::f32 range = kDefaultRange;
};
