/*
 * Checks that bodies come to rest where their shapes say and that their scene nodes show where
 * they are. A unit box settles on the ground at half its height, and node or shape scaling changes
 * that height. A BoxShape follows a mesh whose bounding box is off its origin, and node rotations
 * and parented nodes match the body's transform.
 */
#include "PhysicsFixture.h"

#include "platform/physics/BoxShape.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/TransformConversion.h"

namespace
{

using irr::core::vector3df;

class RestingTest : public PhysicsFixture
{
};

TEST_F(RestingTest, GImpactBoxComesToRestOnBvhPlaneAndItsNodeFollows)
{
    addGround(0.f, 4, 120);
    physics::RigidBody* box = addFallingBox(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 5.f, 0.f), 1.f, 16, 1502);
    ASSERT_NE(box, nullptr);

    // 240 frames of 16 ms are about 3.8 s; by then the unit box's centre must be near 0.5, half
    // its height, and the box nearly still.
    runFrames(240);

    EXPECT_NEAR(box->getPosition().Y, 0.5f, 0.06f);
    EXPECT_LT(box->getLinearVelocity().getLength(), 0.05f);
    // The node's absolute position must match, so the body has written its place to the node.
    vector3df nodePosition = box->getNode()->getAbsolutePosition();
    EXPECT_NEAR(nodePosition.Y, 0.5f, 0.06f);
    EXPECT_NEAR(nodePosition.X, 0.f, 0.05f);
    EXPECT_NEAR(nodePosition.Z, 0.f, 0.05f);
}

// Collision size comes from the node's scale, then from the shape's own local scaling;
// either way the body rests on its scaled half height.
struct ScalingCase
{
    const char* name;
    vector3df nodeScale;
    bool setShapeScaling;
    vector3df shapeScaling;
    // The expected centre height is half of the box's scaled height of 1.
    float restingHeight;
};

class ScalingTest : public PhysicsFixture, public ::testing::WithParamInterface<ScalingCase>
{
};

TEST_P(ScalingTest, LocalScalingChangesTheRestingHeight)
{
    const ScalingCase& c = GetParam();
    addGround(0.f, 4, 120);
    irr::scene::IMeshSceneNode* node = addBoxNode(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 6.f, 0.f));
    node->setScale(c.nodeScale);
    auto shape = physics::GImpactMeshShape::create(node, node->getMesh(), 1.f);
    ASSERT_NE(shape, nullptr);
    if (c.setShapeScaling)
        shape->setLocalScaling(c.shapeScaling);
    physics::RigidBody* body = world->addRigidBody(std::move(shape), 16, 1502);

    runFrames(300);

    EXPECT_NEAR(body->getPosition().Y, c.restingHeight, 0.08f) << c.name;
    EXPECT_EQ(node->getScale(), c.nodeScale) << "the body never changes the node's scale";
}

// Worked heights: a node scale of 2 on y gives 2 × 0.5 = 1.0, and a shape scaling of 3 gives 1.5.
// With a node scale of 2 and a shape scaling of 0.5, the expected 0.25 = 0.5 × 0.5 shows the
// shape's scaling replaces the node's, since a product would give 0.5.
INSTANTIATE_TEST_SUITE_P(Shapes, ScalingTest,
                         ::testing::Values(ScalingCase{"unscaled", {1, 1, 1}, false, {}, 0.5f},
                                           ScalingCase{"node scaled", {1, 2, 1}, false, {}, 1.0f},
                                           ScalingCase{"shape scaled", {1, 1, 1}, true, {2, 3, 2}, 1.5f},
                                           ScalingCase{
                                               "shape scaling replaces node's", {1, 2, 1}, true, {1, 0.5f, 1}, 0.25f}));

TEST_F(RestingTest, BoxFromAnOffsetBoundingBoxCoversWhatTheNodeShows)
{
    addGround(0.f, 4, 120);
    // The mesh spans y 1..2 above its node's origin: when the visible box lies on the
    // ground, the origin is at y = -1.
    irr::scene::IMesh* mesh = smgr->getGeometryCreator()->createCubeMesh(vector3df(1.f, 1.f, 1.f));
    // The vertices move up 1.5, and the bounding box is then set to match, since the box shape is
    // built from it.
    smgr->getMeshManipulator()->transform(mesh, irr::core::matrix4().setTranslation(vector3df(0.f, 1.5f, 0.f)));
    mesh->setBoundingBox(irr::core::aabbox3df(-0.5f, 1.f, -0.5f, 0.5f, 2.f, 0.5f));
    irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh, nullptr, -1, vector3df(0.f, 4.f, 0.f));
    mesh->drop();
    physics::RigidBody* body = world->addRigidBody(physics::BoxShape::create(node, 1.f), 16, 1502);
    ASSERT_NE(body, nullptr);

    runFrames(240);

    // The box centre rests at 0.5 and lies 1.5 above the node's origin, so the origin ends at 0.5
    // - 1.5 = -1.
    EXPECT_NEAR(node->getAbsolutePosition().Y, -1.f, 0.06f);
}

TEST_F(RestingTest, NodeShowsTheBodysRotationInEngineDegrees)
{
    irr::scene::IMeshSceneNode* node = addBoxNode(vector3df(1.f, 2.f, 3.f), vector3df(0.f, 0.f, 0.f));
    physics::RigidBody* body =
        world->addRigidBody(physics::GImpactMeshShape::create(node, node->getMesh(), 1.f), 16, 1502);
    const vector3df rotations[] = {{10.f, 20.f, 30.f}, {0.f, 90.f, 0.f}, {-45.f, 0.f, 80.f}};
    for (const vector3df& rotationDeg : rotations)
    {
        irr::core::matrix4 placement;
        placement.setRotationDegrees(rotationDeg);
        placement.setTranslation(vector3df(3.f, 4.f, 5.f));
        // No frame runs, so the node must take the new transform within setWorldTransform itself.
        body->setWorldTransform(placement);

        // The same corner of the box lands on the same world point in both libraries.
        vector3df corner(0.5f, 1.f, 1.5f), byNode;
        node->getAbsoluteTransformation().transformVect(byNode, corner);
        // toBullet and toEngine convert points between the two libraries, so both paths are
        // compared in engine coordinates.
        btVector3 byBody = body->getBulletBody()->getWorldTransform() * physics::toBullet(corner);
        EXPECT_TRUE(byNode.equals(physics::toEngine(byBody), 1e-4f)) << rotationDeg.X << " " << rotationDeg.Y;
        // Euler angles are not unique (-45 may come back as 315): compare the rotations.
        irr::core::matrix4 shown;
        shown.setRotationDegrees(node->getRotation());
        irr::core::matrix4 wanted;
        wanted.setRotationDegrees(rotationDeg);
        EXPECT_TRUE(shown.equals(wanted, 1e-5f)) << rotationDeg.X << " " << rotationDeg.Y;
    }
}

TEST_F(RestingTest, BodyStartsWhereItsNodeIsAndFollowsAParentedNode)
{
    irr::scene::ISceneNode* parent = smgr->addEmptySceneNode();
    parent->setPosition(vector3df(10.f, 0.f, 0.f));
    parent->setRotation(vector3df(0.f, 90.f, 0.f));
    irr::scene::IMeshSceneNode* node = addBoxNode(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 0.f, 2.f));
    node->setParent(parent);
    physics::RigidBody* body =
        world->addRigidBody(physics::GImpactMeshShape::create(node, node->getMesh(), 1.f), 16, 1502);

    // Absolute positions are computed on update, so the parent goes first and the child then reads
    // its new transform.
    parent->updateAbsolutePosition();
    node->updateAbsolutePosition();
    EXPECT_TRUE(body->getPosition().equals(node->getAbsolutePosition(), 1e-4f));
    // Rotated 90 degrees about y and moved 10 along x, the parent puts the node well away from its
    // local (0, 0, 2).
    EXPECT_FALSE(body->getPosition().equals(vector3df(0.f, 0.f, 2.f), 1e-2f)) << "the parent moves the start";

    body->setWorldTransform(irr::core::matrix4().setTranslation(vector3df(10.f, 3.f, 0.f)));
    // The body's transform is in world space: the node reaches (10, 3, 0) with no rotation, so its
    // own transform must cancel the parent's 90 degrees.
    EXPECT_TRUE(node->getAbsolutePosition().equals(vector3df(10.f, 3.f, 0.f), 1e-4f));
    EXPECT_TRUE(node->getAbsoluteTransformation().getRotationDegrees().equals(vector3df(0.f, 0.f, 0.f), 1e-3f));
}

} // namespace
