#pragma once

#include "core/TankPartIndices.h"

// A tank's parts by catalogue position, with the turret's own gun as its primary weapon, as
// a player picks them in the workshop (secondary weapon 3 and kit 0 mean none).
inline TankPartIndices tankParts(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary = 3,
                                 irr::u32 kit = 0, irr::u32 camouflage = 0)
{
    // In the struct's field order: armor, platform, turret, primary weapon, secondary, kit, camouflage.
    return TankPartIndices{armor, platform, turret, turret, secondary, kit, camouflage};
}
