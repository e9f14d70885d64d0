#include "StandInTank.h"

#include "platform/physics/PhysicsWorld.h"
#include "support/NullDeviceFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace
{

using irr::core::vector3df;

// One active World with the local player listed, driving a stand-in tank.
class WorldUpdate : public NullDeviceFixture
{
protected:
    // The tank is built in the World's physics world, so the World comes first; tank and vehicle
    // are owned by the World and stay valid until it is reset.
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        world = std::make_unique<World>(device);
        world->setActive(true);
        world->addLocalPlayer();
        world->getLocalPlayer()->setTank(makeStandInTank(smgr, world->getPhysicsWorld()));
        tank = world->getLocalPlayer()->getTank();
        vehicle = tank->getVehicle();
        // No ground and no gravity: the chassis keeps whatever velocity a test gives it.
        world->getPhysicsWorld()->setGravity(vector3df(0, 0, 0));
    }
    void TearDown() override
    {
        // The World is released before the fixture's own teardown, as it was built on the
        // fixture's device.
        world.reset();
        NullDeviceFixture::TearDown();
    }

    Weapon& primary() { return *tank->getPrimaryWeapon(); }
    irr::scene::ISceneNode* barrel() { return tank->getTurret()->getBarrel()->getNode(); }
    const btWheelInfo& wheel(int i) { return *vehicle->getWheelInfo(i); }
    // Irrlicht's setTextureTranslate writes the v translation to element 9, so this reads the
    // platform's track scroll.
    irr::f32 trackOffset() { return tank->getPlatform()->getNode()->getMaterial(0).getTextureMatrix(0)[9]; }

    // The chassis moves forward (its z axis) at this speed for one sub-step.
    void driveAt(irr::f32 kmh)
    {
        // km/h to m/s: 1500 km/h is about 416.7 m/s; one fixed 1/60 s step lets the vehicle's
        // speed reading take up the new velocity.
        tank->getBody()->setLinearVelocity(vector3df(0, 0, kmh / 3.6f));
        world->getPhysicsWorld()->stepSimulation(1.f / 60.f, 1, 1.f / 60.f);
    }

    std::unique_ptr<World> world;
    Tank* tank = nullptr;
    physics::RaycastVehicle* vehicle = nullptr;
};

TEST_F(WorldUpdate, ReloadCountsDownByTheWholeMillisecondsOfTheFrame)
{
    primary().setReloadCountdown(500);
    // Only whole milliseconds count: 16.7 ms takes 16, so 500 becomes 484.
    world->update(16.7f);
    EXPECT_EQ(primary().getReloadCountdown(), 484);
}

TEST_F(WorldUpdate, ReloadEndingInAFrameRefillsAndClearsFiring)
{
    primary().setAmmunition(0);
    primary().setFiring(true);
    primary().setReloadCountdown(10);
    // The 16 ms frame overruns the 10 ms left: the countdown stops at 0, the clip refills and
    // firing ends.
    world->update(16.f);
    EXPECT_EQ(primary().getReloadCountdown(), 0);
    EXPECT_EQ(primary().getAmmunition(), primary().getClipSize());
    EXPECT_FALSE(primary().isFiring());
}

TEST_F(WorldUpdate, SecondaryCountsDownOnlyWhileReloading)
{
    tank->setSecondaryWeapon(std::make_unique<Weapon>(800, 20, nullptr));
    Weapon& secondary = *tank->getSecondaryWeapon();
    secondary.setReloadCountdown(300);
    // 50 frames without setReloading leave the secondary at 300; once it is reloading, one 16 ms
    // frame takes it to 284.
    for (int frame = 0; frame < 50; ++frame)
        world->update(16.f);
    EXPECT_EQ(secondary.getReloadCountdown(), 300);
    secondary.setReloading(true);
    world->update(16.f);
    EXPECT_EQ(secondary.getReloadCountdown(), 284);
}

// Elapsed time since the shot is reload time minus the countdown left after the frame.
TEST_F(WorldUpdate, BarrelRecoilEasesBackToTheMountWithinTheWindow)
{
    barrel()->setRotation(vector3df(-30, 0, 0)); // pitched up: forward has y and z
    const vector3df f = tank->getBarrelForward();
    const vector3df mount = barrelMountOf(*tank)->getPosition();
    primary().setReloadTime(5000);
    struct Case
    {
        irr::s32 elapsedMs;
        irr::f32 k; // recoil distance along the forward axis
    };
    // Recoil k falls from 0.3 at the shot to 0 by 750 ms (0.15 at 375 ms) and stays 0 up to 999
    // ms.
    for (Case c : {Case{0, 0.3f}, Case{375, 0.15f}, Case{750, 0.f}, Case{999, 0.f}})
    {
        // The barrel is moved away first, so a match proves the update wrote the position.
        barrel()->setPosition(vector3df(9, 9, 9));
        // A 1 ms frame takes one off, so after the update the countdown is 5000 - elapsed and the
        // elapsed time is exactly c.elapsedMs.
        primary().setReloadCountdown(5000 - c.elapsedMs + 1);
        world->update(1.f);
        vector3df expected(mount.X, mount.Y - f.Y * c.k, mount.Z - f.Z * c.k);
        EXPECT_TRUE(barrel()->getPosition().equals(expected, 1e-5f)) << "elapsed " << c.elapsedMs;
    }
    barrel()->setPosition(vector3df(9, 9, 9));
    primary().setReloadCountdown(5000 - 1000 + 1);
    world->update(1.f);
    EXPECT_EQ(barrel()->getPosition(), vector3df(9, 9, 9)) << "from 1000 ms the barrel is left alone";
}

// A reload shorter than the recoil would otherwise end with the barrel pushed back for good.
TEST_F(WorldUpdate, BarrelIsBackOnItsMountWhenAShortReloadEnds)
{
    // A 300 ms reload ends inside the 1000 ms recoil window; when it ends this frame the barrel
    // must sit exactly on its mount.
    primary().setReloadTime(300);
    primary().setReloadCountdown(10);
    barrel()->setPosition(vector3df(0, 5, -3));
    world->update(16.f);
    EXPECT_EQ(barrel()->getPosition(), barrelMountOf(*tank)->getPosition());
}

TEST_F(WorldUpdate, RecoilOnlyMovesBarrelsWhileTheLocalPlayerHasATank)
{
    // The remote tank's weapon still counts down, 900 to 884, but with no local tank no barrel is
    // moved.
    Player* remote = world->addPlayer(std::make_unique<Player>());
    remote->setTank(makeStandInTank(smgr, world->getPhysicsWorld()));
    Tank* remoteTank = remote->getTank();
    remoteTank->getPrimaryWeapon()->setReloadCountdown(900);
    remoteTank->getTurret()->getBarrel()->getNode()->setPosition(vector3df(7, 7, 7));
    world->getLocalPlayer()->deleteTank();
    world->update(16.f);
    EXPECT_EQ(remoteTank->getPrimaryWeapon()->getReloadCountdown(), 884);
    EXPECT_EQ(remoteTank->getTurret()->getBarrel()->getNode()->getPosition(), vector3df(7, 7, 7));
}

TEST_F(WorldUpdate, DestroyedTankStopsItsEnginesKeepsItsBrakesAndDoesNotReload)
{
    for (int i = 0; i < vehicle->getNumWheels(); ++i)
    {
        vehicle->applyEngineForce(500.f, i);
        vehicle->setBrake(3.f, i);
    }
    tank->getPlatform()->setDrive(10.f, 10.f);
    // At zero hit points the update sets every wheel's engine force to 0, keeps the brakes at 3
    // and leaves the countdown at 400.
    tank->getArmor()->setHitPoints(0);
    primary().setReloadCountdown(400);
    world->update(16.f);
    EXPECT_EQ(primary().getReloadCountdown(), 400);
    for (int i = 0; i < vehicle->getNumWheels(); ++i)
    {
        EXPECT_EQ(wheel(i).m_engineForce, 0.f);
        EXPECT_EQ(wheel(i).m_brake, 3.f);
    }
}

TEST_F(WorldUpdate, WheelForcesFollowDrivesAndBrakes)
{
    struct Case
    {
        irr::f32 left, right;
        bool brake;
        irr::f32 leftForce, rightForce, brakeValue;
    };
    // Brake value -1: whatever the wheel had before (set to 1 here).
    for (Case c : {Case{0, 0, false, 0, 0, 12}, Case{5, 7, false, -5, 7, -1}, Case{5, 7, true, 0, 0, 100},
                   Case{0, 0, true, 0, 0, 100}})
    {
        for (int i = 0; i < vehicle->getNumWheels(); ++i)
            vehicle->setBrake(1.f, i);
        tank->getPlatform()->setDrive(c.left, c.right);
        tank->getPlatform()->setBrake(c.brake);
        world->update(16.f);
        for (int i = 0; i < vehicle->getNumWheels(); ++i)
        {
            // A wheel counts as left when its chassis connection point has negative x.
            bool leftSide = wheel(i).m_chassisConnectionPointCS.x() < 0;
            EXPECT_EQ(wheel(i).m_engineForce, leftSide ? c.leftForce : c.rightForce) << c.left << "/" << c.right;
            EXPECT_EQ(wheel(i).m_brake, c.brakeValue < 0 ? 1.f : c.brakeValue) << c.left << "/" << c.right;
        }
    }
}

TEST_F(WorldUpdate, TracksScrollWithSpeedAndWrapAround)
{
    // 0.9 km/h is under the 1 km/h threshold, so the offset stays 0.
    driveAt(0.9f);
    world->update(16.f);
    EXPECT_EQ(trackOffset(), 0.f) << "below 1 km/h the tracks stand still";

    driveAt(1500.f);
    ASSERT_NEAR(vehicle->getCurrentSpeedKmHour(), 1500.f, 1.f);
    world->update(16.f);
    // From 0, one frame at about 1500 km/h moves the offset by the speed divided by 1500, about 1.
    EXPECT_NEAR(trackOffset(), vehicle->getCurrentSpeedKmHour() / 1500.f, 1e-5f);

    // Puts the offset near its end; the next frame must wrap it to exactly -150.
    tank->getPlatform()->getNode()->getMaterial(0).getTextureMatrix(0).setTextureTranslate(0.f, 149.5f);
    world->update(16.f);
    EXPECT_EQ(trackOffset(), -150.f);
}

TEST_F(WorldUpdate, InactiveWorldChangesNothing)
{
    world->setActive(false);
    primary().setReloadCountdown(500);
    // With the World inactive the frame leaves the countdown at 500.
    world->update(16.f);
    EXPECT_EQ(primary().getReloadCountdown(), 500);
}

// After its physics world is gone a tank has no vehicle: the update still runs its weapons.
TEST_F(WorldUpdate, TankWithoutBodyStillReloads)
{
    Player* remote = world->addPlayer(std::make_unique<Player>());
    // Built with no physics world, so no body or vehicle, yet 100 still drops to 84.
    remote->setTank(makeStandInTank(smgr, nullptr));
    remote->getTank()->getPrimaryWeapon()->setReloadCountdown(100);
    world->update(16.f);
    EXPECT_EQ(remote->getTank()->getPrimaryWeapon()->getReloadCountdown(), 84);
}

} // namespace
