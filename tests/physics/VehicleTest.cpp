/*
 * Tests raycast vehicles in the physics world. addVehicle builds a chassis box, attaches a vehicle
 * with four corner wheels and gives each wheel the game's tuning. The tests check several things:
 * the wheel values are kept and bad wheel indices are ignored; a vehicle on the ground rests on
 * its suspension and drives under engine force; wheel rays obey the collision group and mask;
 * deleting a chassis, then stepping and destroying the world, keeps the counts consistent; and
 * some bodies cannot carry a vehicle. The tests share the fixture's world and the chassis field.
 */
#include "PhysicsFixture.h"

#include "platform/physics/BvhTriangleMeshShape.h"
#include "platform/physics/GImpactMeshShape.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace
{

using irr::core::vector3df;

// The game's wheel values for every tank wheel.
physics::WheelTuning gameWheelTuning()
{
    // Only these six fields are set. The maximum suspension force is left alone, so the wheel
    // keeps Bullet's 6000.
    physics::WheelTuning tuning;
    tuning.suspensionStiffness = 10000.f;
    tuning.dampingRelaxation = 10000.5f;
    tuning.dampingCompression = 10000.5f;
    tuning.frictionSlip = 0.8f;
    tuning.rollInfluence = 0.1f;
    tuning.maxSuspensionTravelCm = 15.f;
    return tuning;
}

class VehicleTest : public PhysicsFixture
{
protected:
    // A 2 x 1 x 4 chassis at height y with four wheels at its corners, rays filtered
    // as a tank's are (group 32, mask 6).
    physics::RaycastVehicle* addVehicle(float y)
    {
        chassis = addFallingBox(vector3df(2.f, 1.f, 4.f), vector3df(0.f, y, 0.f), 800.f, 16, 1502);
        chassis->setActivationState(4);
        physics::RaycastVehicle* vehicle = world->addRaycastVehicle(chassis, 0, 1, 2);
        vehicle->getRaycaster().setFilterEnabled(true);
        vehicle->getRaycaster().setCollisionFilterGroup(32);
        vehicle->getRaycaster().setCollisionFilterMask(6);
        // The x loop is outside the z loop, so the wheels are indexed 0 (-1, -1.5), 1 (-1, 1.5), 2
        // (1, -1.5) and 3 (1, 1.5). Wheel 3 is the one the first test checks.
        for (float x : {-1.f, 1.f})
        {
            for (float z : {-1.5f, 1.5f})
            {
                physics::WheelConstructionInfo wheel;
                wheel.chassisConnectionPoint = vector3df(x, -0.5f, z);
                // No wheel direction is given here, yet the test expects -1 in Y, so addWheel
                // supplies that direction.
                wheel.wheelAxle = vector3df(-1.f, 0.f, 0.f);
                wheel.suspensionRestLength = 0.8f;
                wheel.wheelRadius = 0.5f;
                vehicle->addWheel(wheel);
            }
        }
        for (int i = 0; i < vehicle->getNumWheels(); ++i)
            vehicle->setWheelTuning(i, gameWheelTuning());
        return vehicle;
    }

    // Holds the chassis of the latest addVehicle call. A second call overwrites it, so the
    // deletion test saves the first chassis beforehand.
    physics::RigidBody* chassis = nullptr;
};

TEST_F(VehicleTest, WheelsKeepTheValuesTheyWereGivenAndIgnoreBadIndices)
{
    physics::RaycastVehicle* vehicle = addVehicle(3.f);
    ASSERT_EQ(vehicle->getNumWheels(), 4);
    EXPECT_EQ(chassis->getVehicle(), vehicle);

    const btWheelInfo* wheel = vehicle->getWheelInfo(3);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->m_suspensionStiffness, 10000.f);
    EXPECT_FLOAT_EQ(wheel->m_wheelsDampingRelaxation, 10000.5f);
    EXPECT_FLOAT_EQ(wheel->m_wheelsDampingCompression, 10000.5f);
    EXPECT_FLOAT_EQ(wheel->m_frictionSlip, 0.8f);
    EXPECT_FLOAT_EQ(wheel->m_rollInfluence, 0.1f);
    EXPECT_FLOAT_EQ(wheel->m_maxSuspensionTravelCm, 15.f);
    EXPECT_FLOAT_EQ(wheel->m_maxSuspensionForce, 6000.f) << "Bullet's default stays";
    EXPECT_FLOAT_EQ(wheel->m_suspensionRestLength1, 0.8f);
    EXPECT_FLOAT_EQ(wheel->m_wheelsRadius, 0.5f);
    EXPECT_FLOAT_EQ(wheel->m_chassisConnectionPointCS.x(), 1.f);
    EXPECT_FLOAT_EQ(wheel->m_chassisConnectionPointCS.z(), 1.5f);
    EXPECT_FLOAT_EQ(wheel->m_wheelAxleCS.x(), -1.f);
    EXPECT_FLOAT_EQ(wheel->m_wheelDirectionCS.y(), -1.f);

    // Indices 4 and -1 are out of range for four wheels and give null. The calls that follow, with
    // bad indices, must do nothing and must not crash.
    EXPECT_EQ(vehicle->getWheelInfo(4), nullptr);
    EXPECT_EQ(vehicle->getWheelInfo(-1), nullptr);
    EXPECT_FALSE(vehicle->setWheelTuning(4, gameWheelTuning()));
    vehicle->applyEngineForce(100.f, 4);
    vehicle->setBrake(100.f, -1);
    vehicle->setSteeringValue(0.1f, 99);
    vehicle->updateWheelTransform(7);
    EXPECT_EQ(world->addRaycastVehicle(chassis), nullptr) << "one vehicle per body";
}

TEST_F(VehicleTest, VehicleStandsOnItsWheelsAndDrivesForward)
{
    addGround(0.f, 4, 120);
    physics::RaycastVehicle* vehicle = addVehicle(2.f);
    // 180 frames let the chassis drop from y = 2 and settle on its four wheels.
    runFrames(180);

    for (int i = 0; i < vehicle->getNumWheels(); ++i)
        EXPECT_TRUE(vehicle->getWheelInfo(i)->m_raycastInfo.m_isInContact) << "wheel " << i;
    // Hull bottom above the ground: the suspension carries it.
    EXPECT_GT(chassis->getPosition().Y - 0.5f, 0.2f);

    for (int i = 0; i < vehicle->getNumWheels(); ++i)
        vehicle->applyEngineForce(3000.f, i);
    runFrames(60);

    EXPECT_GT(vehicle->getCurrentSpeedKmHour(), 1.f);
    // The chassis starts at z = 0, so engine force on all wheels is expected to move it towards
    // +Z.
    EXPECT_GT(chassis->getNode()->getAbsolutePosition().Z, 0.2f);
}

// The wheel rays see a body only when it passes the ray's group and mask; the ground
// at y = 0 is terrain, the obstacle lies at y = 1 under the chassis.
struct RayCase
{
    const char* name;
    // Says whether the ray filter is on. It overrides the setting made by addVehicle.
    bool filter;
    int obstacleGroup, obstacleMask;
    // The expected hit height: 1 when the obstacle is seen, 0 when the ray goes past it to the
    // ground.
    float hitY;
};

class WheelRayTest : public VehicleTest, public ::testing::WithParamInterface<RayCase>
{
};

TEST_P(WheelRayTest, WheelRaysIgnoreBodiesOutsideTheirMask)
{
    const RayCase& c = GetParam();
    addGround(0.f, 4, 120);
    // The ground at y = 0 always has group 4 and mask 120. The obstacle at y = 1 gets the case's
    // group and mask.
    addGround(1.f, c.obstacleGroup, c.obstacleMask);
    physics::RaycastVehicle* vehicle = addVehicle(3.f);
    vehicle->getRaycaster().setFilterEnabled(c.filter);

    btVehicleRaycaster::btVehicleRaycasterResult result;
    // From inside the chassis straight down: the chassis itself is never the hit.
    void* hit = vehicle->getRaycaster().castRay(btVector3(0, 3, 0), btVector3(0, -2, 0), result);

    ASSERT_NE(hit, nullptr) << c.name;
    EXPECT_NEAR(result.m_hitPointInWorld.y(), c.hitY, 1e-4f) << c.name;
    // Whatever is hit, the reported normal has unit length.
    EXPECT_NEAR(result.m_hitNormalInWorld.length(), 1.f, 1e-4f) << c.name;
}

// The ray has group 32 and mask 6. Scenery with group 2 and mask 120 is hit because 2 & 6 and 32 &
// 120 are both nonzero. With mask 88 it is missed because 32 & 88 is zero. Groups 8, 16 and 256
// all fail 6, so those bodies are missed. The unfiltered case hits a body with mask -1. The
// ground, with group 4 and mask 120, passes both tests.
INSTANTIATE_TEST_SUITE_P(Obstacles, WheelRayTest,
                         ::testing::Values(RayCase{"wreck is ignored", true, 8, 350, 0.f},
                                           RayCase{"tank is ignored", true, 16, 1502, 0.f},
                                           RayCase{"wall is ignored", true, 256, 56, 0.f},
                                           RayCase{"scenery carries the wheel", true, 2, 120, 1.f},
                                           RayCase{"scenery whose mask lacks rays is ignored", true, 2, 88, 0.f},
                                           RayCase{"unfiltered ray hits a full-mask body", false, 8, -1, 1.f}));

TEST_F(VehicleTest, DeletingABodyWithAVehicleAndSteppingIsClean)
{
    addGround(0.f, 4, 120);
    physics::RaycastVehicle* first = addVehicle(2.f);
    physics::RigidBody* firstChassis = chassis;
    // This call overwrites chassis, so chassis now names the second body and firstChassis the
    // first.
    addVehicle(6.f); // a second vehicle stays, its rays still cast
    runFrames(30);
    for (int i = 0; i < first->getNumWheels(); ++i)
        first->applyEngineForce(1000.f, i);

    // The queued chassis goes during the next frame, and then 60 frames step with only the second
    // vehicle.
    world->addToDeletionQueue(firstChassis);
    runFrames(1);
    runFrames(60);

    // The ground and the second chassis remain, and the wrapper's count matches Bullet's own.
    EXPECT_EQ(world->getNumCollisionObjects(), 2);
    EXPECT_EQ(world->getBulletWorld()->getNumCollisionObjects(), 2);

    // The second chassis is removed directly rather than through the queue, and the world then
    // steps without it.
    world->removeCollisionObject(chassis);
    runFrames(10);
    world.reset(); // a world destroyed with vehicles in it
}

TEST_F(VehicleTest, VehicleNeedsALivingDynamicBodyOfThisWorld)
{
    physics::RigidBody* ground = addGround(0.f, 4, 120);
    // The static ground, a null body and a body in the deletion queue are each refused.
    EXPECT_EQ(world->addRaycastVehicle(ground), nullptr) << "static";
    EXPECT_EQ(world->addRaycastVehicle(nullptr), nullptr);
    physics::RigidBody* queued = addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 3.f, 0.f), 1.f, 16, 1502);
    world->addToDeletionQueue(queued);
    EXPECT_EQ(world->addRaycastVehicle(queued), nullptr) << "queued";
}

} // namespace
