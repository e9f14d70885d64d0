/*
 * Tests Tank, which joins a platform, armor, a turret with its barrel, weapons and a kit into one
 * vehicle. Fixtures hang empty or jointed scene nodes where the assembly would place part nodes,
 * so aiming, shooting and direction queries can be checked against known positions. Parts are
 * cloned from the TankWorkshop singleton's catalogue, so their values match its entries. The tests
 * cover default parts, pitch limits, shooting and reloading, mine cooldowns, node removal on
 * destruction, and reset reverting boosted parts from the catalogue entry at each part's index.
 */
#include "world/Tank.h"
#include "world/TankWorkshop.h"

#include "support/JointedNode.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

using irr::core::vector3df;
using irr::scene::ISceneNode;

namespace
{
// A tank with plain scene nodes where the assembly would put its part nodes, and the
// catalogue's land-mine kit.
class TankWithNodes : public NullDeviceFixture
{
protected:
    // The turret node is a child of the platform node and the barrel node a child of the turret
    // node. Only the platform node sits under the scene root, and its position of (10, 0, 20)
    // carries the whole tank.
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        tank = std::make_unique<Tank>();
        platformNode = smgr->addEmptySceneNode();
        platformNode->setPosition(vector3df(10, 0, 20));
        tank->getPlatform()->setNode(platformNode);
        tank->getTurret()->setNode(smgr->addEmptySceneNode(platformNode));
        tank->getTurret()->getBarrel()->setNode(smgr->addEmptySceneNode(tank->getTurret()->getNode()));
        // Kit entry 3 carries the land-mine template and a cooldown of 60, as the workshop tests
        // check; the tank is given a clone of that part.
        const PartInfo* mines = TankWorkshop::getInstance()->getKit(3);
        tank->setKit(clonePart(static_cast<const Kit&>(*mines->part)));
    }
    void TearDown() override
    {
        // The tank goes first because destroying it removes its part nodes from the scene, as the
        // destruction test shows. That needs the scene manager the base fixture tears down.
        tank.reset();
        NullDeviceFixture::TearDown();
    }
    ISceneNode* barrelNode() { return tank->getTurret()->getBarrel()->getNode(); }

    std::unique_ptr<Tank> tank;
    ISceneNode* platformNode = nullptr;
};
} // namespace

// Defaults match catalogue entry 0: engine force 4600 of platform 0 and 100 hit points of armor 0.
// The optional secondary weapon, kit, body and vehicle are absent.
TEST(Tank, StartsWithDefaultPartsAndNoOptionalOnes)
{
    Tank tank;
    EXPECT_NE(tank.getPrimaryWeapon(), nullptr);
    EXPECT_EQ(tank.getSecondaryWeapon(), nullptr);
    EXPECT_EQ(tank.getPlatform()->getEngineForce(), 4600.0f);
    EXPECT_EQ(tank.getArmor()->getMaxHitPoints(), 100);
    ASSERT_NE(tank.getTurret()->getBarrel(), nullptr);
    EXPECT_EQ(tank.getKit(), nullptr);
    EXPECT_EQ(tank.getBody(), nullptr);
    EXPECT_EQ(tank.getVehicle(), nullptr);
    EXPECT_EQ(tank.getCamouflage(), 0);
    EXPECT_EQ(tank.lastTrackPrintPosition, vector3df(0, 0, 0));
    // A null armor is ignored, and the tank keeps the one it has.
    tank.setArmor(nullptr);
    EXPECT_NE(tank.getArmor(), nullptr) << "a tank always has its armor";
}

// Each case resets the barrel pitch to -3 and then aims. A pitch is taken only strictly between
// -25 and 6, so 6, -25 and 40 leave the -3 while 5.9 and -24.9 are applied. The yaw of 45 is taken
// in every case, and the turret gets the first vector whole.
TEST_F(TankWithNodes, BarrelPitchIsTakenOnlyStrictlyInsideTheTurretLimits)
{
    struct Case
    {
        float pitch;
        float expected;
    };
    for (Case c : {Case{6.0f, -3.0f}, Case{-25.0f, -3.0f}, Case{5.9f, 5.9f}, Case{-24.9f, -24.9f}, Case{40.0f, -3.0f}})
    {
        barrelNode()->setRotation(vector3df(-3.0f, 0, 0));
        tank->setAim(vector3df(0, 90, 0), vector3df(c.pitch, 45, 0));
        EXPECT_FLOAT_EQ(barrelNode()->getRotation().X, c.expected) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(barrelNode()->getRotation().Y, 45.0f);
        EXPECT_EQ(tank->getTurret()->getNode()->getRotation(), vector3df(0, 90, 0));
    }
}

// The secondary weapon's node turns to the barrel's aim vector (2, 30, 0), not the turret's (0,
// 10, 0).
TEST_F(TankWithNodes, AimTurnsTheSecondaryWeaponWithTheBarrel)
{
    auto machineGun = std::make_unique<Weapon>();
    machineGun->setNode(smgr->addEmptySceneNode(tank->getTurret()->getNode()));
    tank->setSecondaryWeapon(std::move(machineGun));
    tank->setAim(vector3df(0, 10, 0), vector3df(2, 30, 0));
    EXPECT_EQ(tank->getSecondaryWeapon()->getNode()->getRotation(), vector3df(2, 30, 0));
}

TEST_F(TankWithNodes, PrimaryShotsComeFromTheBarrelExitAndStartTheReloadOnTheLastShot)
{
    auto shellNode = smgr->addEmptySceneNode();
    shellNode->setVisible(false);
    // As the checks after each shot show, the first argument is the reload time (1000) and the
    // second the clip size (2).
    tank->setPrimaryWeapon(std::make_unique<Weapon>(1000, 2, std::make_unique<Projectile>()));
    tank->getPrimaryWeapon()->getTemplate()->setNode(shellNode);
    tank->getTurret()->getBarrel()->setNode(nullptr); // no barrel node: the platform's position

    // After the first shot one round is left, so no reload has started. The shot sits at the
    // platform's (10, 0, 20) and gets a visible node, though the template's node is hidden.
    auto first = tank->shootPrimary();
    EXPECT_EQ(tank->getPrimaryWeapon()->getAmmunition(), 1);
    EXPECT_EQ(tank->getPrimaryWeapon()->getReloadStartTick(), 0u);
    EXPECT_TRUE(tank->getPrimaryWeapon()->isFiring());
    EXPECT_EQ(first->getPosition(), vector3df(10, 0, 20));
    ASSERT_NE(first->getNode(), nullptr);
    EXPECT_TRUE(first->getNode()->isVisible());
    EXPECT_EQ(first->getNode()->getAbsolutePosition(), vector3df(10, 0, 20));
    EXPECT_EQ(first->getWeapon(), tank->getPrimaryWeapon());

    // The second shot empties the clip, which starts the reload: the countdown is set to the
    // reload time of 1000 and a start tick is recorded.
    auto second = tank->shootPrimary();
    EXPECT_EQ(tank->getPrimaryWeapon()->getAmmunition(), 0);
    EXPECT_EQ(tank->getPrimaryWeapon()->getReloadCountdown(), 1000);
    EXPECT_NE(tank->getPrimaryWeapon()->getReloadStartTick(), 0u);
}

// With the kit's cooldown of 60, a new mine is refused at T+1 and at T+60 and allowed at T+61, so
// the time since the last use must exceed the cooldown. The mine lies at the platform's position
// with the template's damage of 100 and radius of 50.
TEST_F(TankWithNodes, LandMinesWaitForTheKitCooldown)
{
    const irr::u32 T = 1700000000u;
    auto mine = tank->deployLandMine(T);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getPosition(), vector3df(10, 0, 20));
    EXPECT_EQ(mine->getDamage(), 100);
    EXPECT_EQ(mine->getRadius(), 50.0f);
    EXPECT_EQ(tank->getKit()->getLastUse(), T);
    for (irr::u32 later : {T + 1, T + 60})
        EXPECT_EQ(tank->deployLandMine(later), nullptr) << "at T+" << later - T;
    EXPECT_NE(tank->deployLandMine(T + 61), nullptr);
}

// Kits 0 to 2 carry no mine template, so deploying returns null and records no use. With no kit at
// all the call returns null too.
TEST_F(TankWithNodes, OnlyTheLandMineKitLaysMines)
{
    for (irr::u32 kitIndex : {0u, 1u, 2u})
    {
        tank->setKit(clonePart(static_cast<const Kit&>(*TankWorkshop::getInstance()->getKit(kitIndex)->part)));
        EXPECT_EQ(tank->deployLandMine(1000), nullptr) << "kit " << kitIndex;
        EXPECT_EQ(tank->getKit()->getLastUse(), 0u);
    }
    tank->setKit(nullptr);
    EXPECT_EQ(tank->deployLandMine(1000), nullptr);
}

// Only the platform node hangs from the root, since the turret and barrel nodes are its
// descendants. Once the tank is gone the root has no children.
TEST_F(TankWithNodes, DestroyingTheTankTakesItsPartNodesOutOfTheScene)
{
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), 1u);
    tank.reset();
    EXPECT_TRUE(smgr->getRootSceneNode()->getChildren().empty());
}

// Parts are cloned from platform 2, armor 1, primary 1, secondary 0 and kit 3, then changed as
// power-ups would change them and put into a battle state.
TEST(TankReset, RevertsBoostedPartsFromTheCatalogueAndRefillsEverything)
{
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    Tank tank;
    tank.setPlatform(clonePart(static_cast<const Platform&>(*catalogue->getPlatform(2)->part)));
    tank.setArmor(clonePart(static_cast<const Armor&>(*catalogue->getArmor(1)->part)));
    tank.setPrimaryWeapon(clonePart(static_cast<const Weapon&>(*catalogue->getPrimaryWeapon(1)->part)));
    tank.setSecondaryWeapon(clonePart(static_cast<const Weapon&>(*catalogue->getSecondaryWeapon(0)->part)));
    tank.setKit(clonePart(static_cast<const Kit&>(*catalogue->getKit(3)->part)));

    // What the power-ups do, each marking its part.
    tank.getPlatform()->setEngineForce(8500.0f);
    tank.getPlatform()->setBoosted(true);
    tank.getArmor()->setMaxHitPoints(200);
    tank.getArmor()->setBoosted(true);
    tank.getPrimaryWeapon()->setReloadTime(250);
    tank.getPrimaryWeapon()->getTemplate()->setDamage(47);
    tank.getPrimaryWeapon()->setBoosted(true);
    tank.getSecondaryWeapon()->getTemplate()->setDamage(510);
    tank.getSecondaryWeapon()->setBoosted(true);
    // The state of a tank in battle.
    tank.getArmor()->setHitPoints(0);
    tank.getPrimaryWeapon()->fireShot(99);
    tank.getSecondaryWeapon()->startReload();
    tank.getSecondaryWeapon()->setFiring(true);
    tank.getKit()->setLastUse(12345);
    tank.getPlatform()->setDrive(1.0f, -1.0f);
    tank.getPlatform()->setBrake(true);

    // Each boosted part is reloaded from the catalogue entry at its index: engine force 7500, max
    // and current hit points 150, reload 1500, and damage 40 and 10. Reset also clears the boost
    // flags, refills the clips to 1 and 2000, stops firing and reloading, and zeroes the kit's
    // last use, the drive and the brake.
    tank.reset();
    EXPECT_EQ(tank.getPlatform()->getEngineForce(), 7500.0f);
    EXPECT_EQ(tank.getArmor()->getMaxHitPoints(), 150);
    EXPECT_EQ(tank.getArmor()->getHitPoints(), 150);
    EXPECT_EQ(tank.getPrimaryWeapon()->getReloadTime(), 1500);
    EXPECT_EQ(tank.getPrimaryWeapon()->getTemplate()->getDamage(), 40);
    EXPECT_EQ(tank.getSecondaryWeapon()->getTemplate()->getDamage(), 10);
    for (TankPart* part :
         {static_cast<TankPart*>(tank.getPlatform()), static_cast<TankPart*>(tank.getArmor()),
          static_cast<TankPart*>(tank.getPrimaryWeapon()), static_cast<TankPart*>(tank.getSecondaryWeapon())})
        EXPECT_FALSE(part->isBoosted());
    EXPECT_EQ(tank.getPrimaryWeapon()->getAmmunition(), 1);
    EXPECT_EQ(tank.getPrimaryWeapon()->getReloadCountdown(), 0);
    EXPECT_FALSE(tank.getPrimaryWeapon()->isFiring());
    EXPECT_EQ(tank.getSecondaryWeapon()->getAmmunition(), 2000);
    EXPECT_FALSE(tank.getSecondaryWeapon()->isReloading());
    EXPECT_FALSE(tank.getSecondaryWeapon()->isFiring());
    EXPECT_EQ(tank.getKit()->getLastUse(), 0u);
    EXPECT_EQ(tank.getPlatform()->getLeftDrive(), 0.0f);
    EXPECT_EQ(tank.getPlatform()->getRightDrive(), 0.0f);
    EXPECT_FALSE(tank.getPlatform()->getBrake());
}

// Reset reverts only boosted parts, and an index past the end of its list reads entry 0. Armor
// index -1 and primary index 77 therefore give armor 0's 100 hit points and primary 0's reload of
// 1000 and damage of 20. Secondary entry 3 has no part, so the boosted damage of 5 stays, but the
// boost flag is still cleared.
TEST(TankReset, LeavesUnboostedPartsAndReadsEntryZeroForIndicesPastTheEnd)
{
    Tank tank;
    tank.getPlatform()->setEngineForce(9999.0f); // not boosted: stays
    tank.getArmor()->setMaxHitPoints(300);
    tank.getArmor()->setIndex(-1); // past the end once read as unsigned
    tank.getArmor()->setBoosted(true);
    tank.getPrimaryWeapon()->setIndex(77);
    tank.getPrimaryWeapon()->setBoosted(true);
    auto noSecondary = std::make_unique<Weapon>();
    noSecondary->setIndex(3); // the entry without a part
    noSecondary->getTemplate()->setDamage(5);
    noSecondary->setBoosted(true);
    tank.setSecondaryWeapon(std::move(noSecondary));

    tank.reset();
    EXPECT_EQ(tank.getPlatform()->getEngineForce(), 9999.0f);
    EXPECT_EQ(tank.getArmor()->getMaxHitPoints(), 100);
    EXPECT_EQ(tank.getPrimaryWeapon()->getReloadTime(), 1000);
    EXPECT_EQ(tank.getPrimaryWeapon()->getTemplate()->getDamage(), 20);
    EXPECT_EQ(tank.getSecondaryWeapon()->getTemplate()->getDamage(), 5);
    EXPECT_FALSE(tank.getSecondaryWeapon()->isBoosted());
}

namespace
{
// Part nodes with real joints: animated mesh nodes over a small skinned mesh, as the part
// models carry them.
class TankWithJoints : public NullDeviceFixture
{
protected:
    // The platform node has two anchor joints, and the barrel node has joints at the barrel's
    // start and exit. The turret sits 2 up on the platform, so with no rotation the exit at local
    // (0, 0, 5) lands at (10, 2, 25).
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        tank = std::make_unique<Tank>();
        ISceneNode* platformNode =
            addJointedNode(smgr, {{"L_Anchor", vector3df(-1, 0, 2)}, {"R_Anchor", vector3df(1, 0, 2)}}, nullptr);
        platformNode->setPosition(vector3df(10, 0, 20));
        tank->getPlatform()->setNode(platformNode);
        ISceneNode* turretNode = smgr->addEmptySceneNode(platformNode);
        turretNode->setPosition(vector3df(0, 2, 0));
        tank->getTurret()->setNode(turretNode);
        tank->getTurret()->getBarrel()->setNode(addJointedNode(
            smgr, {{"barrel_begin", vector3df(0, 0, 1)}, {"barrel_exit", vector3df(0, 0, 5)}}, turretNode));
    }
    void TearDown() override
    {
        tank.reset();
        NullDeviceFixture::TearDown();
    }

    std::unique_ptr<Tank> tank;
};

// Compares each component within 0.001, since joint positions pass through rotations and carry
// float error.
bool near(const vector3df& a, const vector3df& b)
{
    return a.equals(b, 0.001f);
}
} // namespace

// The direction runs from barrel_begin to barrel_exit: (0, 0, 4), normalised to (0, 0, 1). Turning
// the turret 90 degrees about Y turns local (0, 0, 5) into (5, 0, 0). The exit then moves to (15,
// 2, 20), the direction to (1, 0, 0), and the rotation to a yaw of 90.
TEST_F(TankWithJoints, BarrelDirectionAndExitFollowTheBarrelJoints)
{
    EXPECT_TRUE(near(tank->getBarrelExitPosition(), vector3df(10, 2, 25)));
    EXPECT_TRUE(near(tank->getBarrelDirection(), vector3df(0, 0, 1)));
    EXPECT_TRUE(near(tank->getBarrelRotation(), vector3df(0, 0, 0)));

    tank->getTurret()->getNode()->setRotation(vector3df(0, 90, 0));
    EXPECT_TRUE(near(tank->getBarrelExitPosition(), vector3df(15, 2, 20)));
    EXPECT_TRUE(near(tank->getBarrelDirection(), vector3df(1, 0, 0)));
    EXPECT_NEAR(tank->getBarrelRotation().Y, 90.0f, 0.01f);
}

// The anchors at (-1, 0, 2) and (1, 0, 2) cancel in X, so their sum points along +Z. A yaw of -90
// turns it to -X.
TEST_F(TankWithJoints, PlatformDirectionIsTheSumOfTheAnchorDirections)
{
    EXPECT_TRUE(near(tank->getPlatformDirection(), vector3df(0, 0, 1)));
    tank->getPlatform()->getNode()->setRotation(vector3df(0, -90, 0));
    EXPECT_TRUE(near(tank->getPlatformDirection(), vector3df(-1, 0, 0)));
}

// Unlike the barrel direction, this ignores the joints and turns the barrel node's own rotation
// into a vector: 90 degrees about Y gives (1, 0, 0).
TEST_F(TankWithJoints, BarrelForwardIsTheBarrelNodesRotationAsADirection)
{
    EXPECT_TRUE(near(tank->getBarrelForward(), vector3df(0, 0, 1)));
    tank->getTurret()->getBarrel()->getNode()->setRotation(vector3df(0, 90, 0));
    EXPECT_TRUE(near(tank->getBarrelForward(), vector3df(1, 0, 0)));
}

// With the default primary weapon and the turret turned 90 degrees, the shot starts at the barrel
// exit (15, 2, 20) and flies along (1, 0, 0). Its node is placed there with a yaw of 90.
TEST_F(TankWithJoints, AShotLeavesTheBarrelExitAlongTheBarrel)
{
    ISceneNode* shellNode = smgr->addEmptySceneNode();
    shellNode->setVisible(false);
    tank->getPrimaryWeapon()->getTemplate()->setNode(shellNode);
    tank->getTurret()->getNode()->setRotation(vector3df(0, 90, 0));
    auto shot = tank->shootPrimary();
    EXPECT_TRUE(near(shot->getPosition(), vector3df(15, 2, 20)));
    EXPECT_TRUE(near(shot->getDirection(), vector3df(1, 0, 0)));
    ASSERT_NE(shot->getNode(), nullptr);
    EXPECT_TRUE(near(shot->getNode()->getAbsolutePosition(), vector3df(15, 2, 20)));
    EXPECT_NEAR(shot->getNode()->getRotation().Y, 90.0f, 0.01f);
}
