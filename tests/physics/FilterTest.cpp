/*
 * Checks collision filtering by group and mask. A parameterised case drops a unit box from y 2
 * onto a flat ground with the given filters and checks whether it rests or falls through. Single
 * tests cover the default filter of a body added without one and ray tests filtered by group and
 * mask.
 */
#include "PhysicsFixture.h"

#include "platform/physics/GImpactMeshShape.h"

namespace
{

using irr::core::vector3df;

// A box falls onto a ground: it rests on it when each one's group is in the other's
// mask, and falls through otherwise. The first rows are the game's own pairs.
struct FilterCase
{
    const char* name;
    int fallingGroup, fallingMask;
    int groundGroup, groundMask;
    bool collides;
};

class FilterTest : public PhysicsFixture, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(FilterTest, BodiesCollideOnlyWhenEachGroupIsInTheOthersMask)
{
    const FilterCase& c = GetParam();
    addGround(0.f, c.groundGroup, c.groundMask);
    physics::RigidBody* box =
        addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 2.f, 0.f), 1.f, c.fallingGroup, c.fallingMask);
    // The body reports back the group and mask it was added with.
    EXPECT_EQ(box->getCollisionGroup(), c.fallingGroup);
    EXPECT_EQ(box->getCollisionMask(), c.fallingMask);

    // 120 frames of 16 ms are about 1.9 s, the time the box gets to settle with its centre at 0.5
    // or to pass y -3.
    runFrames(120);

    if (c.collides)
        EXPECT_NEAR(box->getPosition().Y, 0.5f, 0.1f) << c.name;
    else
        EXPECT_LT(box->getPosition().Y, -3.f) << c.name;
}

// Worked bits: the tank mask 1502 = 1024+256+128+64+16+8+4+2 holds the terrain group 4, and the
// terrain mask 120 = 64+32+16+8 holds the tank group 16, so they collide. 1498 is 1502 without the
// 4, and the ground mask 8 lacks the 16.
INSTANTIATE_TEST_SUITE_P(Pairs, FilterTest,
                         ::testing::Values(FilterCase{"tank on terrain", 16, 1502, 4, 120, true},
                                           FilterCase{"tank on scenery", 16, 1502, 2, 120, true},
                                           FilterCase{"tank on invisible wall", 16, 1502, 256, 56, true},
                                           FilterCase{"wreck on terrain", 8, 350, 4, 120, true},
                                           FilterCase{"wreck on wall", 8, 350, 256, 56, true},
                                           FilterCase{"wreck on tank", 8, 350, 16, 1502, true},
                                           FilterCase{"projectile through terrain", 1, 0, 4, 120, false},
                                           FilterCase{"projectile through wall", 1, 0, 256, 56, false},
                                           FilterCase{"projectile through projectile", 1, 0, 1, 0, false},
                                           FilterCase{"ground's mask lacks the group", 16, 1502, 4, 8, false},
                                           FilterCase{"body's mask lacks the ground", 16, 1498, 4, 120, false}));

TEST_F(FilterTest, BodyAddedWithoutFilterGetsBulletsDefaultGroupAndFullMask)
{
    irr::scene::IMeshSceneNode* node = addBoxNode(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 0.f, 0.f));
    physics::RigidBody* body = world->addRigidBody(physics::GImpactMeshShape::create(node, node->getMesh(), 1.f));
    // Group 1 and mask -1, with all bits set, are what Bullet gives a dynamic body when no filter
    // is passed.
    EXPECT_EQ(body->getCollisionGroup(), 1);
    EXPECT_EQ(body->getCollisionMask(), -1);
}

TEST_F(FilterTest, RayTestHonoursGroupAndMask)
{
    physics::RigidBody* terrain = addGround(0.f, 4, 120);
    addGround(1.f, 8, 350); // a wreck-like layer above the terrain

    // Group 32 with mask 6 = 4 + 2: the ray skips the group-8 layer at y 1 and stops on the
    // group-4 terrain at y 0.
    physics::RayHit wheelRay = world->rayTest(vector3df(0.f, 5.f, 0.f), vector3df(0.f, -5.f, 0.f), 32, 6);
    ASSERT_TRUE(wheelRay.hit());
    EXPECT_EQ(wheelRay.body, terrain);
    EXPECT_NEAR(wheelRay.point.Y, 0.f, 1e-4f);

    // Mask -1 passes every group, so the nearer layer at y 1 is hit first.
    physics::RayHit anyRay = world->rayTest(vector3df(0.f, 5.f, 0.f), vector3df(0.f, -5.f, 0.f), 8, -1);
    ASSERT_TRUE(anyRay.hit());
    EXPECT_NEAR(anyRay.point.Y, 1.f, 1e-4f);
}

} // namespace
