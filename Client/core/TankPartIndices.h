#pragma once

#include <irrTypes.h>

#include <array>

// The seven part indices of a tank, in the set-tank message's order: armor, platform,
// turret, primary weapon, secondary weapon, kit, camouflage. Each of the first six is a
// position in its catalogue list (the barrel takes the turret's); camouflage is one of the
// nine skins. The one type for them everywhere: the workshop's selection, the tank the
// settings file remembers ([tank]), a drawn random tank, the message (which carries this
// structure as it is, armor at +8) and the tank a builder makes. Plain numbers, 0 unless
// set (secondary weapon 3 and kit 0 stand for none); nothing here checks them against the
// catalogue.
struct TankPartIndices
{
    irr::u32 armor = 0;
    irr::u32 platform = 0;
    irr::u32 turret = 0;
    irr::u32 primaryWeapon = 0;
    irr::u32 secondaryWeapon = 0;
    irr::u32 kit = 0;
    irr::u32 camouflage = 0;

    // In the message's field order.
    std::array<irr::u32, 7> inMessageOrder() const
    {
        return {armor, platform, turret, primaryWeapon, secondaryWeapon, kit, camouflage};
    }
};
