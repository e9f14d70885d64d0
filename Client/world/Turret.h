#pragma once

#include "world/Barrel.h"

// The turret, owning its barrel, with the barrel's pitch limits (degrees) and the aim speed
// the game input multiplies the mouse offset with.
class Turret : public TankPart
{
public:
    static constexpr irr::s32 kDefaultMaxPitch = 6;
    static constexpr irr::s32 kDefaultMinPitch = -25;
    static constexpr irr::f32 kDefaultAimSpeed = 50.0f;

    Turret();

    std::unique_ptr<TankPart> clone() const override;

    Barrel* getBarrel() const { return barrel.get(); }
    // Replaces (and deletes) the current barrel; a null barrel is ignored.
    void setBarrel(std::unique_ptr<Barrel> newBarrel);

    irr::s32 getMaxPitch() const { return maxPitch; }
    irr::s32 getMinPitch() const { return minPitch; }
    irr::f32 getAimSpeed() const { return aimSpeed; }

private:
    std::unique_ptr<Barrel> barrel;
    irr::s32 maxPitch = kDefaultMaxPitch;
    irr::s32 minPitch = kDefaultMinPitch;
    irr::f32 aimSpeed = kDefaultAimSpeed;
};
