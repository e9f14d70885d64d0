/*
 * Tests the LOD scene node: building reduced meshes for levels 1 to 4 from a grid model, caching
 * them in the scene manager's mesh cache under names made from the model path, level and distance,
 * and reusing those cached levels for later nodes. Further tests cover choosing a level from the
 * camera distance, materials past the model's count, logging, and a null mesh. The fixture builds
 * grid models with fixtures::makeGrid, which are held either by the mesh cache or by `keep`, and
 * it moves one camera along X to drive level selection.
 */
#include "MeshFixtures.h"

#include "scene/AnimatedLODSceneNode.h"
#include "scene/LODSceneNode.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

using namespace irr;

namespace
{

// The node constructor takes a core::array, so brace lists are copied into one here.
core::array<f32> distanceList(std::initializer_list<f32> values)
{
    core::array<f32> result;
    for (f32 value : values)
        result.push_back(value);
    return result;
}

// Five distances give levels 0 to 4, and level k is named after distances[k] (level 1 after 80,
// level 4 after 200).
core::array<f32> catalogueDistances()
{
    return distanceList({40, 80, 120, 160, 200});
}

// Counts index triples over all buffers, so it assumes triangle lists.
u32 triangleCount(scene::IMesh* mesh)
{
    u32 count = 0;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        count += mesh->getMeshBuffer(i)->getIndexCount() / 3;
    return count;
}

class LODSceneNodeTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // The camera's starting point does not matter, because placeCameraAt moves it before any
        // level is read.
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
    }

    // A static model of `n` x `n` vertices, in the mesh cache under `path` unless empty.
    scene::IAnimatedMesh* staticModel(const io::path& path, int n, unsigned seed)
    {
        EngineRef<scene::SMesh> mesh = adoptRef(new scene::SMesh());
        mesh->addMeshBuffer(fixtures::makeGrid(n, seed, 0.5f, 0).get());
        mesh->recalculateBoundingBox();
        EngineRef<scene::IAnimatedMesh> animated =
            adoptRef(smgr->getMeshManipulator()->createAnimatedMesh(mesh.get()));
        // An empty path leaves the mesh out of the cache, so `keep` holds a reference that keeps
        // the returned raw pointer alive after `animated` is destroyed.
        if (!path.empty())
            smgr->getMeshCache()->addMesh(path, animated.get()); // held there, as after ISceneManager::getMesh
        else
            keep.push_back(animated);
        return animated.get();
    }

    void TearDown() override
    {
        // Releases the kept meshes before the device fixture tears down.
        keep.clear();
        NullDeviceFixture::TearDown();
    }

    scene::LODSceneNode* makeStaticNode(scene::IMesh* mesh, const core::array<f32>& distances)
    {
        // With the 0.5 passed here, the tests expect level k to aim at total - total * 0.5 / 4 * k
        // triangles.
        return keptByParent(new scene::LODSceneNode(mesh, smgr->getRootSceneNode(), nullptr, 0.5f,
                                                    core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                                    core::vector3df(1, 1, 1), distances));
    }

    void placeCameraAt(f32 distance)
    {
        camera->setPosition(core::vector3df(distance, 0, 0));
        // Updates the absolute position at once, so getCurrentLevel sees the move without drawing
        // a frame.
        camera->updateAbsolutePosition();
    }

    scene::ICameraSceneNode* camera = nullptr;
    std::vector<EngineRef<scene::IAnimatedMesh>> keep;
};

} // namespace

TEST_F(LODSceneNodeTest, TypeIdsAreTheFourLetterIds)
{
    // Pins the numeric values, which must agree with the four-letter ids that NodeTypeIds builds
    // with MAKE_IRR_ID.
    EXPECT_EQ(static_cast<u32>(scene::ESNT_LOD), 1935961964u);
    EXPECT_EQ(static_cast<u32>(scene::ESNT_ANIMATED_LOD), 1685023841u);
}

// Levels 1..4 keep 7/8, 6/8, 5/8 and 4/8 of the triangles (a collapse may take one more)
// and go into the cache under the model's path.
TEST_F(LODSceneNodeTest, ReducedLevelsAreBuiltOnceAndCachedUnderTheModelsName)
{
    scene::IAnimatedMesh* model = staticModel("media/models/kit.b3d", 9, 1);
    const u32 total = triangleCount(model);
    const u32 cachedBefore = smgr->getMeshCache()->getMeshCount();
    scene::LODSceneNode* node = makeStaticNode(model, catalogueDistances());

    // One new cache entry per reduced level; level 0 is the model itself.
    EXPECT_EQ(smgr->getMeshCache()->getMeshCount(), cachedBefore + 4);
    EXPECT_EQ(node->getLevelMeshName(1), io::path("media/models/kit.b3d_LOD=1_Distance=80"));
    EXPECT_EQ(node->getLevelMeshName(4), io::path("media/models/kit.b3d_LOD=4_Distance=200"));
    EXPECT_EQ(node->getLODMesh(0), model);
    for (u32 k = 1; k <= 4; ++k)
    {
        // For example, if total were 128, level 2 aims at 128 - 128 * 0.5 / 4 * 2 = 96, and any
        // count of 95 or 96 passes.
        const u32 target = static_cast<u32>(total - total * 0.5f / 4 * k);
        const u32 reached = triangleCount(node->getLODMesh(k));
        EXPECT_LE(reached, target) << "level " << k;
        EXPECT_GE(reached + 1, target) << "level " << k;
        EXPECT_EQ(smgr->getMeshCache()->getMeshByName(node->getLevelMeshName(k)), node->getLODMesh(k));
    }
    // An index past the last level gives the last level.
    EXPECT_EQ(node->getLODMesh(9), node->getLODMesh(4));

    scene::LODSceneNode* second = makeStaticNode(model, catalogueDistances());
    // The second node finds every level in the cache under the same names.
    EXPECT_EQ(smgr->getMeshCache()->getMeshCount(), cachedBefore + 4) << "the second node simplifies nothing";
    for (u32 k = 1; k <= 4; ++k)
        EXPECT_EQ(second->getLODMesh(k), node->getLODMesh(k));
}

TEST_F(LODSceneNodeTest, PartlyCachedModelKeepsItsOwnMeshForMissingLevels)
{
    scene::IAnimatedMesh* model = staticModel("media/models/partial.b3d", 6, 2);
    // Caches a mesh under exactly the name level 2 would get, before any node exists.
    scene::IAnimatedMesh* level2 = staticModel("media/models/partial.b3d_LOD=2_Distance=120", 4, 3);
    const u32 cachedBefore = smgr->getMeshCache()->getMeshCount();
    scene::LODSceneNode* node = makeStaticNode(model, catalogueDistances());
    EXPECT_EQ(node->getLODMesh(2), level2);
    EXPECT_EQ(node->getLODMesh(1), model);
    EXPECT_EQ(node->getLODMesh(4), model);
    // The unchanged count shows that the missing levels fall back to the model rather than being
    // built.
    EXPECT_EQ(smgr->getMeshCache()->getMeshCount(), cachedBefore);
}

TEST_F(LODSceneNodeTest, ModelsOutsideTheCacheNeverShareReducedLevels)
{
    // Empty paths give no cache names, so each node must simplify its own model.
    scene::IAnimatedMesh* first = staticModel("", 6, 4);
    scene::IAnimatedMesh* second = staticModel("", 8, 5);
    const u32 cachedBefore = smgr->getMeshCache()->getMeshCount();
    scene::LODSceneNode* a = makeStaticNode(first, catalogueDistances());
    scene::LODSceneNode* b = makeStaticNode(second, catalogueDistances());
    EXPECT_EQ(smgr->getMeshCache()->getMeshCount(), cachedBefore);
    EXPECT_NE(a->getLODMesh(1), b->getLODMesh(1));
    EXPECT_LT(triangleCount(a->getLODMesh(4)), triangleCount(first));
    EXPECT_LT(triangleCount(b->getLODMesh(4)), triangleCount(second));
    EXPECT_GT(triangleCount(b->getLODMesh(4)), triangleCount(a->getLODMesh(4)));
}

TEST_F(LODSceneNodeTest, LevelFollowsTheCameraDistance)
{
    scene::LODSceneNode* node = makeStaticNode(staticModel("media/models/d.b3d", 5, 6), catalogueDistances());
    node->updateAbsolutePosition();
    const struct
    {
        f32 distance;
        // The level is the number of distances strictly below the camera distance, capped at 4;
        // for example 150 passes 40, 80 and 120, giving level 3.
        u32 level;
    } cases[] = {{0, 0}, {40, 0}, {40.01f, 1}, {80, 1}, {150, 3}, {200, 4}, {500, 4}};
    for (const auto& c : cases)
    {
        placeCameraAt(c.distance);
        EXPECT_EQ(node->getCurrentLevel(), c.level) << "at " << c.distance;
    }
    // With level of detail off, the node shows level 0 even though the camera is still at 500.
    node->getLevels().LevelOfDetailOn = false;
    EXPECT_EQ(node->getCurrentLevel(), 0u);

    // One distance gives no reduced levels, so every index returns the model.
    scene::LODSceneNode* single = makeStaticNode(staticModel("media/models/one.b3d", 4, 7), distanceList({40}));
    EXPECT_EQ(single->getCurrentLevel(), 0u);
    EXPECT_EQ(single->getLODMesh(3), single->getMesh());
}

TEST_F(LODSceneNodeTest, MaterialsBeyondTheModelAreNotTheSharedDefault)
{
    scene::LODSceneNode* node = makeStaticNode(staticModel("media/models/m.b3d", 4, 8), catalogueDistances());
    EXPECT_EQ(node->getMaterialCount(), 1u);
    const video::SMaterial before = video::IdentityMaterial;
    // Index 5 lies past the single material, and writing to it must not reach the shared
    // IdentityMaterial.
    node->getMaterial(5).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    node->getMaterial(5).Shininess = 99.0f;
    EXPECT_EQ(video::IdentityMaterial, before);
    // A later read of index 5 is still a default material, so such writes are not kept.
    EXPECT_EQ(node->getMaterial(5), video::SMaterial());
    EXPECT_TRUE(node->isReadOnlyMaterials());
    EXPECT_EQ(node->addShadowVolumeSceneNode(), nullptr);
}

TEST_F(LODSceneNodeTest, LevelBuildingLogsItsSteps)
{
    LogCapture log;
    makeStaticNode(staticModel("media/models/log.b3d", 4, 9), catalogueDistances());
    EXPECT_TRUE(log.contains("Contracting till Triangles: "));
    EXPECT_TRUE(log.contains("Added LOD mesh to cache: Path: media/models/log.b3d_LOD=4_Distance=200"));
}

TEST_F(LODSceneNodeTest, NullMeshLeavesAnEmptyNodeThatDrawsNothing)
{
    scene::LODSceneNode* node = makeStaticNode(nullptr, catalogueDistances());
    EXPECT_EQ(node->getMesh(), nullptr);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    // Rendering and drawing with no mesh must simply return.
    node->render();
    smgr->drawAll();
}
