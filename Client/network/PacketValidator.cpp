#include "network/PacketValidator.h"

#include "core/Logger.h"
#include "network/PacketTypes.h"
#include "network/RefusedPacketLog.h"
#include "world/Armor.h"
#include "world/Player.h"
#include "world/Tank.h"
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
        return {"camouflage", TankWorkshop::kCamouflageCount};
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

Tank& PacketValidator::tankOf(const World& world, uint32_t playerId, size_t fieldOffset) const
{
    Tank* tank = player(world, playerId, fieldOffset).getTank();
    if (!tank)
        fail("Player " + std::to_string(playerId) + " has no tank", fieldOffset);
    return *tank;
}

Tank& PacketValidator::livingTankOf(const World& world, uint32_t playerId, size_t fieldOffset) const
{
    Tank& tank = tankOf(world, playerId, fieldOffset);
    if (tank.getArmor()->getHitPoints() <= 0)
        fail("The tank of player " + std::to_string(playerId) + " is destroyed", fieldOffset);
    return tank;
}

namespace
{
template <class Entity>
Entity* orFail(Entity* found, const char* what, uint32_t id, const PacketValidator& check, size_t fieldOffset)
{
    check.require(found != nullptr, (std::string("No ") + what + " with the id " + std::to_string(id)).c_str(),
                  fieldOffset);
    return found;
}
} // namespace

Projectile& PacketValidator::projectile(const World& world, uint32_t id, size_t fieldOffset) const
{
    return *orFail(world.getMatchEntities().getProjectile(static_cast<irr::s32>(id)), "projectile", id, *this,
                   fieldOffset);
}

LandMine& PacketValidator::landMine(const World& world, uint32_t id, size_t fieldOffset) const
{
    return *orFail(world.getMatchEntities().getLandMine(static_cast<irr::s32>(id)), "land mine", id, *this,
                   fieldOffset);
}

PowerUp& PacketValidator::powerUp(const World& world, uint32_t id, size_t fieldOffset) const
{
    return *orFail(world.getMatchEntities().getPowerUp(static_cast<irr::s32>(id)), "power-up", id, *this, fieldOffset);
}

void PacketValidator::newProjectile(const World& world, uint32_t id, size_t fieldOffset) const
{
    admit(world.getMatchEntities().admitProjectile(static_cast<irr::s32>(id)), {"projectile", "projectiles"},
          MatchEntities::kMaxProjectiles, id, fieldOffset);
}

void PacketValidator::newLandMine(const World& world, uint32_t id, size_t fieldOffset) const
{
    admit(world.getMatchEntities().admitLandMine(static_cast<irr::s32>(id)), {"land mine", "land mines"},
          MatchEntities::kMaxLandMines, id, fieldOffset);
}

void PacketValidator::newPowerUp(const World& world, uint32_t id, size_t fieldOffset) const
{
    admit(world.getMatchEntities().admitPowerUp(static_cast<irr::s32>(id)), {"power-up", "power-ups"},
          MatchEntities::kMaxPowerUps, id, fieldOffset);
}

void PacketValidator::admit(MatchEntities::Admission admission, const EntityNames& names, size_t bound, uint32_t id,
                            size_t fieldOffset) const
{
    if (admission == MatchEntities::Admission::IdListed)
        fail(std::string("The match lists the ") + names.one + " " + std::to_string(id) + " already", fieldOffset,
             Refusal::RepeatedId);
    if (admission == MatchEntities::Admission::ListFull)
        fail(std::string("The match lists ") + std::to_string(bound) + " " + names.many + ", the most it keeps",
             fieldOffset, Refusal::ListFull);
}

uint32_t PacketValidator::partIndex(TankPartList list, uint32_t index, size_t fieldOffset) const
{
    const ListInfo info = listInfo(list);
    if (index < info.count)
        return index;
    // A server that knows a part this client lacks still has a player to show: the tank is
    // built with the list's first entry rather than dropped.
    if (!linkLog || linkLog->first(Refusal::ValueReplaced, packetType))
        Logger::getInstance().logf(1, "%s at +%zu: no %s with the index %u (the catalogue has %u), entry 0 is used",
                                   packetName(packetType), fieldOffset, info.name, index, info.count);
    return 0;
}

void PacketValidator::require(bool condition, const char* problem, size_t fieldOffset) const
{
    if (!condition)
        fail(problem, fieldOffset);
}

void PacketValidator::fail(const std::string& problem, size_t fieldOffset, Refusal reason) const
{
    throw PacketError(problem, packetType, fieldOffset, packetSize, reason);
}
