// The animated node keeps the engine's animation, joints and materials valid at every
// distance: distant tanks still aim, shoot from their joints and keep their camouflage.
#include "MeshFixtures.h"

#include "scene/AnimatedLODSceneNode.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

using namespace irr;

namespace
{

class AnimatedLODSceneNodeTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
        model = skinnedModel("media/models/turret.b3d");
        node = adoptRef(new scene::AnimatedLODSceneNode(model, smgr->getRootSceneNode(), nullptr, 0.5f,
                                                        core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                                        core::vector3df(1, 1, 1), distances()));
    }

    void TearDown() override
    {
        node.reset(); // the creator's reference
        NullDeviceFixture::TearDown();
    }

    static core::array<f32> distances()
    {
        core::array<f32> result;
        for (f32 d : {40.f, 80.f, 120.f, 160.f, 200.f})
            result.push_back(d);
        return result;
    }

    // A skinned grid with a root joint "Skeleton" that rises over ten frames and a child
    // joint "barrel_exit" 3 units ahead of it, converted to tangents as the tank builder
    // does, and put into the mesh cache under `path`.
    scene::ISkinnedMesh* skinnedModel(const io::path& path)
    {
        EngineRef<scene::ISkinnedMesh> mesh = adoptRef(smgr->createSkinnedMesh());
        scene::SSkinMeshBuffer* buffer = mesh->addMeshBuffer();
        EngineRef<scene::SMeshBuffer> grid = fixtures::makeGrid(8, 11, 0.4f, 0);
        for (u32 v = 0; v < grid->getVertexCount(); ++v)
            buffer->Vertices_Standard.push_back(grid->Vertices[v]);
        for (u32 i = 0; i < grid->getIndexCount(); ++i)
            buffer->Indices.push_back(grid->Indices[i]);
        buffer->recalculateBoundingBox();

        scene::ISkinnedMesh::SJoint* root = mesh->addJoint();
        root->Name = "Skeleton";
        scene::ISkinnedMesh::SPositionKey* start = mesh->addPositionKey(root);
        start->frame = 0;
        start->position = core::vector3df(0, 0, 0);
        scene::ISkinnedMesh::SPositionKey* end = mesh->addPositionKey(root);
        end->frame = 10;
        end->position = core::vector3df(0, 5, 0);
        scene::ISkinnedMesh::SJoint* exit = mesh->addJoint(root);
        exit->Name = "barrel_exit";
        exit->LocalMatrix.setTranslation(core::vector3df(0, 0, 3));
        mesh->finalize();
        mesh->convertMeshToTangents();
        smgr->getMeshCache()->addMesh(path, mesh.get());
        return mesh.get(); // the cache holds it
    }

    void placeCameraAt(f32 distance)
    {
        camera->setPosition(core::vector3df(distance, 0, 0));
        camera->updateAbsolutePosition();
    }

    scene::ICameraSceneNode* camera = nullptr;
    scene::ISkinnedMesh* model = nullptr;
    EngineRef<scene::AnimatedLODSceneNode> node;
};

} // namespace

TEST_F(AnimatedLODSceneNodeTest, BuildsTangentLevelsFromTheModelAndCachesThem)
{
    EXPECT_EQ(node->getMesh(), model);
    EXPECT_EQ(node->getType(), scene::ESNT_ANIMATED_LOD);
    for (u32 k = 1; k <= 4; ++k)
    {
        scene::IMesh* level = node->getLODMesh(k);
        ASSERT_NE(level, model);
        EXPECT_EQ(level->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
        EXPECT_TRUE(smgr->getMeshCache()->isMeshLoaded(node->getLevelMeshName(k)));
    }
    EngineRef<scene::AnimatedLODSceneNode> second = adoptRef(
        new scene::AnimatedLODSceneNode(model, smgr->getRootSceneNode(), nullptr, 0.5f, core::vector3df(0, 0, 0),
                                        core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), distances()));
    EXPECT_EQ(second->getLODMesh(3), node->getLODMesh(3));
    second->remove();
}

// The part's children hang on the node itself, its joints come from the animator, and
// neither removeAll() nor the level in use takes them away.
TEST_F(AnimatedLODSceneNodeTest, JointsStayValidAtEveryDistanceAndFollowTheNode)
{
    EXPECT_EQ(node->getJointCount(), 2u);
    node->removeAll();
    placeCameraAt(500);
    node->setPosition(core::vector3df(100, 0, 0));
    node->updateAbsolutePosition();
    smgr->drawAll();
    EXPECT_EQ(node->getCurrentLevel(), 4u);
    scene::IBoneSceneNode* exit = node->getJointNode("barrel_exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(node->getJointNode(1u), exit);
    EXPECT_EQ(node->getJointNode("no_such_joint"), nullptr);
    exit->updateAbsolutePosition();
    EXPECT_NEAR(exit->getAbsolutePosition().X, 100.0f, 1e-3f);
    EXPECT_NEAR(exit->getAbsolutePosition().Z, 3.0f, 1e-3f);
    EXPECT_TRUE(node->getChildren().empty()) << "the animator is not one of the node's children";
}

TEST_F(AnimatedLODSceneNodeTest, DistantNodeDrawsTheReducedLevelAndKeepsAnimating)
{
    node->setAnimationSpeed(10.0f);
    node->setLoopMode(false);
    placeCameraAt(500);
    device->getTimer()->setTime(1000);
    smgr->drawAll();
    EXPECT_EQ(node->getPassCount(), 1u) << "the node drew the reduced level itself";
    const f32 firstFrame = node->getFrameNr();
    device->getTimer()->setTime(1500);
    smgr->drawAll();
    EXPECT_GT(node->getFrameNr(), firstFrame);
    scene::IBoneSceneNode* skeleton = node->getJointNode("Skeleton");
    device->getTimer()->setTime(2500);
    smgr->drawAll();
    EXPECT_GT(skeleton->getPosition().Y, 4.0f) << "the joints follow the animation far away too";

    placeCameraAt(10);
    smgr->drawAll();
    EXPECT_EQ(node->getCurrentLevel(), 0u);
    EXPECT_EQ(node->getPassCount(), 0u) << "near, the animator draws the model itself";
}

TEST_F(AnimatedLODSceneNodeTest, MaterialsAreSharedByEveryLevelAndOutOfRangeWritesStayPrivate)
{
    ASSERT_EQ(node->getMaterialCount(), 1u);
    video::ITexture* camouflage = driver->addTexture(core::dimension2du(4, 4), "camouflage");
    node->getMaterial(0).setTexture(0, camouflage);
    node->getMaterial(0).MaterialType = video::EMT_NORMAL_MAP_SOLID;
    placeCameraAt(500);
    smgr->drawAll();
    EXPECT_EQ(node->getMaterial(0).getTexture(0), camouflage);
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_NORMAL_MAP_SOLID);

    const video::SMaterial before = video::IdentityMaterial;
    node->getMaterial(3).Shininess = 50.0f;
    EXPECT_EQ(video::IdentityMaterial, before);
}

TEST_F(AnimatedLODSceneNodeTest, NoShadowWithoutAStencilBuffer)
{
    EXPECT_EQ(node->addShadowVolumeSceneNode(nullptr, -1, true, 1000.0f), nullptr);
}

// A weapon's sound or flash hangs on a joint and may hold it past the tank: once the tank's
// node is gone, the joint leads nowhere (no parent left to read), instead of to freed memory.
TEST_F(AnimatedLODSceneNodeTest, RemovedNodeLeavesNoDanglingJointParent)
{
    EngineRef<scene::IBoneSceneNode> exit = shareRef(node->getJointNode("barrel_exit"));
    ASSERT_TRUE(exit);
    ASSERT_NE(exit->getParent(), nullptr);
    node->remove();
    node.reset(); // the last reference: the node and its animated part are deleted
    EXPECT_EQ(exit->getParent(), nullptr);
    exit->updateAbsolutePosition();
    EXPECT_EQ(exit->getAbsolutePosition(), exit->getPosition()) << "placed by nothing but itself";
    node = adoptRef(new scene::AnimatedLODSceneNode(model, nullptr, smgr, 0.5f, core::vector3df(0, 0, 0),
                                                    core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), distances()));
}
