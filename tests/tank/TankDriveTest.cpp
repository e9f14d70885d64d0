#include "TankFixture.h"

#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"

#include <string>

namespace
{

using irr::core::vector3df;

class TankDriveTest : public TankFixture
{
protected:
    // A tank of the parts placed upright at (0, height, 0).
    std::unique_ptr<Tank> placeTank(const TankPartIndices& parts, float height)
    {
        std::unique_ptr<Tank> tank = buildTank(parts);
        irr::core::matrix4 place;
        place.setTranslation(vector3df(0.f, height, 0.f));
        tank->getBody()->setCenterOfMassTransform(place);
        return tank;
    }

    // The game's drive: left-track wheels (x < 0) take the negated left drive.
    static void drive(physics::RaycastVehicle& vehicle, float left, float right)
    {
        for (int i = 0; i < vehicle.getNumWheels(); ++i)
        {
            const bool leftTrack = vehicle.getWheelInfo(i)->m_chassisConnectionPointCS.x() < 0;
            vehicle.applyEngineForce(leftTrack ? -left : right, i);
        }
    }

    static int wheelsOnGround(const physics::RaycastVehicle& vehicle)
    {
        int touching = 0;
        for (int i = 0; i < vehicle.getNumWheels(); ++i)
            touching += vehicle.getWheelInfo(i)->m_raycastInfo.m_isInContact ? 1 : 0;
        return touching;
    }
};

TEST_F(TankDriveTest, EveryPlatformStandsOnItsWheelsAndDrivesForward)
{
    addGround(0.f, 4, 120); // terrain
    for (irr::u32 platform = 0; platform < 3; ++platform)
    {
        SCOPED_TRACE("platform " + std::to_string(platform));
        std::unique_ptr<Tank> tank = placeTank(indices(platform, platform, platform), 1.5f);
        physics::RaycastVehicle& vehicle = *tank->getVehicle();
        physics::RigidBody& body = *tank->getBody();
        runFrames(150);
        int framesOnWheels = 0;
        for (int frame = 0; frame < 30; ++frame, runFrames(1))
            framesOnWheels += wheelsOnGround(vehicle) >= 4 ? 1 : 0;

        // Resting on its hull would put the platform's origin below 0.45; the very stiff
        // suspension holds it at about the wheels' full rest length instead.
        EXPECT_GT(body.getPosition().Y, 0.6f);
        EXPECT_LT(body.getPosition().Y, 1.0f);
        EXPECT_GT(framesOnWheels, 0) << "the wheels carry it";
        EXPECT_LT(body.getLinearVelocity().getLength(), 0.5f);
        const vector3df attitude = body.getWorldTransform().getRotationDegrees();
        for (float angle : {attitude.X, attitude.Z})
            EXPECT_TRUE(angle < 3.f || angle > 357.f) << "upright: " << angle;

        const float engineForce = tank->getPlatform()->getEngineForce();
        for (int frame = 0; frame < 90; ++frame)
        {
            drive(vehicle, engineForce, engineForce);
            runFrames(1);
        }
        EXPECT_GT(body.getPosition().Z, 1.f) << "moved forward";
        EXPECT_LT(std::abs(body.getPosition().X), 0.5f) << "went straight";
        EXPECT_GT(body.getLinearVelocity().Z, 1.f);
        const vector3df rotation = body.getWorldTransform().getRotationDegrees();
        EXPECT_TRUE(rotation.Y < 5.f || rotation.Y > 355.f) << rotation.Y;
        tank.reset();
        runFrames(1); // the body leaves through the deletion queue
    }
}

TEST_F(TankDriveTest, WheelRaysSeeOnlySceneryAndTerrain)
{
    struct Case
    {
        int group;
        int mask;
        bool carries;
    };
    const Case cases[] = {
        {2, 120, true}, // static scenery
        {4, 120, true}, // terrain
        {8, 350, false}, // a wreck part
        {16, 1502, false}, // another tank
        {256, 56, false}, // an invisible wall
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("ground group " + std::to_string(c.group));
        physics::RigidBody* ground = addGround(0.f, c.group, c.mask);
        std::unique_ptr<Tank> tank = placeTank(indices(0, 1, 0), 1.2f);
        runFrames(90);
        EXPECT_EQ(wheelsOnGround(*tank->getVehicle()) > 0, c.carries);
        // Carried or not, the hull never sinks through a body it collides with.
        EXPECT_GT(tank->getBody()->getPosition().Y, 0.2f);
        tank.reset();
        world->removeCollisionObject(ground);
        runFrames(1);
    }
}

} // namespace
