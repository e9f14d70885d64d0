#pragma once

#include "world/Explosive.h"

// A land mine laid by a land-mine kit.
class LandMine : public Explosive
{
public:
    LandMine() = default;
    LandMine(irr::f32 radius, irr::s32 damage, const irr::core::vector3df& position)
        : Explosive(radius, damage, position)
    {
    }

    std::unique_ptr<TankPart> clone() const override;
};
