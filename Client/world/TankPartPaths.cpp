#include "world/TankPartPaths.h"

using irr::u32;
using irr::core::stringc;

stringc TankPartPaths::indexed(const char* prefix, u32 index, const char* suffix)
{
    stringc path(prefix);
    path += index;
    path += suffix;
    return path;
}

stringc TankPartPaths::getCamouflageTexturePath(u32 set, u32 camouflage)
{
    stringc path = indexed("./media/models/tank_parts_", set, "/camouflage_");
    path += camouflage;
    path += ".png";
    return path;
}

stringc TankPartPaths::getNormalMapPath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/normal.png");
}
stringc TankPartPaths::getTracksTexturePath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/tracks.png");
}
stringc TankPartPaths::getTracksNormalMapPath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/tracks_normal.png");
}
stringc TankPartPaths::getWheelsTexturePath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/wheels.png");
}
stringc TankPartPaths::getWheelsNormalMapPath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/wheels_normal.png");
}
stringc TankPartPaths::getSecondaryWeaponTexturePath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/secondary_weapon.png");
}
stringc TankPartPaths::getSecondaryWeaponNormalMapPath(u32 set)
{
    return indexed("./media/models/tank_parts_", set, "/secondary_weapon_normal.png");
}
stringc TankPartPaths::getPowerUpModelPath()
{
    return "./media/models/powerup_pickup.b3d";
}
stringc TankPartPaths::getPowerUpTexturePath()
{
    return "./media/models/POWERUP.JPG";
}
stringc TankPartPaths::getPowerUpNormalMapPath()
{
    return "./media/models/CRATE_NORMAL.PNG";
}
stringc TankPartPaths::getPowerUpPickupSoundPath()
{
    return "./media/sounds/effects/crate_break.wav";
}
