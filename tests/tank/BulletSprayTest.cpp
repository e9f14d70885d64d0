/*
 * Tests the bullet spray scene node under an empty muzzle node in a null-device scene with a
 * physics world. Each frame drawn makes the spray cast a ray along its forward axis up to its
 * range, storing the point it hits in HitPosition or zero without a hit. The boxes placed in its
 * path have chosen collision groups and masks, which decide whether the ray sees them.
 */
#include "scene/BulletSpraySceneNode.h"

#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/NullDeviceFixture.h"

#include <memory>

namespace
{

using irr::core::vector3df;
using irr::scene::BulletSpraySceneNode;

class BulletSprayTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // The world exists before the spray, which is given it at construction.
        world = std::make_unique<physics::PhysicsWorld>(device);
        smgr->addCameraSceneNode(nullptr, vector3df(0.f, 3.f, -10.f), vector3df(0.f, 0.f, 20.f));
        muzzle = smgr->addEmptySceneNode();
        spray = new BulletSpraySceneNode(muzzle, smgr, world.get(), 150.f);
        // After drop the parent's reference is the only one, so smgr->clear() frees the spray.
        spray->drop(); // the muzzle node holds it, as on a tank
    }

    void TearDown() override
    {
        // The scene's nodes go before the physics world they were built against.
        smgr->clear();
        world.reset();
        NullDeviceFixture::TearDown();
    }

    // A static 2 x 2 x 2 box centred at position.
    physics::RigidBody* addBox(const vector3df& position, int group, int mask)
    {
        irr::scene::IMesh* mesh = smgr->getGeometryCreator()->createCubeMesh(vector3df(2.f, 2.f, 2.f));
        irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh, nullptr, -1, position);
        mesh->drop();
        // Mass 0 makes the box static; its faces lie one unit from the given centre.
        return world->addRigidBody(physics::BoxShape::create(node, 0.f), group, mask);
    }

    // One frame of the scene, which is when the spray casts its ray.
    void drawFrame() { smgr->drawAll(); }

    std::unique_ptr<physics::PhysicsWorld> world;
    irr::scene::ISceneNode* muzzle = nullptr;
    BulletSpraySceneNode* spray = nullptr;
};

TEST_F(BulletSprayTest, IsAHiddenTracerNodeUnderItsWeapon)
{
    EXPECT_EQ(spray->getType(), static_cast<irr::scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('b', 'l', 'l', 't')));
    EXPECT_EQ(spray->getParent(), muzzle);
    EXPECT_EQ(spray->getReferenceCount(), 1) << "only the parent holds it";
    EXPECT_EQ(spray->getMaterialCount(), 1u);
    EXPECT_FALSE(spray->getMaterial(0).Lighting);
    EXPECT_EQ(spray->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_EQ(&spray->getMaterial(0), &spray->getMaterial(5));
    EXPECT_FLOAT_EQ(spray->getBoundingBox().MaxEdge.Z, 150.f);
    EXPECT_EQ(spray->HitPosition, vector3df(0.f, 0.f, 0.f));
}

TEST_F(BulletSprayTest, StoresThePointItHitsAlongItsForwardAxis)
{
    // The box spans z 19..21, so the ray from the origin along +Z first meets z = 19.
    addBox(vector3df(0.f, 0.f, 20.f), 4, 120); // terrain's group and mask
    drawFrame();
    EXPECT_NEAR(spray->HitPosition.Z, 19.f, 0.05f);
    EXPECT_NEAR(spray->HitPosition.X, 0.f, 0.05f);
    EXPECT_NEAR(spray->HitPosition.Y, 0.f, 0.05f);
}

TEST_F(BulletSprayTest, FollowsTheWeaponsTurnAndPlace)
{
    muzzle->setPosition(vector3df(5.f, 1.f, 0.f));
    muzzle->setRotation(vector3df(0.f, 90.f, 0.f)); // +Z turns to +X
    // Muzzle at (5, 1, 0) facing +X; the box spans x 39..41, so the hit is at (39, 1, 0).
    addBox(vector3df(40.f, 1.f, 0.f), 16, 1502); // a tank
    drawFrame();
    EXPECT_NEAR(spray->HitPosition.X, 39.f, 0.05f);
    EXPECT_NEAR(spray->HitPosition.Y, 1.f, 0.05f);
    EXPECT_NEAR(spray->HitPosition.Z, 0.f, 0.05f);
}

TEST_F(BulletSprayTest, ForgetsTheHitInTheFirstFrameWithoutOne)
{
    physics::RigidBody* box = addBox(vector3df(0.f, 0.f, 20.f), 2, 120);
    drawFrame();
    ASSERT_NE(spray->HitPosition, vector3df(0.f, 0.f, 0.f));
    world->removeCollisionObject(box);
    drawFrame();
    EXPECT_EQ(spray->HitPosition, vector3df(0.f, 0.f, 0.f));
}

TEST_F(BulletSprayTest, ReachesNoFartherThanItsRange)
{
    // The near face is at z = 159, beyond the range of 150.
    addBox(vector3df(0.f, 0.f, 160.f), 4, 120);
    drawFrame();
    EXPECT_EQ(spray->HitPosition, vector3df(0.f, 0.f, 0.f));
}

TEST_F(BulletSprayTest, SeesOnlySceneryTerrainWrecksTanksAndMines)
{
    struct Case
    {
        int group;
        int mask;
        bool hit;
    };
    // Groups 2, 4, 8, 16 and 128 are hit; a mask of 6 excludes the spray's group even for a group
    // that is otherwise hit.
    const Case cases[] = {
        {2, -1, true},     {4, -1, true},  {8, -1, true},   {16, -1, true},
        {128, -1, true},   {1, -1, false}, {32, -1, false}, {256, -1, false}, // projectiles, wheel rays, walls
        {4, 4 | 2, false}, // a body whose mask leaves out the spray's group
    };
    for (const Case& c : cases)
    {
        physics::RigidBody* box = addBox(vector3df(0.f, 0.f, 30.f), c.group, c.mask);
        // A nonzero value beforehand shows that a miss resets it to zero.
        spray->HitPosition.set(7.f, 7.f, 7.f);
        drawFrame();
        EXPECT_EQ(spray->HitPosition != vector3df(0.f, 0.f, 0.f), c.hit) << "group " << c.group << " mask " << c.mask;
        world->removeCollisionObject(box);
    }
}

TEST_F(BulletSprayTest, AHiddenSprayCastsNothingAndKeepsItsLastHit)
{
    addBox(vector3df(0.f, 0.f, 20.f), 4, 120);
    spray->HitPosition.set(1.f, 2.f, 3.f);
    spray->setVisible(false);
    drawFrame();
    EXPECT_EQ(spray->HitPosition, vector3df(1.f, 2.f, 3.f));
}

TEST_F(BulletSprayTest, ARangeThatIsNoLengthIsRefused)
{
    // A negative range is clamped to 0, so even a box whose face is 0.5 away is not reached.
    auto* broken = new BulletSpraySceneNode(muzzle, smgr, world.get(), -5.f);
    EXPECT_FLOAT_EQ(broken->getRange(), 0.f);
    addBox(vector3df(0.f, 0.f, 1.5f), 4, 120);
    drawFrame();
    EXPECT_EQ(broken->HitPosition, vector3df(0.f, 0.f, 0.f));
    // Drops the reference from new; the muzzle still holds the node until the scene is cleared.
    broken->drop();
}

} // namespace
