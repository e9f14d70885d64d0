/*
 * Holds the one catalogue instance, made by the first getInstance call and filled from
 * TankWorkshopStock at construction, which also logs every list's size and sets the
 * level-of-detail distances. destroyInstance deletes it and clears the pointer, so a later
 * getInstance builds a fresh catalogue.
 */
#include "world/TankWorkshop.h"

#include "world/RandomTankGenerator.h"
#include "world/TankWorkshopStock.h"

#include "core/Logger.h"

using irr::u32;

namespace
{
TankWorkshop* instance = nullptr;
} // namespace

TankWorkshop* TankWorkshop::getInstance()
{
    if (!instance)
        instance = new TankWorkshop();
    return instance;
}

void TankWorkshop::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

TankWorkshop::TankWorkshop()
    : platforms(TankWorkshopStock::platforms()), armors(TankWorkshopStock::armors()),
      turrets(TankWorkshopStock::turrets()), barrels(TankWorkshopStock::barrels()),
      primaryWeapons(TankWorkshopStock::primaryWeapons()), secondaryWeapons(TankWorkshopStock::secondaryWeapons()),
      kits(TankWorkshopStock::kits()), powerUps(TankWorkshopStock::powerUps())
{
    logCounts();
    // Five distances, i times 40 for i from 1 to 5: 40, 80, 120, 160 and 200.
    for (u32 i = 1; i <= 5; ++i)
        lodDistances.push_back(static_cast<irr::f32>(i) * 40.0f);
}

TankWorkshop::~TankWorkshop() = default;

void TankWorkshop::logCounts() const
{
    Logger& log = Logger::getInstance();
    log.log(1, "-- Tank Workshop --");
    log.logf(1, "Platforms: %d", static_cast<int>(platforms.count()));
    log.logf(1, "Armors: %d", static_cast<int>(armors.count()));
    log.logf(1, "Turrets: %d", static_cast<int>(turrets.count()));
    log.logf(1, "Barrels: %d", static_cast<int>(barrels.count()));
    log.logf(1, "Primary Weapons: %d", static_cast<int>(primaryWeapons.count()));
    log.logf(1, "Secondary Weapons: %d", static_cast<int>(secondaryWeapons.count()));
    log.logf(1, "Kits: %d", static_cast<int>(kits.count()));
    log.logf(1, "Power Ups: %d", static_cast<int>(powerUps.size()));
    log.log(1, "--------------");
}

const PowerUp* TankWorkshop::getPowerUp(u32 kind) const
{
    // The bound check uses the vector's size, so the range of kinds that return null moves if
    // templates are added.
    return kind < powerUps.size() ? powerUps[kind].get() : nullptr;
}

TankPartIndices TankWorkshop::generateRandomTank() const
{
    // A new generator is made for each call and reads this catalogue.
    return RandomTankGenerator(*this).generate();
}
