/*
 * Builds media paths purely by joining strings: a fixed folder prefix, an optional numbered
 * segment and a file name, with no check that the file exists. Every part-set helper goes through
 * getPartSetPath and so through indexed, which puts all files of set n in the folder tank_parts_n.
 */
#include "world/TankPartPaths.h"

using irr::u32;
using irr::core::stringc;

namespace
{
constexpr const char* kModels = "./media/models/";
constexpr const char* kPartSets = "./media/models/tank_parts_";
constexpr const char* kTankSounds = "./media/sounds/tanks/";
constexpr const char* kIcons = "./media/textures/icons/";
} // namespace

stringc TankPartPaths::indexed(const stringc& prefix, u32 index, const char* suffix)
{
    // The index is appended as decimal text by the engine string, so prefix
    // ./media/models/tank_parts_, index 2 and suffix / give ./media/models/tank_parts_2/.
    stringc path(prefix);
    path += index;
    path += suffix;
    return path;
}

stringc TankPartPaths::getPartSetPath(u32 set, const char* file)
{
    return indexed(kPartSets, set, "/") + file;
}

stringc TankPartPaths::getPartSoundPath(const char* part, u32 index, const char* file)
{
    // For example ("platform", 0, "idle.wav") gives ./media/sounds/tanks/platform_0/idle.wav.
    return indexed(stringc(kTankSounds) + part + "_", index, "/") + file;
}

stringc TankPartPaths::getWeaponIconPath(const char* weapon, u32 index)
{
    return indexed(stringc(kIcons) + weapon + "_", index, ".png");
}

stringc TankPartPaths::getModelPath(const char* file)
{
    return stringc(kModels) + file;
}

stringc TankPartPaths::getTankSoundPath(const char* file)
{
    return stringc(kTankSounds) + file;
}

stringc TankPartPaths::getCamouflageTexturePath(u32 set, u32 camouflage)
{
    // The camouflage number sits in the file name, not in a folder: set 1 with camouflage 4 gives
    // ./media/models/tank_parts_1/camouflage_4.png.
    return indexed(getPartSetPath(set, "camouflage_"), camouflage, ".png");
}

stringc TankPartPaths::getNormalMapPath(u32 set)
{
    return getPartSetPath(set, "normal.png");
}
stringc TankPartPaths::getTracksTexturePath(u32 set)
{
    return getPartSetPath(set, "tracks.png");
}
stringc TankPartPaths::getTracksNormalMapPath(u32 set)
{
    return getPartSetPath(set, "tracks_normal.png");
}
stringc TankPartPaths::getWheelsTexturePath(u32 set)
{
    return getPartSetPath(set, "wheels.png");
}
stringc TankPartPaths::getWheelsNormalMapPath(u32 set)
{
    return getPartSetPath(set, "wheels_normal.png");
}
stringc TankPartPaths::getSecondaryWeaponTexturePath(u32 set)
{
    return getPartSetPath(set, "secondary_weapon.png");
}
stringc TankPartPaths::getSecondaryWeaponNormalMapPath(u32 set)
{
    return getPartSetPath(set, "secondary_weapon_normal.png");
}
stringc TankPartPaths::getPowerUpModelPath()
{
    return getModelPath("powerup_pickup.b3d");
}
stringc TankPartPaths::getPowerUpTexturePath()
{
    return getModelPath("POWERUP.JPG");
}
stringc TankPartPaths::getPowerUpNormalMapPath()
{
    return getModelPath("CRATE_NORMAL.PNG");
}
stringc TankPartPaths::getPowerUpPickupSoundPath()
{
    // The pickup sound lies among the effects, outside the tanks' sound folder, so its path is
    // written out whole.
    return "./media/sounds/effects/crate_break.wav";
}
