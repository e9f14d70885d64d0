#pragma once

#include "world/PartList.h"
#include "world/PowerUp.h"

#include <memory>
#include <vector>

// The entries the tank workshop offers, built in code: each call makes one list of the
// catalogue anew, its template parts numbered by their place in the list.
class TankWorkshopStock
{
public:
    static PartList platforms();
    static PartList armors();
    static PartList turrets();
    static PartList barrels();
    static PartList primaryWeapons();
    // The three weapons and, last, the entry that stands for none.
    static PartList secondaryWeapons();
    // The entry that stands for none first, then the three kits.
    static PartList kits();
    // The six templates in kind order.
    static std::vector<std::unique_ptr<PowerUp>> powerUps();
};
