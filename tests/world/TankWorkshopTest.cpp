/*
 * Checks the TankWorkshop part catalogue against a golden table. For each list entry it compares
 * the model, collision, destroyed and icon paths, the sound paths, mass, top speed, cost and
 * description, plus the game values held by the entry's template part. Further tests cover the
 * power-up templates, the rule that an index past a list's end reads entry 0, the point budget
 * against the cheapest and dearest tanks, the static per-part-set asset paths, level-of-detail
 * distances, the log written on construction and the singleton's lifetime. Every test but the last
 * builds its own catalogue; only the last uses getInstance and destroyInstance.
 */
#include "world/TankWorkshop.h"
#include "world/Armor.h"
#include "world/Barrel.h"
#include "world/Kit.h"
#include "world/LandMine.h"
#include "world/Platform.h"
#include "world/Turret.h"
#include "world/Weapon.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Irrlicht strings are turned into standard strings so gtest can compare them with literals and
// print both sides on failure; wide below does the same for wide text.
std::string narrow(const irr::core::stringc& text)
{
    return text.c_str();
}
std::wstring wide(const irr::core::stringw& text)
{
    return text.c_str();
}

// One catalogue entry as the workshop must show it.
struct Golden
{
    // Names the list lookUp should read: platform, armor, turret, barrel, primary, secondary or
    // kit.
    const char* list;
    irr::u32 index;
    const char* model;
    const char* collision;
    const char* destroyed;
    const char* icon;
    // Compared as a whole vector, so both the order and the count of sound paths must match.
    std::vector<std::string> sounds;
    // Zero where an entry carries no such value, as for barrels and weapons.
    irr::u32 mass, topSpeed, cost;
    const wchar_t* description;
};

// Any name other than the six tested here reads the kit list, "kit" included.
const PartInfo* lookUp(const TankWorkshop& catalogue, const std::string& list, irr::u32 index)
{
    if (list == "platform")
        return catalogue.getPlatform(index);
    if (list == "armor")
        return catalogue.getArmor(index);
    if (list == "turret")
        return catalogue.getTurret(index);
    if (list == "barrel")
        return catalogue.getBarrel(index);
    if (list == "primary")
        return catalogue.getPrimaryWeapon(index);
    if (list == "secondary")
        return catalogue.getSecondaryWeapon(index);
    return catalogue.getKit(index);
}

// Built once on the first call as a function-local static and returned by reference. Entries are
// grouped by list in index order, 23 in all. The last secondary entry and the first kit entry
// stand for choosing none.
const std::vector<Golden>& goldenCatalogue()
{
    static const std::vector<Golden> table = {
        {"platform",
         0,
         "./media/models/tank_parts_0/tank_platform.b3d",
         "./media/models/tank_parts_0/tank_platform_collision.b3d",
         "",
         "",
         {"./media/sounds/tanks/platform_0/idle.wav", "./media/sounds/tanks/platform_0/move.wav"},
         20000,
         58,
         3,
         L"This platform is powered by a liquid-cooled turbocharged diesel. At its current battle weight of 20 tons."},
        {"platform",
         1,
         "./media/models/tank_parts_1/tank_platform.b3d",
         "./media/models/tank_parts_1/tank_platform_collision.b3d",
         "",
         "",
         {"./media/sounds/tanks/platform_1/idle.wav", "./media/sounds/tanks/platform_1/move.wav"},
         25000,
         70,
         4,
         L"This platform is powered by a liquid-cooled four-stroke V-12 piston engine. The fuel tanks are reinforced "
         L"with armour plating."},
        {"platform",
         2,
         "./media/models/tank_parts_2/tank_platform.b3d",
         "./media/models/tank_parts_2/tank_platform_collision.b3d",
         "",
         "",
         {"./media/sounds/tanks/platform_2/idle.wav", "./media/sounds/tanks/platform_2/move.wav"},
         25000,
         90,
         5,
         L"This platform is powered by a high powered turbocharged diesel engine. Giving it a top speed of up to 90 "
         L"km/h."},
        {"armor",
         0,
         "./media/models/tank_parts_0/tank_armor.b3d",
         "./media/models/tank_parts_0/tank_armor_collision.b3d",
         "./media/models/tank_parts_0/tank_armor_destroyed.b3d",
         "",
         {"./media/sounds/tanks/armor_0/hit.wav", "./media/sounds/tanks/armor_0/destroyed.wav"},
         10000,
         0,
         2,
         L"Currently, the actual armor composition of this armor remains unknown. The armor's front armor protection "
         L"is claimed to be equivalent to 1,000~1,200 mm of steel armor."},
        {"armor",
         1,
         "./media/models/tank_parts_1/tank_armor.b3d",
         "./media/models/tank_parts_1/tank_armor_collision.b3d",
         "./media/models/tank_parts_1/tank_armor_destroyed.b3d",
         "",
         {"./media/sounds/tanks/armor_1/hit.wav", "./media/sounds/tanks/armor_1/destroyed.wav"},
         15000,
         0,
         3,
         L"This armor consists of a mixture of modern armor: steel armor plating, explosive reactive armor and "
         L"composite armor."},
        {"armor",
         2,
         "./media/models/tank_parts_2/tank_armor.b3d",
         "./media/models/tank_parts_2/tank_armor_collision.b3d",
         "./media/models/tank_parts_2/tank_armor_destroyed.b3d",
         "",
         {"./media/sounds/tanks/armor_2/hit.wav", "./media/sounds/tanks/armor_2/destroyed.wav"},
         20000,
         0,
         4,
         L"This armor was designed for survivability and rapid repair. Classified composite matrix of laminated "
         L"ceramic-steel-nickel alloy."},
        {"turret",
         0,
         "./media/models/tank_parts_0/tank_turret.b3d",
         "./media/models/tank_parts_0/tank_turret_collision.b3d",
         "./media/models/tank_parts_0/tank_turret_destroyed.b3d",
         "",
         {"./media/sounds/tanks/turret_0/rotate.wav"},
         0,
         0,
         4,
         L"A 125 mm smoothbore gun."},
        {"turret",
         1,
         "./media/models/tank_parts_1/tank_turret.b3d",
         "./media/models/tank_parts_1/tank_turret_collision.b3d",
         "./media/models/tank_parts_1/tank_turret_destroyed.b3d",
         "",
         {"./media/sounds/tanks/turret_1/rotate.wav"},
         0,
         0,
         6,
         L"A 125mm 2A46M smoothbore gun, stabilized in two axes and fitted with a thermal sleeve."},
        {"turret",
         2,
         "./media/models/tank_parts_2/tank_turret.b3d",
         "./media/models/tank_parts_2/tank_turret_collision.b3d",
         "./media/models/tank_parts_2/tank_turret_destroyed.b3d",
         "",
         {"./media/sounds/tanks/turret_2/rotate.wav"},
         0,
         0,
         8,
         L"A 105 mm M68 gun, with highly explosive projectiles."},
        {"barrel",
         0,
         "./media/models/tank_parts_0/tank_barrel.b3d",
         "./media/models/tank_parts_0/tank_barrel_collision.b3d",
         "./media/models/tank_parts_0/tank_barrel_destroyed.b3d",
         "",
         {},
         0,
         0,
         0,
         L""},
        {"barrel",
         1,
         "./media/models/tank_parts_1/tank_barrel.b3d",
         "./media/models/tank_parts_1/tank_barrel_collision.b3d",
         "./media/models/tank_parts_1/tank_barrel_destroyed.b3d",
         "",
         {},
         0,
         0,
         0,
         L""},
        {"barrel",
         2,
         "./media/models/tank_parts_2/tank_barrel.b3d",
         "./media/models/tank_parts_2/tank_barrel_collision.b3d",
         "./media/models/tank_parts_2/tank_barrel_destroyed.b3d",
         "",
         {},
         0,
         0,
         0,
         L""},
        {"primary",
         0,
         "./media/models/projectile.b3d",
         "",
         "",
         "./media/textures/icons/primary_weapon_0.png",
         {"./media/sounds/tanks/primary_weapon_0/shoot.wav",
          "./media/sounds/tanks/primary_weapon_0/projectile_explode.wav",
          "./media/sounds/tanks/primary_weapon_0/projectile_flyby.wav"},
         0,
         0,
         0,
         L""},
        {"primary",
         1,
         "./media/models/projectile.b3d",
         "",
         "",
         "./media/textures/icons/primary_weapon_1.png",
         {"./media/sounds/tanks/primary_weapon_1/shoot.wav",
          "./media/sounds/tanks/primary_weapon_1/projectile_explode.wav",
          "./media/sounds/tanks/primary_weapon_1/projectile_flyby.wav"},
         0,
         0,
         0,
         L""},
        {"primary",
         2,
         "./media/models/projectile.b3d",
         "",
         "",
         "./media/textures/icons/primary_weapon_2.png",
         {"./media/sounds/tanks/primary_weapon_2/shoot.wav",
          "./media/sounds/tanks/primary_weapon_2/projectile_explode.wav",
          "./media/sounds/tanks/primary_weapon_2/projectile_flyby.wav"},
         0,
         0,
         0,
         L""},
        {"secondary",
         0,
         "./media/models/tank_parts_0/secondary_weapon.b3d",
         "",
         "",
         "./media/textures/icons/secondary_weapon_0.png",
         {"./media/sounds/tanks/secondary_weapon_0/shoot.wav"},
         0,
         0,
         2,
         L"Light machine gun."},
        {"secondary",
         1,
         "./media/models/tank_parts_1/secondary_weapon.b3d",
         "",
         "",
         "./media/textures/icons/secondary_weapon_1.png",
         {"./media/sounds/tanks/secondary_weapon_1/shoot.wav"},
         0,
         0,
         3,
         L"Medium machine gun."},
        {"secondary",
         2,
         "./media/models/tank_parts_2/secondary_weapon.b3d",
         "",
         "",
         "./media/textures/icons/secondary_weapon_2.png",
         {"./media/sounds/tanks/secondary_weapon_2/shoot.wav"},
         0,
         0,
         4,
         L"Heavy machine gun."},
        {"secondary", 3, "", "", "", "", {}, 0, 0, 0, L"Choose this, if you don't want a secondary weapon."},
        {"kit", 0, "", "", "", "", {}, 0, 0, 0, L"Choose this, if you don't want a kit"},
        {"kit",
         1,
         "./media/models/night_vision.b3d",
         "",
         "",
         "",
         {"./media/sounds/tanks/nightvision_on.wav", "./media/sounds/tanks/nightvision_off.wav"},
         0,
         0,
         3,
         L"Night vision"},
        {"kit", 2, "./media/models/radar_jammer.b3d", "", "", "", {}, 0, 0, 3, L"Radar jammer"},
        {"kit",
         3,
         "./media/models/mine.b3d",
         "",
         "",
         "",
         {"./media/sounds/tanks/landmine_deploy.wav", "./media/sounds/tanks/landmine_explode.wav"},
         0,
         0,
         3,
         L"Land mines"},
    };
    return table;
}
} // namespace

TEST(TankWorkshop, EveryEntryHasItsPathsSoundsValuesTextsAndCost)
{
    const TankWorkshop catalogue;
    for (const Golden& g : goldenCatalogue())
    {
        // Tags every failure in this iteration with the list and index, such as "secondary 3", so
        // the report shows which entry differs.
        SCOPED_TRACE(std::string(g.list) + " " + std::to_string(g.index));
        const PartInfo* info = lookUp(catalogue, g.list, g.index);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(narrow(info->modelPath), g.model);
        EXPECT_EQ(narrow(info->collisionModelPath), g.collision);
        EXPECT_EQ(narrow(info->destroyedModelPath), g.destroyed);
        EXPECT_EQ(narrow(info->iconPath), g.icon);
        std::vector<std::string> sounds;
        for (const auto& path : info->soundPaths)
            sounds.push_back(narrow(path));
        EXPECT_EQ(sounds, g.sounds);
        EXPECT_EQ(info->mass, g.mass);
        EXPECT_EQ(info->topSpeed, g.topSpeed);
        EXPECT_EQ(info->cost, g.cost);
        EXPECT_EQ(wide(info->description), g.description);
        // Secondary entry 3 has no template part, so its index is checked only through the table.
        if (info->part)
        {
            EXPECT_EQ(info->part->getIndex(), static_cast<irr::s32>(g.index));
        }
    }
    // The sum 3 + 3 + 3 + 3 + 3 + 4 + 4 = 23 checks that the table lists every entry, while the
    // count getters below tie those numbers to the catalogue.
    EXPECT_EQ(goldenCatalogue().size(), 3u + 3 + 3 + 3 + 3 + 4 + 4);
    EXPECT_EQ(catalogue.getPlatformCount(), 3u);
    EXPECT_EQ(catalogue.getArmorCount(), 3u);
    EXPECT_EQ(catalogue.getTurretCount(), 3u);
    EXPECT_EQ(catalogue.getBarrelCount(), 3u);
    EXPECT_EQ(catalogue.getPrimaryWeaponCount(), 3u);
    EXPECT_EQ(catalogue.getSecondaryWeaponCount(), 4u);
    EXPECT_EQ(catalogue.getKitCount(), 4u);
    // The budget of 15 lies between the cheapest tank's 9 points and the dearest's 24, as a later
    // test shows.
    EXPECT_EQ(catalogue.getPointBudget(), 15u);
}

// Template parts hold the values a new tank starts from. Engine force and hit points are checked
// per index, with hit points at their maximum, and each turret must carry a barrel.
TEST(TankWorkshop, TemplatePartsCarryTheirGameValues)
{
    const TankWorkshop catalogue;
    const float engineForces[] = {4600.0f, 5800.0f, 7500.0f};
    const int hitPoints[] = {100, 150, 220};
    for (irr::u32 i = 0; i < 3; ++i)
    {
        auto* platform = dynamic_cast<const Platform*>(catalogue.getPlatform(i)->part.get());
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->getEngineForce(), engineForces[i]);
        auto* armor = dynamic_cast<const Armor*>(catalogue.getArmor(i)->part.get());
        ASSERT_NE(armor, nullptr);
        EXPECT_EQ(armor->getHitPoints(), hitPoints[i]);
        EXPECT_EQ(armor->getMaxHitPoints(), hitPoints[i]);
        auto* turret = dynamic_cast<const Turret*>(catalogue.getTurret(i)->part.get());
        ASSERT_NE(turret, nullptr);
        EXPECT_NE(turret->getBarrel(), nullptr);
        EXPECT_NE(dynamic_cast<const Barrel*>(catalogue.getBarrel(i)->part.get()), nullptr);
    }

    // One row per weapon: reload time in milliseconds, clip size, then the shell's damage, radius,
    // speed, mass and range.
    struct Gun
    {
        irr::u32 index;
        int reloadMs, clip, damage;
        float radius, speed, mass, range;
    };
    const Gun primaries[] = {{0, 1000, 1, 20, 10.0f, 400.0f, 50.0f, 700.0f},
                             {1, 1500, 1, 40, 17.0f, 400.0f, 50.0f, 1000.0f},
                             {2, 3000, 1, 60, 30.0f, 450.0f, 150.0f, 1300.0f}};
    const Gun secondaries[] = {{0, 2000, 2000, 10, 0.0f, 400.0f, 1.0f, 150.0f},
                               {1, 2000, 2500, 12, 0.0f, 400.0f, 1.0f, 150.0f},
                               {2, 2000, 4000, 12, 0.0f, 400.0f, 1.0f, 200.0f}};
    // A fresh template weapon's ammunition equals its clip. Its shell has zero position and
    // direction and no weapon; the tank tests show these being set on the shots a tank fires.
    auto checkGun = [](const PartInfo* info, const Gun& g) {
        auto* weapon = dynamic_cast<const Weapon*>(info->part.get());
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->getReloadTime(), g.reloadMs);
        EXPECT_EQ(weapon->getClipSize(), g.clip);
        EXPECT_EQ(weapon->getAmmunition(), g.clip);
        const Projectile* shell = weapon->getTemplate();
        EXPECT_EQ(shell->getDamage(), g.damage);
        EXPECT_EQ(shell->getRadius(), g.radius);
        EXPECT_EQ(shell->getSpeed(), g.speed);
        EXPECT_EQ(shell->getMass(), g.mass);
        EXPECT_EQ(shell->getRange(), g.range);
        EXPECT_EQ(shell->getPosition(), irr::core::vector3df(0, 0, 0));
        EXPECT_EQ(shell->getDirection(), irr::core::vector3df(0, 0, 0));
        EXPECT_EQ(shell->getWeapon(), nullptr);
    };
    for (const Gun& g : primaries)
        checkGun(catalogue.getPrimaryWeapon(g.index), g);
    for (const Gun& g : secondaries)
        checkGun(catalogue.getSecondaryWeapon(g.index), g);
    // The entry that stands for no secondary weapon has no template part.
    EXPECT_EQ(catalogue.getSecondaryWeapon(3)->part, nullptr);

    // Only kit 3, the land-mine kit, has a cooldown (60) and a template. Every kit's type equals
    // its index, and kit 0, the none entry, is still a real Kit part.
    const int cooldowns[] = {0, 0, 0, 60};
    for (irr::u32 i = 0; i < 4; ++i)
    {
        auto* kit = dynamic_cast<const Kit*>(catalogue.getKit(i)->part.get());
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->getType(), static_cast<int>(i));
        EXPECT_EQ(kit->getCooldown(), cooldowns[i]);
        EXPECT_EQ(kit->getTemplate() != nullptr, i == 3);
    }
    // The kit's template is a LandMine with damage 100 and radius 50, the values the mine in the
    // tank tests carries.
    auto* mine = dynamic_cast<const LandMine*>(static_cast<const Kit*>(catalogue.getKit(3)->part.get())->getTemplate());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getDamage(), 100);
    EXPECT_EQ(mine->getRadius(), 50.0f);
}

// Six power-up templates indexed by kind 0 to 5. Each name shows its kind plus one in brackets.
// Each template has id 0 and no node.
TEST(TankWorkshop, PowerUpTemplatesInKindOrder)
{
    const TankWorkshop catalogue;
    struct Row
    {
        const wchar_t* name;
        float value;
    };
    // The reset test's boosted values are these added to its parts: engine force 7500 + 1000, hit
    // points 150 + 50, primary damage 40 + 7 and secondary damage 10 + 500.
    const Row rows[] = {
        {L"[1] Platform speed increase", 1000.0f},         {L"[2] Armor hit points increase", 50.0f},
        {L"[3] Primary weapon damage increase", 7.0f},     {L"[4] Primary weapon reload time decrease", 250.0f},
        {L"[5] Secondary weapon damage increase", 500.0f}, {L"[6] Repair tank", 0.0f}};
    ASSERT_EQ(catalogue.getPowerUpCount(), 6u);
    for (irr::u32 kind = 0; kind < 6; ++kind)
    {
        const PowerUp* powerUp = catalogue.getPowerUp(kind);
        ASSERT_NE(powerUp, nullptr);
        EXPECT_EQ(powerUp->getKind(), static_cast<int>(kind));
        EXPECT_EQ(wide(powerUp->getName()), rows[kind].name);
        EXPECT_EQ(powerUp->getValue(), rows[kind].value);
        EXPECT_EQ(powerUp->getId(), 0);
        EXPECT_EQ(powerUp->getNode(), nullptr);
    }
    // Kinds past 5 give null, up to the largest u32.
    for (irr::u32 kind : {6u, 7u, 0xFFFFFFFFu})
        EXPECT_EQ(catalogue.getPowerUp(kind), nullptr) << kind;
}

// Past the end does not wrap: index 4 of a three-entry list reads entry 0, not entry 1. The same
// pointer comes back, so EXPECT_EQ compares entries by identity.
TEST(TankWorkshop, IndicesPastTheEndOfAListReadEntryZero)
{
    const TankWorkshop catalogue;
    for (irr::u32 index : {3u, 4u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        EXPECT_EQ(catalogue.getPlatform(index), catalogue.getPlatform(0)) << index;
        EXPECT_EQ(catalogue.getArmor(index), catalogue.getArmor(0)) << index;
        EXPECT_EQ(catalogue.getTurret(index), catalogue.getTurret(0)) << index;
        EXPECT_EQ(catalogue.getBarrel(index), catalogue.getBarrel(0)) << index;
        EXPECT_EQ(catalogue.getPrimaryWeapon(index), catalogue.getPrimaryWeapon(0)) << index;
    }
    // The last real entry of the longer lists is still itself; one past it is entry 0.
    EXPECT_EQ(catalogue.getSecondaryWeapon(3)->part, nullptr);
    // The none entry costs nothing, so a tank without a secondary weapon spends no points on it.
    EXPECT_EQ(catalogue.getSecondaryWeapon(3)->cost, 0u);
    EXPECT_EQ(catalogue.getSecondaryWeapon(4), catalogue.getSecondaryWeapon(0)) << "the light machine gun";
    EXPECT_EQ(catalogue.getKit(4), catalogue.getKit(0)) << "the kit that stands for none";
    EXPECT_EQ(catalogue.getKit(0xFFFFFFFFu), catalogue.getKit(0));
}

// Primary weapons and barrels cost 0, so only the platform, armor, turret, secondary weapon and
// kit count. The cheapest tank costs 3 + 2 + 4 + 0 + 0 = 9 and the dearest 5 + 4 + 8 + 4 + 3 = 24,
// against the budget of 15.
TEST(TankWorkshop, CheapestAndDearestTanksCost9And24Points)
{
    const TankWorkshop c;
    EXPECT_EQ(c.getPlatform(0)->cost + c.getArmor(0)->cost + c.getTurret(0)->cost + c.getSecondaryWeapon(3)->cost +
                  c.getKit(0)->cost,
              9u);
    EXPECT_EQ(c.getPlatform(2)->cost + c.getArmor(2)->cost + c.getTurret(2)->cost + c.getSecondaryWeapon(2)->cost +
                  c.getKit(3)->cost,
              24u);
}

// The static helpers build paths from the part-set number, the N in tank_parts_N, and for
// camouflage also from a second number in the file name. The power-up assets have fixed paths.
TEST(TankWorkshop, PartSetPathsAndLevelOfDetailDistances)
{
    EXPECT_EQ(narrow(TankWorkshop::getCamouflageTexturePath(2, 8)), "./media/models/tank_parts_2/camouflage_8.png");
    EXPECT_EQ(narrow(TankWorkshop::getNormalMapPath(1)), "./media/models/tank_parts_1/normal.png");
    EXPECT_EQ(narrow(TankWorkshop::getTracksTexturePath(0)), "./media/models/tank_parts_0/tracks.png");
    EXPECT_EQ(narrow(TankWorkshop::getTracksNormalMapPath(2)), "./media/models/tank_parts_2/tracks_normal.png");
    EXPECT_EQ(narrow(TankWorkshop::getWheelsTexturePath(1)), "./media/models/tank_parts_1/wheels.png");
    EXPECT_EQ(narrow(TankWorkshop::getWheelsNormalMapPath(0)), "./media/models/tank_parts_0/wheels_normal.png");
    EXPECT_EQ(narrow(TankWorkshop::getSecondaryWeaponTexturePath(2)),
              "./media/models/tank_parts_2/secondary_weapon.png");
    EXPECT_EQ(narrow(TankWorkshop::getSecondaryWeaponNormalMapPath(1)),
              "./media/models/tank_parts_1/secondary_weapon_normal.png");
    EXPECT_EQ(narrow(TankWorkshop::getPowerUpModelPath()), "./media/models/powerup_pickup.b3d");
    EXPECT_EQ(narrow(TankWorkshop::getPowerUpTexturePath()), "./media/models/POWERUP.JPG");
    EXPECT_EQ(narrow(TankWorkshop::getPowerUpNormalMapPath()), "./media/models/CRATE_NORMAL.PNG");
    EXPECT_EQ(narrow(TankWorkshop::getPowerUpPickupSoundPath()), "./media/sounds/effects/crate_break.wav");

    const TankWorkshop catalogue;
    // Five distances, 40 × (i + 1): 40, 80, 120, 160 and 200.
    irr::core::array<irr::f32> distances = catalogue.getLodDistances();
    ASSERT_EQ(distances.size(), 5u);
    for (irr::u32 i = 0; i < 5; ++i)
        EXPECT_EQ(distances[i], 40.0f * (i + 1));
    // Writing to the returned array and growing it leave the catalogue's distances unchanged, so
    // getLodDistances returns by value.
    distances[0] = 1.0f;
    distances.push_back(7.0f);
    EXPECT_EQ(catalogue.getLodDistances()[0], 40.0f) << "callers get a copy";
    EXPECT_EQ(catalogue.getLodDistances().size(), 5u);
}

// Each expected line is searched for from where the previous one was found. The lines must appear
// in this order, but other output may sit between them.
TEST(TankWorkshop, LogsItsCountsWhenBuilt)
{
    LogCapture log;
    TankWorkshop catalogue;
    const char* lines[] = {
        "-- Tank Workshop --\n", "Platforms: 3\n",         "Armors: 3\n", "Turrets: 3\n",   "Barrels: 3\n",
        "Primary Weapons: 3\n",  "Secondary Weapons: 4\n", "Kits: 4\n",   "Power Ups: 6\n", "--------------\n"};
    std::string text = log.text();
    size_t from = 0;
    for (const char* line : lines)
    {
        size_t at = text.find(line, from);
        ASSERT_NE(at, std::string::npos) << line << " in order, in:\n" << text;
        from = at;
    }
}

// getInstance returns the same object until destroyInstance; the next call builds a fresh, full
// catalogue. The closing destroyInstance leaves no instance behind, so a later getInstance builds
// anew.
TEST(TankWorkshop, TheSingletonIsBuiltOnceUntilDestroyed)
{
    TankWorkshop* first = TankWorkshop::getInstance();
    EXPECT_EQ(TankWorkshop::getInstance(), first);
    TankWorkshop::destroyInstance();
    TankWorkshop* second = TankWorkshop::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPlatformCount(), 3u);
    TankWorkshop::destroyInstance();
}
