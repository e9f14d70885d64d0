#include "network/PacketValidator.h"

#include "world/Player.h"
#include "world/TankWorkshop.h"
#include "world/World.h"

#include <string>

namespace
{
struct ListInfo
{
    const char* name;
    uint32_t count;
};

ListInfo listInfo(TankPartList list)
{
    const TankWorkshop& workshop = *TankWorkshop::getInstance();
    switch (list)
    {
    case TankPartList::Armor:
        return {"armor", workshop.getArmorCount()};
    case TankPartList::Platform:
        return {"platform", workshop.getPlatformCount()};
    case TankPartList::Turret:
        return {"turret", workshop.getTurretCount()};
    case TankPartList::PrimaryWeapon:
        return {"primary weapon", workshop.getPrimaryWeaponCount()};
    case TankPartList::SecondaryWeapon:
        return {"secondary weapon", workshop.getSecondaryWeaponCount()};
    case TankPartList::Kit:
        return {"kit", workshop.getKitCount()};
    case TankPartList::Camouflage:
        return {"camouflage", TankWorkshop::CAMOUFLAGE_COUNT};
    }
    return {"part", 0};
}
} // namespace

Player& PacketValidator::player(const World& world, uint32_t id, size_t fieldOffset) const
{
    // Ids travel as u32 and are kept as s32: the same bits either way.
    Player* found = world.getPlayer(static_cast<irr::s32>(id));
    if (!found)
        fail("No player with the id " + std::to_string(id), fieldOffset);
    return *found;
}

uint32_t PacketValidator::partIndex(TankPartList list, uint32_t index, size_t fieldOffset) const
{
    const ListInfo info = listInfo(list);
    if (index >= info.count)
        fail(std::string("No ") + info.name + " with the index " + std::to_string(index) + " (the catalogue has " +
                 std::to_string(info.count) + ")",
             fieldOffset);
    return index;
}

void PacketValidator::require(bool condition, const char* problem, size_t fieldOffset) const
{
    if (!condition)
        fail(problem, fieldOffset);
}

void PacketValidator::fail(const std::string& problem, size_t fieldOffset) const
{
    throw PacketError(problem, packetType, fieldOffset, packetSize);
}
