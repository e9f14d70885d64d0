#include "core/StoredTank.h"

#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"

namespace
{
// Each key beside the field it fills, so that loading and saving cannot drift apart.
struct TankKey
{
    Setting setting;
    irr::u32 StoredTank::*field;
};

const TankKey kTankKeys[] = {
    {Setting::kArmor, &StoredTank::armor},
    {Setting::kPlatform, &StoredTank::platform},
    {Setting::kTurret, &StoredTank::turret},
    {Setting::kPrimaryWeapon, &StoredTank::primaryWeapon},
    {Setting::kSecondaryWeapon, &StoredTank::secondaryWeapon},
    {Setting::kKit, &StoredTank::kit},
    {Setting::kCamouflage, &StoredTank::camouflage},
};
} // namespace

std::optional<StoredTank> loadStoredTank()
{
    ScopedSettings settings;
    if (!settings)
        return std::nullopt;
    StoredTank tank;
    for (const TankKey& key : kTankKeys)
        tank.*key.field = getValueAsUInt(*settings, key.setting);
    return tank;
}

bool saveStoredTank(const StoredTank& tank)
{
    ScopedSettings settings;
    if (!settings)
        return false;
    for (const TankKey& key : kTankKeys)
        setValueAsUInt(*settings, key.setting, tank.*key.field);
    settings->save();
    return true;
}
