#include "world/RandomTankGenerator.h"

#include "world/TankWorkshop.h"

#include "core/GameRandom.h"
#include "core/Logger.h"
#include "core/Utilities.h"

#include <utility>

using irr::u32;

RandomTankGenerator::RandomTankGenerator(const TankWorkshop& catalogue)
    : catalogue(catalogue), budget(catalogue.getPointBudget())
{
}

TankPartIndices RandomTankGenerator::generate()
{
    // Drawn once per call, before any try.
    u32 camouflage = static_cast<u32>(gameRand()) % TankWorkshop::kCamouflageCount;
    picks.fill(0);
    used = 0;
    int tries = 0;
    while (used < kMinPoints || used > budget)
    {
        ++tries;
        runTry();
    }
    Logger::getInstance().logf(0, "Generated tank in %i tries -> used points = %i/%i", tries, static_cast<int>(used),
                               static_cast<int>(budget));
    return result(camouflage);
}

// One try: the categories in a uniformly shuffled order, each picking what still fits. The
// picks of platform, armor and turret carry over from the previous try when their place in
// the order does not reset them.
void RandomTankGenerator::runTry()
{
    used = 0;
    std::array<Category, CATEGORY_COUNT> order = {PLATFORM, ARMOR, TURRET, SECONDARY_WEAPON, KIT};
    for (u32 i = CATEGORY_COUNT - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<u32>(gameRand()) % (i + 1)]);
    for (u32 position = 0; position < CATEGORY_COUNT; ++position)
    {
        Category category = order[position];
        if (category == SECONDARY_WEAPON)
            pickSecondaryWeapon();
        else if (category == KIT)
            pickKit();
        else
            pickMainPart(category, position);
    }
}

void RandomTankGenerator::pickMainPart(Category category, u32 position)
{
    u32 n = listLength(category);
    u32& pick = picks[category];
    if (position + 1 < n)
        pick = n - 1 - position;
    if (!fits(category, pick))
    {
        // A re-draw never names the most expensive entry; -1 and 0 both mean entry 0, which
        // is taken even when it does not fit (the try then fails and another follows).
        int drawn = randomInRange(0, static_cast<int>(n) - 1) - 1;
        u32 candidate = drawn > 0 ? static_cast<u32>(drawn) : 0;
        pick = fits(category, candidate) ? candidate : 0;
    }
    used += cost(category, pick);
}

void RandomTankGenerator::pickSecondaryWeapon()
{
    u32 drawn = static_cast<u32>(randomInRange(0, static_cast<int>(listLength(SECONDARY_WEAPON)) - 1));
    if (fits(SECONDARY_WEAPON, drawn))
    {
        picks[SECONDARY_WEAPON] = drawn;
        used += cost(SECONDARY_WEAPON, drawn);
    }
    else
    {
        picks[SECONDARY_WEAPON] = TankWorkshop::kNoSecondaryWeapon;
    }
}

void RandomTankGenerator::pickKit()
{
    // The night-vision kit is never part of a random tank.
    u32 drawn;
    do
        drawn = static_cast<u32>(randomInRange(0, static_cast<int>(listLength(KIT)) - 1));
    while (drawn == 1);
    picks[KIT] = fits(KIT, drawn) ? drawn : TankWorkshop::kNoKit;
    used += cost(KIT, picks[KIT]);
}

u32 RandomTankGenerator::listLength(Category category) const
{
    switch (category)
    {
    case PLATFORM:
        return catalogue.getPlatformCount();
    case ARMOR:
        return catalogue.getArmorCount();
    case TURRET:
        return catalogue.getTurretCount();
    case SECONDARY_WEAPON:
        return catalogue.getSecondaryWeaponCount();
    default:
        return catalogue.getKitCount();
    }
}

u32 RandomTankGenerator::cost(Category category, u32 index) const
{
    switch (category)
    {
    case PLATFORM:
        return catalogue.getPlatform(index)->cost;
    case ARMOR:
        return catalogue.getArmor(index)->cost;
    case TURRET:
        return catalogue.getTurret(index)->cost;
    case SECONDARY_WEAPON:
        return catalogue.getSecondaryWeapon(index)->cost;
    default:
        return catalogue.getKit(index)->cost;
    }
}

bool RandomTankGenerator::fits(Category category, u32 index) const
{
    return used + cost(category, index) <= budget;
}

TankPartIndices RandomTankGenerator::result(u32 camouflage) const
{
    TankPartIndices tank;
    tank.platform = picks[PLATFORM] < catalogue.getPlatformCount() ? picks[PLATFORM] : 0;
    tank.armor = picks[ARMOR] < catalogue.getArmorCount() ? picks[ARMOR] : 0;
    // The turret's index also names the primary weapon, so it must fit both lists.
    u32 turret = picks[TURRET];
    bool turretValid = turret < catalogue.getTurretCount() && turret < catalogue.getPrimaryWeaponCount();
    tank.turret = turretValid ? turret : 0;
    tank.primaryWeapon = tank.turret; // the turret's own gun
    tank.secondaryWeapon = picks[SECONDARY_WEAPON] < catalogue.getSecondaryWeaponCount() ? picks[SECONDARY_WEAPON] : 0;
    tank.kit = picks[KIT] < catalogue.getKitCount() ? picks[KIT] : 0;
    tank.camouflage = camouflage;
    return tank;
}
