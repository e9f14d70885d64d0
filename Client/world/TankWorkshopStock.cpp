/*
 * Fills each catalogue list from constant tables. Every function makes fresh template parts and
 * wraps each in a PartInfo through makeEntry, which stamps the part with its list position. It
 * then adds media paths and gameplay numbers and appends the entry. Platforms, armors, turrets,
 * barrels and primary weapons have three entries each, and in the lists built from part sets, row
 * i also names the folder tank_parts_i. Secondary weapons end with an entry at 3 that has no part,
 * and kits open with a NONE kit at 0.
 */
#include "world/TankWorkshopStock.h"

#include "world/Armor.h"
#include "world/Barrel.h"
#include "world/Kit.h"
#include "world/LandMine.h"
#include "world/Platform.h"
#include "world/TankPartPaths.h"
#include "world/TankWorkshop.h"
#include "world/Turret.h"
#include "world/Weapon.h"

using irr::u32;
using irr::core::vector3df;

namespace
{
// Every entry names its own media by its index; TankPartPaths knows their folders.
using Paths = TankPartPaths;

// The new entry takes ownership of the part, and the list position is cast to the signed index
// type. The other PartInfo fields keep their defaults until the caller sets them.
std::unique_ptr<PartInfo> makeEntry(std::unique_ptr<TankPart> part, u32 index)
{
    auto info = std::make_unique<PartInfo>();
    // A null part is allowed; it marks an entry that stands for none, which then has no part to
    // carry the index.
    if (part)
        part->setIndex(static_cast<irr::s32>(index));
    info->part = std::move(part);
    return info;
}
} // namespace

PartList TankWorkshopStock::platforms()
{
    PartList list;
    struct Row
    {
        irr::f32 engineForce;
        u32 mass, topSpeed, cost;
        const wchar_t* description;
    };
    // There is one row per platform in catalogue order. engineForce goes into the Platform
    // template and the other fields onto the entry. Row i is also part set i, so the first row's
    // media come from tank_parts_0.
    const Row rows[] = {
        {4600.0f, 20000, 58, 3,
         L"This platform is powered by a liquid-cooled turbocharged diesel. At its current battle weight of 20 tons."},
        {5800.0f, 25000, 70, 4,
         L"This platform is powered by a liquid-cooled four-stroke V-12 piston engine. The fuel tanks are reinforced "
         L"with armour plating."},
        {7500.0f, 25000, 90, 5,
         L"This platform is powered by a high powered turbocharged diesel engine. Giving it a top speed of up to 90 "
         L"km/h."},
    };
    // The bound of 3 must match the rows array. A new row needs the bound raised and a
    // tank_parts_3 folder with the same file names.
    for (u32 i = 0; i < 3; ++i)
    {
        auto info = makeEntry(std::make_unique<Platform>(rows[i].engineForce), i);
        info->modelPath = Paths::getPartSetPath(i, "tank_platform.b3d");
        info->collisionModelPath = Paths::getPartSetPath(i, "tank_platform_collision.b3d");
        // Each platform has two sounds from platform_<i>, idle.wav then move.wav; for example i=1
        // gives ./media/sounds/tanks/platform_1/idle.wav.
        info->soundPaths = {Paths::getPartSoundPath("platform", i, "idle.wav"),
                            Paths::getPartSoundPath("platform", i, "move.wav")};
        info->mass = rows[i].mass;
        info->topSpeed = rows[i].topSpeed;
        info->description = rows[i].description;
        info->cost = rows[i].cost;
        list.add(std::move(info));
    }
    return list;
}

PartList TankWorkshopStock::armors()
{
    PartList list;
    struct Row
    {
        irr::s32 hitPoints;
        u32 mass, cost;
        const wchar_t* description;
    };
    const Row rows[] = {
        {100, 10000, 2,
         L"Currently, the actual armor composition of this armor remains unknown. The armor's front armor protection "
         L"is claimed to be equivalent to 1,000~1,200 mm of steel armor."},
        {150, 15000, 3,
         L"This armor consists of a mixture of modern armor: steel armor plating, explosive reactive armor and "
         L"composite armor."},
        {220, 20000, 4,
         L"This armor was designed for survivability and rapid repair. Classified composite matrix of laminated "
         L"ceramic-steel-nickel alloy."},
    };
    for (u32 i = 0; i < 3; ++i)
    {
        auto info = makeEntry(std::make_unique<Armor>(rows[i].hitPoints), i);
        info->modelPath = Paths::getPartSetPath(i, "tank_armor.b3d");
        info->collisionModelPath = Paths::getPartSetPath(i, "tank_armor_collision.b3d");
        // Armor, turret and barrel entries carry a destroyed model beside the live and collision
        // models; platforms and weapons have none.
        info->destroyedModelPath = Paths::getPartSetPath(i, "tank_armor_destroyed.b3d");
        info->soundPaths = {Paths::getPartSoundPath("armor", i, "hit.wav"),
                            Paths::getPartSoundPath("armor", i, "destroyed.wav")};
        info->mass = rows[i].mass;
        info->description = rows[i].description;
        info->cost = rows[i].cost;
        list.add(std::move(info));
    }
    return list;
}

PartList TankWorkshopStock::turrets()
{
    PartList list;
    // Costs and descriptions are parallel arrays indexed by the same i as the part set, so the
    // turret of set 2 costs 8. Turret entries are given no mass.
    const u32 costs[] = {4, 6, 8};
    const wchar_t* descriptions[] = {
        L"A 125 mm smoothbore gun.",
        L"A 125mm 2A46M smoothbore gun, stabilized in two axes and fitted with a thermal sleeve.",
        L"A 105 mm M68 gun, with highly explosive projectiles.",
    };
    for (u32 i = 0; i < 3; ++i)
    {
        auto info = makeEntry(std::make_unique<Turret>(), i);
        info->modelPath = Paths::getPartSetPath(i, "tank_turret.b3d");
        info->collisionModelPath = Paths::getPartSetPath(i, "tank_turret_collision.b3d");
        info->destroyedModelPath = Paths::getPartSetPath(i, "tank_turret_destroyed.b3d");
        info->soundPaths = {Paths::getPartSoundPath("turret", i, "rotate.wav")};
        info->description = descriptions[i];
        info->cost = costs[i];
        list.add(std::move(info));
    }
    return list;
}

PartList TankWorkshopStock::barrels()
{
    PartList list;
    // Barrels get no cost, description or sounds, and barrel i shares set i's folder with turret
    // i.
    for (u32 i = 0; i < 3; ++i)
    {
        auto info = makeEntry(std::make_unique<Barrel>(), i);
        info->modelPath = Paths::getPartSetPath(i, "tank_barrel.b3d");
        info->collisionModelPath = Paths::getPartSetPath(i, "tank_barrel_collision.b3d");
        info->destroyedModelPath = Paths::getPartSetPath(i, "tank_barrel_destroyed.b3d");
        list.add(std::move(info));
    }
    return list;
}

PartList TankWorkshopStock::primaryWeapons()
{
    PartList list;
    struct Row
    {
        irr::s32 reloadMs, clip, damage;
        irr::f32 radius, speed, mass, range;
    };
    const Row rows[] = {
        {1000, 1, 20, 10.0f, 400.0f, 50.0f, 700.0f},
        {1500, 1, 40, 17.0f, 400.0f, 50.0f, 1000.0f},
        {3000, 1, 60, 30.0f, 450.0f, 150.0f, 1300.0f},
    };
    const vector3df zero(0, 0, 0);
    for (u32 i = 0; i < 3; ++i)
    {
        const Row& r = rows[i];
        // The row's radius, damage, speed, mass and range go into the shell, which is moved into
        // the Weapon together with the reload time and clip size. For example, row 2 makes a shell
        // with radius 30 and damage 60, and a weapon that reloads in 3000 ms.
        auto shell = std::make_unique<Projectile>(r.radius, r.damage, zero, zero, r.speed, r.mass, r.range);
        auto info = makeEntry(std::make_unique<Weapon>(r.reloadMs, r.clip, std::move(shell)), i);
        // Every primary weapon uses the one shared projectile model rather than a part-set file,
        // and its entry sets no cost or description.
        info->modelPath = Paths::getModelPath("projectile.b3d");
        info->iconPath = Paths::getWeaponIconPath("primary_weapon", i);
        // The three sounds are in the order shoot, explode, flyby, all from primary_weapon_<i>.
        info->soundPaths = {Paths::getPartSoundPath("primary_weapon", i, "shoot.wav"),
                            Paths::getPartSoundPath("primary_weapon", i, "projectile_explode.wav"),
                            Paths::getPartSoundPath("primary_weapon", i, "projectile_flyby.wav")};
        list.add(std::move(info));
    }
    return list;
}

PartList TankWorkshopStock::secondaryWeapons()
{
    PartList list;
    struct Row
    {
        irr::s32 reloadMs, clip, damage;
        irr::f32 range;
        u32 cost;
        const wchar_t* description;
    };
    const Row rows[] = {
        {2000, 2000, 10, 150.0f, 2, L"Light machine gun."},
        {2000, 2500, 12, 150.0f, 3, L"Medium machine gun."},
        {2000, 4000, 12, 200.0f, 4, L"Heavy machine gun."},
    };
    const vector3df zero(0, 0, 0);
    for (u32 i = 0; i < 3; ++i)
    {
        const Row& r = rows[i];
        // The bullets differ only in damage and range; radius 0, speed 400 and mass 1 are the same
        // for all three.
        auto bullet = std::make_unique<Projectile>(0.0f, r.damage, zero, zero, 400.0f, 1.0f, r.range);
        auto info = makeEntry(std::make_unique<Weapon>(r.reloadMs, r.clip, std::move(bullet)), i);
        // Unlike the primary weapon, the secondary weapon's model comes from its part set, so
        // machine gun i is loaded from tank_parts_i.
        info->modelPath = Paths::getPartSetPath(i, "secondary_weapon.b3d");
        info->iconPath = Paths::getWeaponIconPath("secondary_weapon", i);
        info->soundPaths = {Paths::getPartSoundPath("secondary_weapon", i, "shoot.wav")};
        info->description = r.description;
        info->cost = r.cost;
        list.add(std::move(info));
    }
    // The none entry sits at position 3, right after the three guns, and kNoSecondaryWeapon is 3,
    // so the index and the position agree. The entry sets no model, sounds or cost.
    auto none = makeEntry(nullptr, TankWorkshop::kNoSecondaryWeapon);
    none->description = L"Choose this, if you don't want a secondary weapon.";
    list.add(std::move(none));
    return list;
}

PartList TankWorkshopStock::kits()
{
    PartList list;
    // Kit 0 is a real Kit of type NONE, unlike the secondary weapon's none entry, so position 0
    // still holds a part.
    auto none = makeEntry(std::make_unique<Kit>(Kit::NONE, 0), 0);
    none->description = L"Choose this, if you don't want a kit";
    list.add(std::move(none));

    auto nightVision = makeEntry(std::make_unique<Kit>(Kit::NIGHT_VISION, 0), 1);
    nightVision->modelPath = Paths::getModelPath("night_vision.b3d");
    nightVision->soundPaths = {Paths::getTankSoundPath("nightvision_on.wav"),
                               Paths::getTankSoundPath("nightvision_off.wav")};
    nightVision->cost = 3;
    nightVision->description = L"Night vision";
    list.add(std::move(nightVision));

    auto jammer = makeEntry(std::make_unique<Kit>(Kit::RADAR_JAMMER, 0), 2);
    jammer->modelPath = Paths::getModelPath("radar_jammer.b3d");
    jammer->cost = 3;
    jammer->description = L"Radar jammer";
    list.add(std::move(jammer));

    // The land-mine kit is the only kit with a template part inside it. The mine is moved into the
    // Kit together with the value 60.
    auto mine = std::make_unique<LandMine>(50.0f, 100, vector3df(0, 0, 0));
    auto mines = makeEntry(std::make_unique<Kit>(Kit::LAND_MINES, 60, std::move(mine)), 3);
    mines->modelPath = Paths::getModelPath("mine.b3d");
    mines->soundPaths = {Paths::getTankSoundPath("landmine_deploy.wav"),
                         Paths::getTankSoundPath("landmine_explode.wav")};
    mines->cost = 3;
    mines->description = L"Land mines";
    list.add(std::move(mines));
    return list;
}

// Push order matters: getPowerUp indexes this vector by kind, so the n-th push is what kind n-1
// returns, which matches the labels [1] to [6].
std::vector<std::unique_ptr<PowerUp>> TankWorkshopStock::powerUps()
{
    std::vector<std::unique_ptr<PowerUp>> list;
    list.push_back(std::make_unique<PowerUp>(PowerUp::PLATFORM_SPEED, L"[1] Platform speed increase", 1000.0f));
    list.push_back(std::make_unique<PowerUp>(PowerUp::ARMOR_HIT_POINTS, L"[2] Armor hit points increase", 50.0f));
    list.push_back(std::make_unique<PowerUp>(PowerUp::PRIMARY_DAMAGE, L"[3] Primary weapon damage increase", 7.0f));
    list.push_back(
        std::make_unique<PowerUp>(PowerUp::PRIMARY_RELOAD, L"[4] Primary weapon reload time decrease", 250.0f));
    list.push_back(
        std::make_unique<PowerUp>(PowerUp::SECONDARY_DAMAGE, L"[5] Secondary weapon damage increase", 500.0f));
    list.push_back(std::make_unique<PowerUp>(PowerUp::REPAIR, L"[6] Repair tank", 0.0f));
    return list;
}
