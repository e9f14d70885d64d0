#pragma once

#include <irrString.h>
#include <irrTypes.h>

// Where the media of the tank parts and power-ups lie. A part set's textures are in the
// folder "tank_parts_<set>", and every list entry names its own folders by its index.
class TankPartPaths
{
public:
    static irr::core::stringc getCamouflageTexturePath(irr::u32 set, irr::u32 camouflage);
    static irr::core::stringc getNormalMapPath(irr::u32 set);
    static irr::core::stringc getTracksTexturePath(irr::u32 set);
    static irr::core::stringc getTracksNormalMapPath(irr::u32 set);
    static irr::core::stringc getWheelsTexturePath(irr::u32 set);
    static irr::core::stringc getWheelsNormalMapPath(irr::u32 set);
    static irr::core::stringc getSecondaryWeaponTexturePath(irr::u32 set);
    static irr::core::stringc getSecondaryWeaponNormalMapPath(irr::u32 set);
    static irr::core::stringc getPowerUpModelPath();
    static irr::core::stringc getPowerUpTexturePath();
    static irr::core::stringc getPowerUpNormalMapPath();
    static irr::core::stringc getPowerUpPickupSoundPath();

    // prefix + index + suffix.
    static irr::core::stringc indexed(const char* prefix, irr::u32 index, const char* suffix);
};
