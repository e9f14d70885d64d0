#pragma once

#include "world/PartInfo.h"
#include "world/PowerUp.h"
#include "world/RandomTank.h"

#include <irrArray.h>
#include <irrString.h>
#include <irrTypes.h>

#include <memory>
#include <vector>

// The process-wide catalogue of everything a tank is built from: platforms, armors, turrets
// with their barrels and guns, secondary weapons (the last entry stands for none), kits (the
// first stands for none), the six power-up templates and the point budget. Built in code
// once, never changed. Every lookup by index is safe: an index past the end of a list
// (indices arrive from servers) reads the list's entry 0.
class TankWorkshop
{
public:
    static constexpr irr::u32 POINT_BUDGET = 15;
    static constexpr irr::u32 NO_SECONDARY_WEAPON = 3;
    static constexpr irr::u32 NO_KIT = 0;
    static constexpr irr::u32 CAMOUFLAGE_COUNT = 9;

    // Built on the first call; lives until destroyInstance (the Client's shutdown).
    static TankWorkshop* getInstance();
    static void destroyInstance();

    TankWorkshop();
    virtual ~TankWorkshop();
    TankWorkshop(const TankWorkshop&) = delete;
    TankWorkshop& operator=(const TankWorkshop&) = delete;

    const PartInfo* getPlatform(irr::u32 index) const { return entry(platforms, index); }
    const PartInfo* getArmor(irr::u32 index) const { return entry(armors, index); }
    const PartInfo* getTurret(irr::u32 index) const { return entry(turrets, index); }
    const PartInfo* getBarrel(irr::u32 index) const { return entry(barrels, index); }
    const PartInfo* getPrimaryWeapon(irr::u32 index) const { return entry(primaryWeapons, index); }
    const PartInfo* getSecondaryWeapon(irr::u32 index) const { return entry(secondaryWeapons, index); }
    const PartInfo* getKit(irr::u32 index) const { return entry(kits, index); }

    irr::u32 getPlatformCount() const { return count(platforms); }
    irr::u32 getArmorCount() const { return count(armors); }
    irr::u32 getTurretCount() const { return count(turrets); }
    irr::u32 getBarrelCount() const { return count(barrels); }
    irr::u32 getPrimaryWeaponCount() const { return count(primaryWeapons); }
    irr::u32 getSecondaryWeaponCount() const { return count(secondaryWeapons); }
    irr::u32 getKitCount() const { return count(kits); }

    // The template of that kind; null for kind 6 and above.
    const PowerUp* getPowerUp(irr::u32 kind) const;
    irr::u32 getPowerUpCount() const { return static_cast<irr::u32>(powerUps.size()); }

    irr::u32 getPointBudget() const { return pointBudget; }
    irr::core::array<irr::f32> getLodDistances() const { return lodDistances; }

    // A tank that spends 14 or 15 points, drawn from the game's random generator.
    RandomTank generateRandomTank() const;

    // Texture paths of a part set (the folder "tank_parts_<set>").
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

private:
    using EntryList = std::vector<std::unique_ptr<PartInfo>>;

    static const PartInfo* entry(const EntryList& list, irr::u32 index)
    {
        return index < list.size() ? list[index].get() : list[0].get();
    }
    static irr::u32 count(const EntryList& list) { return static_cast<irr::u32>(list.size()); }

    void addPlatforms();
    void addArmors();
    void addTurretsAndBarrels();
    void addPrimaryWeapons();
    void addSecondaryWeapons();
    void addKits();
    void addPowerUps();
    void logCounts() const;

    EntryList platforms;
    EntryList armors;
    EntryList turrets;
    EntryList barrels;
    EntryList primaryWeapons;
    EntryList secondaryWeapons;
    EntryList kits;
    irr::u32 pointBudget = POINT_BUDGET;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
    irr::core::array<irr::f32> lodDistances;
};
