/*
 * Tests how tank parts hold and release scene nodes, the cloning rules of each part type, and the
 * number rules of armor, kits and weapons. The fixture hands out empty nodes held only by the
 * scene root, so any reference count above 1 is one that a part took. The later plain tests need
 * no device.
 */
#include "world/Armor.h"
#include "world/Kit.h"
#include "world/LandMine.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/Turret.h"
#include "world/Weapon.h"

#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <limits>

using irr::core::vector3df;
using irr::scene::ISceneNode;

namespace
{
class TankPartNodes : public NullDeviceFixture
{
protected:
    // A node held by the scene root only, as the engine hands them out.
    ISceneNode* sceneNode(bool visible = true)
    {
        ISceneNode* node = smgr->addEmptySceneNode();
        node->setVisible(visible);
        return node;
    }
    ISceneNode* root() { return smgr->getRootSceneNode(); }
};
} // namespace

TEST_F(TankPartNodes, APartHoldsItsOwnReferenceToEachSoundNodeAndReleasesOnlyThat)
{
    ISceneNode* idle = sceneNode();
    ISceneNode* second = sceneNode();
    {
        Platform platform;
        // Only the first node under a name is grabbed (count 2). A second node under that name is
        // not (count 1), a null node gives null back, and lookup is case-sensitive.
        platform.addSound(idle, "idle");
        platform.addSound(second, "idle"); // the first node under a name stays
        platform.addSound(nullptr, "move");
        EXPECT_EQ(idle->getReferenceCount(), 2);
        EXPECT_EQ(second->getReferenceCount(), 1);
        EXPECT_EQ(platform.getSound("idle"), idle);
        EXPECT_EQ(platform.getSound("move"), nullptr);
        EXPECT_EQ(platform.getSound("Idle"), nullptr);
    }
    // The scene's reference is untouched: both nodes are still alive and in the scene.
    EXPECT_EQ(idle->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_EQ(idle->getParent(), root());
    EXPECT_EQ(second->getParent(), root());
}

TEST_F(TankPartNodes, DestroyingAPartTakesItsNodeOutOfTheSceneAndReleasesIt)
{
    ISceneNode* node = sceneNode();
    node->grab(); // the test's own reference, to look at the node afterwards
    {
        Armor armor;
        armor.setNode(node);
        // Setting the same node again takes no second reference: the 3 are the scene's, the test's
        // and the part's.
        armor.setNode(node);
        EXPECT_EQ(node->getReferenceCount(), 3);
    }
    // Destruction detaches the node from its parent, which drops the scene's reference, and drops
    // the part's, leaving only the test's.
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 1);
    node->drop();
}

TEST_F(TankPartNodes, ReplacingANodeReleasesThePreviousOne)
{
    ISceneNode* first = sceneNode();
    ISceneNode* second = sceneNode();
    Armor armor;
    armor.setNode(first);
    armor.setNode(second);
    // The first node is back to the scene's single reference.
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 2);
}

TEST_F(TankPartNodes, ClonesGetTheirOwnNodeCopyUnderTheSameParentWithTheirValues)
{
    ISceneNode* parent = sceneNode();
    Platform platform(5800.0f);
    platform.setIndex(1);
    platform.setEngineForce(6800.0f);
    ISceneNode* hull = smgr->addEmptySceneNode(parent);
    hull->setVisible(false);
    platform.setNode(hull);

    // The clone's node is a copy made under the hull's parent and keeps the hull's hidden state.
    // Sounds are not copied.
    auto copy = clonePart(platform);
    ASSERT_NE(copy->getNode(), nullptr);
    EXPECT_NE(copy->getNode(), hull);
    EXPECT_EQ(copy->getNode()->getParent(), parent);
    EXPECT_EQ(copy->getNode()->getReferenceCount(), 2) << "the parent's and the part's";
    EXPECT_FALSE(copy->getNode()->isVisible()) << "only explosives are shown by cloning";
    EXPECT_EQ(copy->getEngineForce(), 6800.0f);
    EXPECT_EQ(copy->getIndex(), 1);
    EXPECT_EQ(copy->getSound("idle"), nullptr);
}

TEST_F(TankPartNodes, ArmorClonesStartWithFullHitPoints)
{
    Armor armor(220);
    armor.setHitPoints(3);
    armor.setIndex(2);
    // Hit points start again at the maximum (220, not the 3 set). With no node to copy, the clone
    // has none.
    auto copy = clonePart(armor);
    EXPECT_EQ(copy->getHitPoints(), 220);
    EXPECT_EQ(copy->getMaxHitPoints(), 220);
    EXPECT_EQ(copy->getIndex(), 2);
    EXPECT_EQ(copy->getNode(), nullptr);
}

TEST_F(TankPartNodes, TurretClonesGetDefaultLimitsAndACloneOfTheBarrel)
{
    Turret turret;
    turret.setIndex(2);
    turret.getBarrel()->setIndex(2);
    turret.getBarrel()->setNode(sceneNode());
    // The clone's barrel is a separate part with its own node copy and the barrel's index.
    auto copy = clonePart(turret);
    EXPECT_EQ(copy->getIndex(), 2);
    EXPECT_EQ(copy->getMaxPitch(), 6);
    EXPECT_EQ(copy->getMinPitch(), -25);
    EXPECT_EQ(copy->getAimSpeed(), 50.0f);
    ASSERT_NE(copy->getBarrel(), turret.getBarrel());
    EXPECT_EQ(copy->getBarrel()->getIndex(), 2);
    ASSERT_NE(copy->getBarrel()->getNode(), nullptr);
    EXPECT_NE(copy->getBarrel()->getNode(), turret.getBarrel()->getNode());
}

TEST_F(TankPartNodes, WeaponClonesHaveNoNodeAFreshClipAndTheirOwnTemplate)
{
    auto shell = std::make_unique<Projectile>(17.0f, 40, vector3df(), vector3df(), 400.0f, 50.0f, 1000.0f);
    Weapon weapon(1500, 3, std::move(shell));
    weapon.setIndex(1);
    weapon.setNode(sceneNode());
    // One shot leaves the original with 2 rounds. The clone still starts with a full clip of 3,
    // not firing, and with no node although the original has one.
    weapon.fireShot(5);
    auto copy = clonePart(weapon);
    EXPECT_EQ(copy->getNode(), nullptr);
    EXPECT_EQ(copy->getIndex(), 1);
    EXPECT_EQ(copy->getReloadTime(), 1500);
    EXPECT_EQ(copy->getClipSize(), 3);
    EXPECT_EQ(copy->getAmmunition(), 3);
    EXPECT_FALSE(copy->isFiring());
    ASSERT_NE(copy->getTemplate(), weapon.getTemplate());
    EXPECT_EQ(copy->getTemplate()->getDamage(), 40);
    EXPECT_EQ(copy->getTemplate()->getRange(), 1000.0f);
}

TEST_F(TankPartNodes, ExplosiveClonesAreVisibleWithInstanceIdZeroAndKeepOwnerAndWeapon)
{
    Player owner;
    Weapon weapon;
    // Projectile arguments, as the getters below read them: radius, damage, position, direction,
    // speed, mass, range.
    Projectile shell(10.0f, 20, vector3df(1, 2, 3), vector3df(0, 0, 1), 450.0f, 150.0f, 1300.0f);
    shell.setNode(sceneNode(false));
    shell.setIndex(77);
    shell.setOwner(&owner);
    shell.setWeapon(&weapon);
    // The index resets to 0 and the clone is shown although the original node is hidden. Owner and
    // weapon point to the same objects, and no physics body is copied.
    auto copy = clonePart(shell);
    EXPECT_EQ(copy->getIndex(), 0);
    ASSERT_NE(copy->getNode(), nullptr);
    EXPECT_TRUE(copy->getNode()->isVisible());
    EXPECT_FALSE(shell.getNode()->isVisible());
    EXPECT_EQ(copy->getOwner(), &owner);
    EXPECT_EQ(copy->getWeapon(), &weapon);
    EXPECT_EQ(copy->getPosition(), vector3df(1, 2, 3));
    EXPECT_EQ(copy->getDirection(), vector3df(0, 0, 1));
    EXPECT_EQ(copy->getRadius(), 10.0f);
    EXPECT_EQ(copy->getDamage(), 20);
    EXPECT_EQ(copy->getSpeed(), 450.0f);
    EXPECT_EQ(copy->getMass(), 150.0f);
    EXPECT_EQ(copy->getRange(), 1300.0f);
    EXPECT_EQ(copy->getBody(), nullptr);

    // Land mine arguments: radius, damage, position. A mine without an owner clones to one
    // without.
    LandMine mine(50.0f, 100, vector3df(4, 5, 6));
    mine.setNode(sceneNode(false));
    mine.setIndex(9);
    auto mineCopy = clonePart(mine);
    EXPECT_EQ(mineCopy->getIndex(), 0);
    EXPECT_TRUE(mineCopy->getNode()->isVisible());
    EXPECT_EQ(mineCopy->getOwner(), nullptr);
    EXPECT_EQ(mineCopy->getRadius(), 50.0f);
    EXPECT_EQ(mineCopy->getDamage(), 100);
}

TEST_F(TankPartNodes, KitClonesKeepTypeAndCooldownButStartUnused)
{
    Kit kit(Kit::LAND_MINES, 60, std::make_unique<LandMine>(50.0f, 100, vector3df()));
    kit.setNode(sceneNode(false));
    kit.setLastUse(1234);
    // Last use resets to 0, the template is copied rather than shared, and a kit without a
    // template clones to one without.
    auto copy = clonePart(kit);
    EXPECT_EQ(copy->getType(), Kit::LAND_MINES);
    EXPECT_EQ(copy->getCooldown(), 60);
    EXPECT_EQ(copy->getLastUse(), 0u);
    ASSERT_NE(copy->getTemplate(), nullptr);
    EXPECT_NE(copy->getTemplate(), kit.getTemplate());
    EXPECT_NE(copy->getNode(), nullptr);
    EXPECT_EQ(clonePart(Kit(Kit::RADAR_JAMMER, 0))->getTemplate(), nullptr);
}

TEST_F(TankPartNodes, PowerUpClonesCopyKindNameValueAndNodeButNotIdOrBody)
{
    PowerUp crate(PowerUp::REPAIR, L"[6] Repair tank", 0.0f);
    crate.setId(12);
    crate.setNode(sceneNode());
    auto copy = crate.clone();
    EXPECT_EQ(copy->getId(), 0);
    EXPECT_EQ(copy->getKind(), PowerUp::REPAIR);
    EXPECT_EQ(copy->getName(), irr::core::stringw(L"[6] Repair tank"));
    EXPECT_EQ(copy->getValue(), 0.0f);
    ASSERT_NE(copy->getNode(), nullptr);
    EXPECT_NE(copy->getNode(), crate.getNode());
    EXPECT_EQ(copy->getNode()->getReferenceCount(), 2);

    ISceneNode* node = copy->getNode();
    // The test's own reference keeps the node alive so it can be checked after the clone is
    // destroyed.
    node->grab();
    copy.reset();
    EXPECT_EQ(node->getParent(), nullptr) << "a destroyed crate leaves the scene";
    node->drop();
}

// Beyond the s32 range, the percent stops at its ends: a server may send any hit points.
TEST(Armor, HealthPercentRoundsUp)
{
    constexpr irr::s32 kMostS32 = std::numeric_limits<irr::s32>::max(),
                       kLeastS32 = std::numeric_limits<irr::s32>::min();
    struct Case
    {
        irr::s32 hitPoints, maximum, percent;
    };
    // Rounding up: 1/220 is 0.45% and gives 1, 219/220 is 99.5% and gives 100, and 50/150 is 33.3%
    // and gives 34. A maximum of 0 gives 0. Where the percentage would fall outside the s32 range,
    // as with the s32 extremes over a maximum of 1, the result is held at that extreme.
    for (Case c : {Case{1, 220, 1}, Case{0, 220, 0}, Case{220, 220, 100}, Case{219, 220, 100}, Case{50, 150, 34},
                   Case{-5, 100, -5}, Case{10, 0, 0}, Case{kMostS32, 100, kMostS32}, Case{kMostS32, 1, kMostS32},
                   Case{kLeastS32, 100, kLeastS32}, Case{kLeastS32, 1, kLeastS32}})
    {
        Armor armor(c.maximum);
        armor.setHitPoints(c.hitPoints);
        EXPECT_EQ(armor.getHealthPercent(), c.percent) << c.hitPoints << "/" << c.maximum;
    }
}

TEST(Kit, CooldownRunsThroughItsLastSecond)
{
    const irr::u32 T = 1700000000u;
    Kit kit(Kit::LAND_MINES, 60);
    EXPECT_TRUE(kit.isReady(T)) << "never used";
    kit.setLastUse(T);
    struct Case
    {
        irr::u32 now;
        irr::s32 remaining;
        bool ready;
    };
    // The remaining time is 60 at the use, 1 after 59 seconds and 0 after 60, yet the kit is ready
    // only from 61 on, so the last second still counts as cooldown.
    for (Case c : {Case{T, 60, false}, Case{T + 59, 1, false}, Case{T + 60, 0, false}, Case{T + 61, 0, true}})
    {
        EXPECT_EQ(kit.getCooldownRemaining(c.now), c.remaining) << "at T+" << c.now - T;
        EXPECT_EQ(kit.isReady(c.now), c.ready) << "at T+" << c.now - T;
    }
    // A zero cooldown is ready at the moment of use.
    Kit noCooldown(Kit::NIGHT_VISION, 0);
    noCooldown.setLastUse(T);
    EXPECT_TRUE(noCooldown.isReady(T));
    EXPECT_EQ(noCooldown.getCooldownRemaining(T), 0);
}

TEST(Weapon, DefaultsAndCatalogueConstruction)
{
    Weapon gun;
    // The constructor arguments are reload time, clip size and template, and the clip starts full,
    // as the 4000-round case shows.
    EXPECT_EQ(gun.getReloadTime(), 1000);
    EXPECT_EQ(gun.getClipSize(), 1);
    EXPECT_EQ(gun.getAmmunition(), 1);
    ASSERT_NE(gun.getTemplate(), nullptr);
    EXPECT_EQ(gun.getTemplate()->getSpeed(), 400.0f);
    EXPECT_EQ(gun.getTemplate()->getMass(), 50.0f);
    EXPECT_EQ(gun.getTemplate()->getRange(), 1200.0f);
    EXPECT_EQ(gun.getTemplate()->getDamage(), 0);
    EXPECT_EQ(Weapon(2000, 4000, nullptr).getAmmunition(), 4000);
}

TEST(Weapon, TheLastShotOfAClipStartsTheReloadAndShotsLeftKeepTheTickAtZero)
{
    Weapon single(1500, 1, nullptr);
    // One round fired at tick 4321 leaves 0, starts the countdown at 1500 and records 4321. In the
    // three-round clip, the first two shots leave countdown and tick at 0, and the third starts
    // them at 2000 and 30.
    single.fireShot(4321);
    EXPECT_EQ(single.getAmmunition(), 0);
    EXPECT_TRUE(single.isFiring());
    EXPECT_EQ(single.getReloadCountdown(), 1500);
    EXPECT_EQ(single.getReloadStartTick(), 4321u);

    Weapon clip(2000, 3, nullptr);
    clip.fireShot(10);
    clip.fireShot(20);
    EXPECT_EQ(clip.getAmmunition(), 1);
    EXPECT_EQ(clip.getReloadCountdown(), 0);
    EXPECT_EQ(clip.getReloadStartTick(), 0u);
    clip.fireShot(30);
    EXPECT_EQ(clip.getReloadCountdown(), 2000);
    EXPECT_EQ(clip.getReloadStartTick(), 30u);
}

TEST(Weapon, ReloadEndsWhenTheCountdownReachesZeroOrBelow)
{
    struct Case
    {
        irr::s32 countdown, elapsed, left;
        bool ended;
    };
    // The elapsed time is subtracted: 10 − 16 ends at 0 rather than −6, 16 − 16 ends exactly, and
    // 17 − 16 leaves 1. Ending refills the clip to 2 and clears both firing and reloading. Until
    // then ammunition stays at 0.
    for (Case c : {Case{10, 16, 0, true}, Case{16, 16, 0, true}, Case{17, 16, 1, false}, Case{1000, 0, 1000, false}})
    {
        Weapon gun(1000, 2, nullptr);
        gun.fireShot(1);
        gun.fireShot(2);
        gun.setReloading(true);
        gun.setReloadCountdown(c.countdown);
        EXPECT_EQ(gun.advanceReload(c.elapsed), c.ended) << c.countdown << " - " << c.elapsed;
        EXPECT_EQ(gun.getReloadCountdown(), c.left);
        EXPECT_EQ(gun.getAmmunition(), c.ended ? 2 : 0);
        EXPECT_EQ(gun.isFiring(), !c.ended);
        EXPECT_EQ(gun.isReloading(), !c.ended);
    }
}

TEST(Weapon, AServerReloadCountsFromTheReloadTimeOrRefillsAtOnce)
{
    Weapon gun(2000, 2000, nullptr);
    gun.setAmmunition(0);
    gun.setFiring(true);
    // The countdown starts from the reload time and ammunition waits for it. With a reload time of
    // 0 the clip refills at once and firing is cleared.
    gun.startReload();
    EXPECT_TRUE(gun.isReloading());
    EXPECT_EQ(gun.getReloadCountdown(), 2000);
    EXPECT_EQ(gun.getAmmunition(), 0);

    Weapon instant(0, 50, nullptr);
    instant.setAmmunition(0);
    instant.setFiring(true);
    instant.startReload();
    EXPECT_EQ(instant.getReloadCountdown(), 0);
    EXPECT_EQ(instant.getAmmunition(), 50);
    EXPECT_FALSE(instant.isFiring());
}
