#pragma once

#include <irrTypes.h>

// A random tank as the generator draws it. Its fields are named so that nobody mixes them up
// with the set-tank message's order (armor first), see TankPartIndices::fromRandomTank.
// The primary weapon is the turret's index.
struct RandomTank
{
    irr::u32 platform = 0;
    irr::u32 armor = 0;
    irr::u32 turret = 0;
    irr::u32 secondaryWeapon = 0;
    irr::u32 kit = 0;
    irr::u32 camouflage = 0;
};
