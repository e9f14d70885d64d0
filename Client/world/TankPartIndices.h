#pragma once

#include "world/RandomTank.h"

#include <irrTypes.h>

#include <array>

// The seven part indices of a tank as the set-tank message carries them: armor, platform,
// turret, primary weapon, secondary weapon, kit, camouflage. Each of the first six is a
// position in a catalogue list; secondary weapon 3 means none, kit 0 means none.
struct TankPartIndices
{
    irr::u32 armor = 0;
    irr::u32 platform = 0;
    irr::u32 turret = 0;
    irr::u32 primaryWeapon = 0;
    irr::u32 secondaryWeapon = 3;
    irr::u32 kit = 0;
    irr::u32 camouflage = 0;

    // The random tank's picks by name; the primary weapon is the turret's gun.
    static TankPartIndices fromRandomTank(const RandomTank& tank)
    {
        TankPartIndices indices;
        indices.armor = tank.armor;
        indices.platform = tank.platform;
        indices.turret = tank.turret;
        indices.primaryWeapon = tank.turret;
        indices.secondaryWeapon = tank.secondaryWeapon;
        indices.kit = tank.kit;
        indices.camouflage = tank.camouflage;
        return indices;
    }

    // In the message's field order.
    std::array<irr::u32, 7> inMessageOrder() const
    {
        return {armor, platform, turret, primaryWeapon, secondaryWeapon, kit, camouflage};
    }
};
