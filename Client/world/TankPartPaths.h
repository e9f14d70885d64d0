#pragma once

#include <irrString.h>
#include <irrTypes.h>

// Where the media of the tank parts and power-ups lie: the one place that knows their
// folders. A part set's models and textures are in the folder "tank_parts_<set>", a
// numbered part's sounds in "<part>_<index>" among the tanks' sounds, and a weapon's icon
// carries its index; every list entry names its own by its index.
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

    // A file of the part set's folder ("tank_platform.b3d", "normal.png", ...).
    static irr::core::stringc getPartSetPath(irr::u32 set, const char* file);
    // A sound of the numbered part ("platform", 0, "idle.wav").
    static irr::core::stringc getPartSoundPath(const char* part, irr::u32 index, const char* file);
    // The icon of the numbered weapon ("primary_weapon", 0).
    static irr::core::stringc getWeaponIconPath(const char* weapon, irr::u32 index);
    // A model that is one for every tank (the shell, a kit's).
    static irr::core::stringc getModelPath(const char* file);
    // A sound of the tanks' that is one for every tank (a kit's).
    static irr::core::stringc getTankSoundPath(const char* file);

private:
    // prefix + index + suffix.
    static irr::core::stringc indexed(const irr::core::stringc& prefix, irr::u32 index, const char* suffix);
};
