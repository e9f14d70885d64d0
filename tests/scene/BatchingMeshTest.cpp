/*
 * Checks how CBatchingMesh merges source mesh buffers into destination buffers grouped by
 * material, with each source's indices raised by its vertex offset in its destination. Sources
 * come in through addMeshBuffer, addMeshMatrix or addMesh, which return slot numbers or -1.
 * update() copies them into the destinations, and finalize() releases the sources and closes the
 * batch to new ones. The fixture makes two small textures so that buffers can differ only by
 * material, and add() gives each new strip an identity placement.
 */
#include "MeshFixtures.h"

#include "scene/CBatchingMesh.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

using namespace irr;

namespace
{

class BatchingMeshTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        grass = driver->addTexture(core::dimension2du(4, 4), "grass");
        rock = driver->addTexture(core::dimension2du(4, 4), "rock");
        batch = adoptRef(new scene::CBatchingMesh());
    }
    void TearDown() override
    {
        batch.reset();
        NullDeviceFixture::TearDown();
    }
    // Adds a new source buffer with identity placement; only the batch holds it after.
    s32 add(u32 vertices, u32 indices, video::ITexture* texture)
    {
        // A default-constructed core::matrix4 is the identity in Irrlicht, so the strip keeps its
        // own coordinates.
        return batch->addMeshBuffer(fixtures::makeStrip(vertices, indices, texture).get(), core::matrix4());
    }

    video::ITexture* grass = nullptr;
    video::ITexture* rock = nullptr;
    EngineRef<scene::CBatchingMesh> batch;
};

} // namespace

TEST_F(BatchingMeshTest, SameMaterialBuffersShareOneDestinationWithRaisedIndices)
{
    // Slots are numbered in the order sources are added, starting at 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(add(100, 300, grass), i);
    batch->update();
    ASSERT_EQ(batch->getMeshBufferCount(), 1u);
    scene::IMeshBuffer* dest = batch->getMeshBuffer(0);
    // Three strips of 100 vertices and 300 indices make 300 vertices and 900 indices in the single
    // destination.
    EXPECT_EQ(dest->getVertexCount(), 300u);
    EXPECT_EQ(dest->getIndexCount(), 900u);
    const auto& refs = batch->getBufferReferences();
    for (u32 i = 0; i < 3; ++i)
    {
        // Each source's place in the destination: vertices at 0, 100 and 200, indices at 0, 300
        // and 600.
        EXPECT_EQ(refs[i].VertexStart, 100 * i);
        EXPECT_EQ(refs[i].IndexStart, 300 * i);
    }
    // Position 300 holds the second strip's first index, raised by its VertexStart of 100, so its
    // leading indices are expected to read 100 and 101.
    EXPECT_EQ(dest->getIndices()[300], 100);
    EXPECT_EQ(dest->getIndices()[301], 101);
    EXPECT_EQ(dest->getMaterial().getTexture(0), grass);
}

TEST_F(BatchingMeshTest, DifferentTexturesMakeSeparateDestinations)
{
    // Grass, rock, grass: the two grass strips share destination 0 with 200 vertices, and rock
    // gets destination 1.
    add(100, 300, grass);
    add(100, 300, rock);
    add(100, 300, grass);
    batch->update();
    ASSERT_EQ(batch->getMeshBufferCount(), 2u);
    EXPECT_EQ(batch->getMeshBuffer(0)->getVertexCount(), 200u);
    EXPECT_EQ(batch->getMeshBuffer(1)->getMaterial().getTexture(0), rock);
    // An index past the last destination, or a material no destination has, yields nullptr.
    EXPECT_EQ(batch->getMeshBuffer(2), nullptr);
    EXPECT_EQ(batch->getMeshBuffer(video::SMaterial()), nullptr);
}

TEST_F(BatchingMeshTest, FullDestinationOpensAnotherAndSmallBuffersStillFillTheFirst)
{
    // Two 40000-vertex strips cannot share a destination, so the second opens destination 1. The
    // later 100-vertex strip still fits beside the first and goes to destination 0, which gives
    // 40100 and 40000.
    add(40000, 300, grass);
    add(40000, 300, grass);
    add(100, 300, grass);
    batch->update();
    ASSERT_EQ(batch->getMeshBufferCount(), 2u);
    EXPECT_EQ(batch->getMeshBuffer(0)->getVertexCount(), 40100u);
    EXPECT_EQ(batch->getMeshBuffer(1)->getVertexCount(), 40000u);
    EXPECT_EQ(batch->getBufferReferences()[2].Dest, 0);
}

TEST_F(BatchingMeshTest, RefusesWhatCannotBeBatched)
{
    EngineRef<scene::IMesh> cube = adoptRef(smgr->getGeometryCreator()->createCubeMesh());
    scene::SMesh mesh;
    mesh.addMeshBuffer(cube->getMeshBuffer(0));
    EngineRef<scene::SMeshBuffer> huge = fixtures::makeStrip(70000, 3, nullptr);
    mesh.addMeshBuffer(huge.get());
    mesh.addMeshBuffer(cube->getMeshBuffer(0));

    // One entry per buffer in the mesh. The oversized strip gets -1 and takes no slot, so the
    // repeated cube buffer gets slot 1.
    const core::array<s32> slots = batch->addMeshMatrix(&mesh, core::matrix4());
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], -1) << "a buffer larger than a destination can hold";
    EXPECT_EQ(slots[2], 1);
    // Null input is refused: -1 for a buffer and an empty array for a mesh.
    EXPECT_EQ(batch->addMeshBuffer(nullptr, core::matrix4()), -1);
    EXPECT_EQ(batch->addMeshMatrix(nullptr, core::matrix4()).size(), 0u);
    EXPECT_EQ(batch->getSourceBufferCount(), 1u) << "the same buffer added twice is held once";

    // After finalize the sources are released, further adds return -1, and update() leaves the
    // destination as it was.
    batch->finalize();
    EXPECT_EQ(batch->getSourceBufferCount(), 0u);
    const u32 vertices = batch->getMeshBuffer(0)->getVertexCount();
    EXPECT_EQ(batch->addMeshBuffer(cube->getMeshBuffer(0), core::matrix4()), -1);
    batch->update();
    EXPECT_EQ(batch->getMeshBuffer(0)->getVertexCount(), vertices);
}

// Scale first, then the engine's rotation, then the move; normals turn without moving.
TEST_F(BatchingMeshTest, PlacementScalesThenRotatesThenMoves)
{
    // Vertex 0 starts at (1,0,0). Scaled by 2 it becomes (2,0,0), turned 90 degrees about Y by the
    // engine's rotation it becomes (0,0,-2), and moved by 10 in X it ends at (10,0,-2).
    EngineRef<scene::SMeshBuffer> point = fixtures::makeBuffer({{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    point->Vertices[0].Normal = core::vector3df(1, 0, 0);
    scene::SMesh mesh;
    mesh.addMeshBuffer(point.get());
    batch->addMesh(&mesh, core::vector3df(10, 0, 0), core::vector3df(0, 90, 0), core::vector3df(2, 1, 1));
    batch->finalize();

    core::matrix4 rotation;
    rotation.setRotationDegrees(core::vector3df(0, 90, 0));
    core::vector3df expected(2, 0, 0);
    rotation.rotateVect(expected);
    expected += core::vector3df(10, 0, 0);
    const core::vector3df placed = batch->getMeshBuffer(0)->getPosition(0);
    EXPECT_TRUE(placed.equals(expected)) << placed.X << " " << placed.Y << " " << placed.Z;
    EXPECT_TRUE(placed.equals(core::vector3df(10, 0, -2)));
    // The normal is scaled and turned but not renormalised, so it ends as (0,0,-2) with length 2.
    EXPECT_TRUE(batch->getMeshBuffer(0)->getNormal(0).equals(core::vector3df(0, 0, -2)));
    EXPECT_TRUE(batch->getBoundingBox().isPointInside(placed));
}

TEST_F(BatchingMeshTest, EmptyMeshHasNoBuffersAndTheZeroBox)
{
    scene::SMesh empty;
    batch->addMeshMatrix(&empty, core::matrix4());
    batch->update();
    EXPECT_EQ(batch->getMeshBufferCount(), 0u);
    // With no buffers, the bounding box is expected to be the degenerate box at the origin.
    EXPECT_EQ(batch->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST_F(BatchingMeshTest, UpdateRebuildsOnlyDestinationsThatGrew)
{
    add(10, 30, grass);
    add(10, 30, rock);
    batch->update();
    // Remembers the rock destination's vertex change counter, so any rewrite of that destination
    // would show.
    const u32 rockChanges = batch->getMeshBuffer(1)->getChangedID_Vertex();
    add(10, 30, grass);
    // Adding a source marks the batch as needing an update until update() runs.
    EXPECT_TRUE(batch->needsUpdate());
    batch->update();
    EXPECT_FALSE(batch->needsUpdate());
    EXPECT_EQ(batch->getMeshBuffer(0)->getVertexCount(), 20u);
    // Only the grass destination grew. Rock's counter is unchanged, so rock was not rewritten.
    EXPECT_EQ(batch->getMeshBuffer(1)->getChangedID_Vertex(), rockChanges);
}

TEST_F(BatchingMeshTest, MeshWideSettingsReachEveryDestination)
{
    add(10, 30, grass);
    add(10, 30, rock);
    batch->update();
    // Set after update(), so the settings must reach destinations that already exist.
    batch->setMaterialFlag(video::EMF_LIGHTING, false);
    batch->setHardwareMappingHint(scene::EHM_STATIC);
    for (u32 i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(batch->getMeshBuffer(i)->getMaterial().Lighting);
        EXPECT_EQ(batch->getMeshBuffer(i)->getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
    }
}
