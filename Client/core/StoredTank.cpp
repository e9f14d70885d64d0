/*
 * Loads and saves the seven tank part indices through one table that pairs each settings key with
 * a member pointer into TankPartIndices. Both functions walk that same table, so a new part needs
 * only a new row. Each call opens its own ScopedSettings.
 */
#include "core/StoredTank.h"

#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"

namespace
{
// Each key beside the field it fills, so that loading and saving cannot drift apart.
struct TankKey
{
    Setting setting;
    irr::u32 TankPartIndices::*field;
};

const TankKey kTankKeys[] = {
    {Setting::kArmor, &TankPartIndices::armor},
    {Setting::kPlatform, &TankPartIndices::platform},
    {Setting::kTurret, &TankPartIndices::turret},
    {Setting::kPrimaryWeapon, &TankPartIndices::primaryWeapon},
    {Setting::kSecondaryWeapon, &TankPartIndices::secondaryWeapon},
    {Setting::kKit, &TankPartIndices::kit},
    {Setting::kCamouflage, &TankPartIndices::camouflage},
};
} // namespace

std::optional<TankPartIndices> loadStoredTank()
{
    ScopedSettings settings;
    if (!settings)
        return std::nullopt;
    TankPartIndices tank;
    for (const TankKey& key : kTankKeys)
        tank.*key.field = getValueAsUInt(*settings, key.setting);
    return tank;
}

bool saveStoredTank(const TankPartIndices& tank)
{
    ScopedSettings settings;
    if (!settings)
        return false;
    for (const TankKey& key : kTankKeys)
        setValueAsUInt(*settings, key.setting, tank.*key.field);
    settings->save();
    return true;
}
