#pragma once

#include "core/TankPartIndices.h"
#include "world/PartList.h"
#include "world/PowerUp.h"
#include "world/TankPartPaths.h"

#include <irrArray.h>
#include <irrTypes.h>

#include <memory>
#include <vector>

// The process-wide catalogue of everything a tank is built from: platforms, armors, turrets
// with their barrels and guns, secondary weapons (the last entry stands for none), kits (the
// first stands for none), the six power-up templates and the point budget. Built in code
// once (TankWorkshopStock), never changed. Every lookup by index is safe: an index past the
// end of a list (indices arrive from servers) reads the list's entry 0. The media paths of
// the part sets are asked through the catalogue's name (TankWorkshop::getNormalMapPath),
// hence the base that holds them.
class TankWorkshop : public TankPartPaths
{
public:
    static constexpr irr::u32 kPointBudget = 15;
    static constexpr irr::u32 kNoSecondaryWeapon = 3;
    static constexpr irr::u32 kNoKit = 0;
    static constexpr irr::u32 kCamouflageCount = 9;

    // Built on the first call; lives until destroyInstance (the Client's shutdown).
    static TankWorkshop* getInstance();
    static void destroyInstance();

    TankWorkshop();
    virtual ~TankWorkshop();
    TankWorkshop(const TankWorkshop&) = delete;
    TankWorkshop& operator=(const TankWorkshop&) = delete;

    const PartInfo* getPlatform(irr::u32 index) const { return platforms.get(index); }
    const PartInfo* getArmor(irr::u32 index) const { return armors.get(index); }
    const PartInfo* getTurret(irr::u32 index) const { return turrets.get(index); }
    const PartInfo* getBarrel(irr::u32 index) const { return barrels.get(index); }
    const PartInfo* getPrimaryWeapon(irr::u32 index) const { return primaryWeapons.get(index); }
    const PartInfo* getSecondaryWeapon(irr::u32 index) const { return secondaryWeapons.get(index); }
    const PartInfo* getKit(irr::u32 index) const { return kits.get(index); }

    irr::u32 getPlatformCount() const { return platforms.count(); }
    irr::u32 getArmorCount() const { return armors.count(); }
    irr::u32 getTurretCount() const { return turrets.count(); }
    irr::u32 getBarrelCount() const { return barrels.count(); }
    irr::u32 getPrimaryWeaponCount() const { return primaryWeapons.count(); }
    irr::u32 getSecondaryWeaponCount() const { return secondaryWeapons.count(); }
    irr::u32 getKitCount() const { return kits.count(); }

    // The template of that kind; null for kind 6 and above.
    const PowerUp* getPowerUp(irr::u32 kind) const;
    irr::u32 getPowerUpCount() const { return static_cast<irr::u32>(powerUps.size()); }

    irr::u32 getPointBudget() const { return pointBudget; }
    irr::core::array<irr::f32> getLodDistances() const { return lodDistances; }

    // A tank that spends 14 or 15 points, drawn from the game's random generator.
    TankPartIndices generateRandomTank() const;

private:
    void logCounts() const;

    PartList platforms;
    PartList armors;
    PartList turrets;
    PartList barrels;
    PartList primaryWeapons;
    PartList secondaryWeapons;
    PartList kits;
    irr::u32 pointBudget = kPointBudget;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
    irr::core::array<irr::f32> lodDistances;
};
