#pragma once

#include "world/TankPart.h"

// The armor: its hit points are the tank's life (destroyed at 0 and below).
class Armor : public TankPart
{
public:
    static constexpr irr::s32 kDefaultHitPoints = 100;

    Armor() = default;
    // Full armor: hit points and maximum both start at the given value.
    explicit Armor(irr::s32 hitPoints) : hitPoints(hitPoints), maxHitPoints(hitPoints) {}

    std::unique_ptr<TankPart> clone() const override;

    irr::s32 getHitPoints() const { return hitPoints; }
    void setHitPoints(irr::s32 value) { hitPoints = value; }
    irr::s32 getMaxHitPoints() const { return maxHitPoints; }
    void setMaxHitPoints(irr::s32 value) { maxHitPoints = value; }

    // ceil(hit points * 100 / maximum), in single precision and held to the s32 range; 0
    // without a maximum.
    irr::s32 getHealthPercent() const;

private:
    irr::s32 hitPoints = kDefaultHitPoints;
    irr::s32 maxHitPoints = kDefaultHitPoints;
};
