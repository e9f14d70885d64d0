#pragma once

#include "core/TankPartIndices.h"

#include <irrTypes.h>

// What the tank workshop has chosen: the seven part indices and the category being browsed.
// Browsing wraps around each catalogue list; the turret's gun moves with the turret and
// stays within its own list.
class TankWorkshopSelection
{
public:
    // The carousels, bottom to top, in the order the up and down buttons walk them.
    enum Category : irr::u32
    {
        kPlatform = 0,
        kArmor = 1,
        kTurret = 2,
        kSecondaryWeapon = 3,
        kKit = 4,
        kCategoryCount = 5
    };

    // Starts from the stored tank (readStored).
    TankWorkshopSelection();

    const TankPartIndices& getParts() const { return parts; }
    void setParts(const TankPartIndices& value) { parts = value; }
    void setCamouflage(irr::u32 camouflage) { parts.camouflage = camouflage; }
    irr::u32 getCategory() const { return category; }

    void nextCategory();
    void previousCategory();
    void nextPart();
    void previousPart();

    // The chosen index in a carousel (the primary weapon and camouflage have none).
    irr::u32 selectedIndex(irr::u32 carousel) const;
    // The sum of the selected parts' costs (the primary weapon and camouflage cost nothing).
    irr::u32 getPointsUsed() const;

    // The length of a carousel's catalogue list.
    static irr::u32 categoryCount(irr::u32 carousel);
    // The seven "tank" keys, each out-of-range index (and a camouflage of 9 or more) read as 0.
    static TankPartIndices readStored();

private:
    irr::u32& indexIn(irr::u32 carousel);
    // The gun of the turret's own index, or the first when the gun list is shorter.
    irr::u32 gunBesideTurret() const;

    TankPartIndices parts;
    irr::u32 category = kArmor;
};
