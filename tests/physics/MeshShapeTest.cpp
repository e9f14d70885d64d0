/*
 * Checks how collision shapes are built from mesh triangles. trianglesOf, GImpactMeshShape::create
 * and BvhTriangleMeshShape::create keep a mesh's valid triangles and leave out those with an index
 * past the vertices or a non-finite corner. When none remain they give no shape, and broken cases
 * show up in the log under their name. Further tests cover missing meshes and nodes, the static
 * nature and refused values of triangle-mesh shapes, and one TriangleBvh shared by two bodies.
 */
#include "PhysicsFixture.h"

#include "platform/physics/BoxShape.h"
#include "platform/physics/BvhTriangleMeshShape.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/MeshTriangles.h"
#include "platform/physics/TriangleBvh.h"
#include "support/LogCapture.h"

#include <limits>
#include <vector>

namespace
{

using irr::core::vector3df;

// A one-buffer mesh with the given corners and indices, 16- or 32-bit.
irr::scene::SMesh* makeMesh(const std::vector<vector3df>& corners, const std::vector<irr::u32>& indices,
                            irr::video::E_INDEX_TYPE indexType)
{
    // The buffer starts with one reference and addMeshBuffer takes another, so dropping it below
    // leaves the mesh as its only owner and the caller as the owner of the mesh.
    auto* buffer = new irr::scene::CDynamicMeshBuffer(irr::video::EVT_STANDARD, indexType);
    for (const vector3df& corner : corners)
        buffer->getVertexBuffer().push_back(irr::video::S3DVertex(corner, vector3df(0, 1, 0), 0xFFFFFFFF, {0, 0}));
    for (irr::u32 index : indices)
        buffer->getIndexBuffer().push_back(index);
    buffer->recalculateBoundingBox();
    auto* mesh = new irr::scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    return mesh;
}

struct TriangleCase
{
    const char* name;
    irr::video::E_INDEX_TYPE indexType;
    std::vector<vector3df> corners;
    std::vector<irr::u32> indices;
    int triangles; // -1: no shape at all
    // Whether the log must contain the case's name, which is passed to trianglesOf.
    bool logged;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const std::vector<vector3df> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};

class MeshShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<TriangleCase>
{
};

TEST_P(MeshShapeTest, ShapesTakeTheMeshsRealTrianglesAndLeaveBrokenOnesOut)
{
    const TriangleCase& c = GetParam();
    irr::scene::SMesh* mesh = makeMesh(c.corners, c.indices, c.indexType);
    LogCapture log;

    std::unique_ptr<btTriangleMesh> triangles = physics::trianglesOf(mesh, c.name);
    auto gimpact = physics::GImpactMeshShape::create(nullptr, mesh, 1.f);
    auto bvh = physics::BvhTriangleMeshShape::create(nullptr, mesh);
    // The test's reference to the mesh goes here, after all three builders have read it and before
    // their results are checked.
    mesh->drop();

    if (c.triangles < 0)
    {
        EXPECT_EQ(triangles, nullptr) << c.name;
        EXPECT_EQ(gimpact, nullptr) << c.name;
        EXPECT_EQ(bvh, nullptr) << c.name;
    }
    else
    {
        ASSERT_NE(triangles, nullptr) << c.name;
        EXPECT_EQ(triangles->getNumTriangles(), c.triangles) << c.name;
        EXPECT_NE(gimpact, nullptr) << c.name;
        EXPECT_NE(bvh, nullptr) << c.name;
    }
    // Cases read without trouble must log nothing under their name, and broken ones must name
    // themselves.
    EXPECT_EQ(log.contains(c.name), c.logged) << log.text();
}

// Worked cases: the indices 0 2 99 point past four corners, so one of the two triangles is kept.
// In the NaN case, the second triangle 0 2 3 uses the bad corner. Five indices make one full
// triangle with two left over, which are dropped with no log line. 70000 % 65536 = 4464 fits a
// 16-bit index but is past the corners, so nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshShapeTest,
    ::testing::Values(
        TriangleCase{"quad 16-bit", irr::video::EIT_16BIT, kQuad, {0, 1, 2, 0, 2, 3}, 2, false},
        TriangleCase{"quad 32-bit", irr::video::EIT_32BIT, kQuad, {0, 1, 2, 0, 2, 3}, 2, false},
        TriangleCase{"index past the vertices", irr::video::EIT_16BIT, kQuad, {0, 1, 2, 0, 2, 99}, 1, true},
        TriangleCase{"non-finite corner",
                     irr::video::EIT_32BIT,
                     {{0, 0, 0}, {1, 0, 0}, {kNaN, 0, 1}, {0, 0, 1}},
                     {0, 1, 3, 0, 2, 3},
                     1,
                     true},
        TriangleCase{"trailing indices", irr::video::EIT_16BIT, kQuad, {0, 1, 2, 0, 2}, 1, false},
        TriangleCase{"only broken triangles", irr::video::EIT_16BIT, kQuad, {0, 1, 70000 % 65536}, -1, true},
        TriangleCase{"no indices", irr::video::EIT_16BIT, kQuad, {}, -1, true}));

TEST_F(MeshShapeTest, MissingMeshOrEmptyNodeGivesNoShape)
{
    LogCapture log;
    EXPECT_EQ(physics::GImpactMeshShape::create(nullptr, nullptr, 1.f), nullptr);
    // Each builder gives null for missing input instead of an empty shape.
    EXPECT_EQ(physics::BvhTriangleMeshShape::fromTriangles(nullptr, nullptr), nullptr);
    EXPECT_EQ(physics::BoxShape::create(nullptr, 1.f), nullptr);
    irr::scene::SMesh* flat = makeMesh(kQuad, {0, 1, 2, 0, 2, 3}, irr::video::EIT_16BIT);
    flat->recalculateBoundingBox(); // y extent 0
    EXPECT_EQ(physics::BoxShape::create(smgr->addMeshSceneNode(flat), 1.f), nullptr) << "no height, no box";
    flat->drop();
    // Adding no shape gives no body and leaves the world empty.
    EXPECT_EQ(world->addRigidBody(nullptr), nullptr);
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
    EXPECT_TRUE(log.contains("no collision shape"));
}

TEST_F(MeshShapeTest, TriangleMeshesAreStaticAndBadValuesAreRefused)
{
    irr::scene::IMeshSceneNode* node = addBoxNode(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 0.f, 0.f));
    LogCapture log;

    auto bvh = physics::BvhTriangleMeshShape::create(node, node->getMesh(), 50.f);
    ASSERT_NE(bvh, nullptr);
    // Triangle-mesh shapes are static, so the mass of 50 becomes 0, and the negative mass given to
    // the GImpact shape also becomes 0.
    EXPECT_EQ(bvh->getMass(), 0.f);
    bvh->setLocalScaling(vector3df(1.f, 0.f, 1.f));
    // A scaling with a zero axis is refused, and the shape keeps 1, 1, 1.
    EXPECT_EQ(bvh->getLocalScaling(), vector3df(1.f, 1.f, 1.f));
    auto gimpact = physics::GImpactMeshShape::create(node, node->getMesh(), -5.f);
    EXPECT_EQ(gimpact->getMass(), 0.f);
    physics::RigidBody* body = world->addRigidBody(std::move(bvh), 2, 120);

    // With mass 0, the Bullet body is static.
    EXPECT_TRUE(body->getBulletBody()->isStaticObject());
    EXPECT_TRUE(log.contains("cannot move"));
    EXPECT_TRUE(log.contains("refused"));
}

// One hierarchy behind two bodies, its builder's share gone: each body still finds the
// triangles where they are, and the hierarchy lives as long as the last body that reads it.
TEST_F(MeshShapeTest, BodiesMadeFromOneSharedHierarchyEachCollideWithItsTriangles)
{
    // Bullet's flags here choose 32-bit indices and four-component vertices.
    auto triangles = std::make_unique<btTriangleMesh>(true, true);
    // The two triangles make a 10 by 10 square at y 0, spanning x 0 to 10 and z 0 to 10.
    triangles->addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 10), btVector3(10, 0, 0), false);
    triangles->addTriangle(btVector3(10, 0, 0), btVector3(0, 0, 10), btVector3(10, 0, 10), false);
    std::shared_ptr<physics::TriangleBvh> shared = physics::TriangleBvh::build(std::move(triangles), "a floor");
    ASSERT_NE(shared, nullptr);
    physics::RigidBody* low = world->addRigidBody(physics::BvhTriangleMeshShape::fromBvh(nullptr, shared));
    physics::RigidBody* high = world->addRigidBody(physics::BvhTriangleMeshShape::fromBvh(nullptr, shared));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    irr::core::matrix4 raised;
    raised.setTranslation(vector3df(0.f, 5.f, 0.f));
    high->setWorldTransform(raised);
    shared.reset();

    // The ray at x 3, z 4 lies inside the square and meets the raised copy at y 5 before the one
    // at y 0.
    const physics::RayHit first = world->rayTest(vector3df(3.f, 20.f, 4.f), vector3df(3.f, -20.f, 4.f));
    ASSERT_EQ(first.body, high);
    EXPECT_NEAR(first.point.Y, 5.f, 1e-3f);
    world->removeCollisionObject(high, false);
    const physics::RayHit second = world->rayTest(vector3df(3.f, 20.f, 4.f), vector3df(3.f, -20.f, 4.f));
    ASSERT_EQ(second.body, low);
    EXPECT_NEAR(second.point.Y, 0.f, 1e-3f);

    LogCapture log;
    // A mesh with no triangles builds no hierarchy, and no hierarchy builds no shape.
    EXPECT_EQ(physics::TriangleBvh::build(std::make_unique<btTriangleMesh>(), "nothing"), nullptr);
    EXPECT_EQ(physics::BvhTriangleMeshShape::fromBvh(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.contains("no collision shape"));
}

} // namespace
