#pragma once

#include "core/TankPartIndices.h"

#include <irrTypes.h>

#include <array>

class TankWorkshop;

// Draws a random tank that spends almost the whole point budget: a randomised greedy fill,
// repeated until a try spends between 14 points and the budget. In each try the categories
// come in a shuffled order; the first platform, armor or turret of the order starts from its
// most expensive entry and the second from its middle one, which makes expensive parts more
// likely than in a uniform draw among all fitting tanks. The primary weapon is the turret's
// own gun. Reads the catalogue, changes nothing.
class RandomTankGenerator
{
public:
    explicit RandomTankGenerator(const TankWorkshop& catalogue);
    virtual ~RandomTankGenerator() = default;

    TankPartIndices generate();

private:
    enum Category
    {
        PLATFORM = 0,
        ARMOR = 1,
        TURRET = 2,
        SECONDARY_WEAPON = 3,
        KIT = 4,
        CATEGORY_COUNT = 5
    };
    static constexpr irr::u32 kMinPoints = 14;

    void runTry();
    void pickMainPart(Category category, irr::u32 position);
    void pickSecondaryWeapon();
    void pickKit();
    irr::u32 listLength(Category category) const;
    irr::u32 cost(Category category, irr::u32 index) const;
    bool fits(Category category, irr::u32 index) const;
    TankPartIndices result(irr::u32 camouflage) const;

    const TankWorkshop& catalogue;
    irr::u32 budget;
    std::array<irr::u32, CATEGORY_COUNT> picks{};
    irr::u32 used = 0;
};
