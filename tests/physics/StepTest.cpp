/*
 * Tests the physics world's stepping. update does no work while the world is paused, and it
 * returns true once the world runs again. stepSimulation runs whole fixed sub-steps up to the
 * given limit. Time left over that is less than a sub-step carries into the next call. Bad step
 * times are refused with a result of 0 and a log line. Each test uses the fixture's world and its
 * addFallingBox helper.
 */
#include "PhysicsFixture.h"

#include "support/LogCapture.h"

#include <cmath>
#include <limits>

namespace
{

using irr::core::vector3df;

class StepTest : public PhysicsFixture
{
};

TEST_F(StepTest, PausedWorldIsNotSteppedByUpdate)
{
    physics::RigidBody* body = addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 5.f, 0.f), 1.f, 16, 1502);
    physics::RigidBody* queued = addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(3.f, 5.f, 0.f), 1.f, 16, 1502);
    // While paused, the queued box stays counted: the count stays at 2 until an unpaused update,
    // which drops it to 1.
    world->addToDeletionQueue(queued);

    world->setPaused(true);
    EXPECT_TRUE(world->isPaused());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(world->update(16.f));
    EXPECT_FLOAT_EQ(body->getPosition().Y, 5.f);
    EXPECT_EQ(world->getNumCollisionObjects(), 2) << "nothing of the frame runs while paused";

    world->setPaused(false);
    EXPECT_TRUE(world->update(16.f));
    EXPECT_TRUE(world->update(16.f));
    EXPECT_LT(body->getPosition().Y, 5.f);
    EXPECT_EQ(world->getNumCollisionObjects(), 1);
}

TEST_F(StepTest, StepTakesFixedSubStepsUpToTheLimit)
{
    physics::RigidBody* body = addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 100.f, 0.f), 1.f, 16, 1502);
    // Gravity is -10 and the sub-steps (1/8 s here, exact in binary) are whole: the fall
    // speed tells how much time was simulated.
    world->stepSimulation(1.f, 7, 0.125f);
    // One second at 0.125 s would be 8 sub-steps; the limit of 7 gives 7 * 0.125 = 0.875 s, so the
    // speed is -8.75.
    EXPECT_FLOAT_EQ(body->getLinearVelocity().Y, -10.f * 7 * 0.125f) << "a long frame is cut at 7 sub-steps";

    // 0.0625 s is half a sub-step, so nothing is simulated and the speed stays at -8.75.
    world->stepSimulation(0.0625f, 7, 0.125f);
    EXPECT_FLOAT_EQ(body->getLinearVelocity().Y, -10.f * 7 * 0.125f) << "less than a sub-step only interpolates";

    world->stepSimulation(0.375f, 7, 0.125f);
    // The time cut off by the limit does not carry over, but the earlier 0.0625 does: 0.0625 +
    // 0.375 = 0.4375 gives 3 whole sub-steps, so 7 + 3 = 10.
    EXPECT_FLOAT_EQ(body->getLinearVelocity().Y, -10.f * 10 * 0.125f) << "the remainder counts in the next frame";
}

TEST_F(StepTest, BadStepTimesAreRefusedWithALogLine)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    physics::RigidBody* body = addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 5.f, 0.f), 1.f, 16, 1502);
    LogCapture log;
    // Each pair of seconds and fixed step has exactly one bad value: NaN, negative, infinite, zero
    // or NaN.
    const std::pair<float, float> steps[] = {
        {nan, 1.f / 60.f}, {-1.f, 1.f / 60.f}, {inf, 1.f / 60.f}, {0.1f, 0.f}, {0.1f, nan}};
    for (const auto& [seconds, fixedStep] : steps)
        EXPECT_EQ(world->stepSimulation(seconds, 7, fixedStep), 0);

    EXPECT_FLOAT_EQ(body->getPosition().Y, 5.f);
    // No refused step may leave a non-finite position on the scene node.
    EXPECT_TRUE(std::isfinite(body->getNode()->getPosition().Y));
    EXPECT_TRUE(log.contains("refused"));
}

} // namespace
