#include "ui/menus/TankWorkshopSelection.h"

#include "core/StoredTank.h"
#include "world/TankWorkshop.h"

#include <optional>

namespace
{
irr::u32 withinList(irr::u32 index, irr::u32 count)
{
    return index < count ? index : 0;
}

irr::u32 nextInList(irr::u32 index, irr::u32 count)
{
    return index + 1 < count ? index + 1 : 0;
}

irr::u32 previousInList(irr::u32 index, irr::u32 count)
{
    if (count == 0)
        return 0;
    return index > 0 && index <= count ? index - 1 : count - 1;
}

irr::u32 gunCount()
{
    return TankWorkshop::getInstance()->getPrimaryWeaponCount();
}
} // namespace

TankWorkshopSelection::TankWorkshopSelection() : parts(readStored()) {}

TankPartIndices TankWorkshopSelection::readStored()
{
    // Without a settings file the workshop starts from the first parts and no secondary weapon.
    TankPartIndices stored;
    stored.secondaryWeapon = TankWorkshop::kNoSecondaryWeapon;
    if (const std::optional<TankPartIndices> saved = loadStoredTank())
        stored = *saved;
    // Each against its own list: the turret and its gun are checked separately.
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    stored.armor = withinList(stored.armor, catalogue.getArmorCount());
    stored.platform = withinList(stored.platform, catalogue.getPlatformCount());
    stored.turret = withinList(stored.turret, catalogue.getTurretCount());
    stored.primaryWeapon = withinList(stored.primaryWeapon, catalogue.getPrimaryWeaponCount());
    stored.secondaryWeapon = withinList(stored.secondaryWeapon, catalogue.getSecondaryWeaponCount());
    stored.kit = withinList(stored.kit, catalogue.getKitCount());
    stored.camouflage = withinList(stored.camouflage, TankWorkshop::kCamouflageCount);
    return stored;
}

irr::u32 TankWorkshopSelection::categoryCount(irr::u32 carousel)
{
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    const irr::u32 counts[kCategoryCount] = {catalogue.getPlatformCount(), catalogue.getArmorCount(),
                                             catalogue.getTurretCount(), catalogue.getSecondaryWeaponCount(),
                                             catalogue.getKitCount()};
    return counts[carousel];
}

irr::u32& TankWorkshopSelection::indexIn(irr::u32 carousel)
{
    irr::u32* indices[kCategoryCount] = {&parts.platform, &parts.armor, &parts.turret, &parts.secondaryWeapon,
                                         &parts.kit};
    return *indices[carousel];
}

irr::u32 TankWorkshopSelection::selectedIndex(irr::u32 carousel) const
{
    return const_cast<TankWorkshopSelection*>(this)->indexIn(carousel);
}

irr::u32 TankWorkshopSelection::getPointsUsed() const
{
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    return catalogue.getTurret(parts.turret)->cost + catalogue.getSecondaryWeapon(parts.secondaryWeapon)->cost +
           catalogue.getPlatform(parts.platform)->cost + catalogue.getArmor(parts.armor)->cost +
           catalogue.getKit(parts.kit)->cost;
}

void TankWorkshopSelection::nextCategory()
{
    category = category > 3 ? 0 : category + 1;
}

void TankWorkshopSelection::previousCategory()
{
    category = category == 0 ? 4 : category - 1;
}

// The turret's gun moves with it in step, even when the stored pair started apart, but
// within its own list: a wrap of the turret puts the gun back beside it, and a gun that
// reaches the end of its list wraps on its own, so it never names a gun that is not there.
void TankWorkshopSelection::nextPart()
{
    irr::u32& index = indexIn(category);
    const bool wraps = !(index < categoryCount(category) - 1);
    index = wraps ? 0 : index + 1;
    if (category == kTurret)
        parts.primaryWeapon = wraps ? gunBesideTurret() : nextInList(parts.primaryWeapon, gunCount());
}

void TankWorkshopSelection::previousPart()
{
    irr::u32& index = indexIn(category);
    const bool wraps = index == 0;
    index = wraps ? categoryCount(category) - 1 : index - 1;
    if (category == kTurret)
        parts.primaryWeapon = wraps ? gunBesideTurret() : previousInList(parts.primaryWeapon, gunCount());
}

irr::u32 TankWorkshopSelection::gunBesideTurret() const
{
    return withinList(parts.turret, gunCount());
}
