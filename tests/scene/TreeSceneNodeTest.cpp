#include "TreeDesignFixtures.h"

#include "scene/CBillboardGroupSceneNode.h"
#include "scene/ShaderMaterials.h"
#include "scene/TreeSceneNode.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

using namespace irr;
using scene::TreeSceneNode;

namespace
{

class TreeSceneNodeTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        shaders = adoptRef(new ShaderMaterials(driver));
        camera = smgr->addCameraSceneNode();
        designs.push_back(generatorFromText(fileSystem, kGoldenDesign));
        designs.push_back(generatorFromText(fileSystem, trunkDesign(20.f)));
        designs.push_back(generatorFromText(fileSystem, trunkDesign(10.f)));
        designs.push_back(generatorFromText(fileSystem, "<tree />"));
    }
    void TearDown() override
    {
        for (u32 i = 0; i < designs.size(); ++i)
            designs[i]->drop();
        NullDeviceFixture::TearDown();
    }

    // A tree grown as the scene loader grows one: from its attributes.
    TreeSceneNode* grow(s32 design, s32 seed, const char* leafTexture = "")
    {
        auto* tree = new TreeSceneNode(smgr->getRootSceneNode(), smgr, designs, *shaders);
        tree->drop();
        // A scene file's block: the engine's node keys as a fresh node has them, then the tree's.
        io::IAttributes* attributes = fileSystem->createEmptyAttributes(driver);
        smgr->getRootSceneNode()->ISceneNode::serializeAttributes(attributes);
        attributes->addInt("TreeDesign", design);
        attributes->addInt("Seed", seed);
        attributes->addString("LeafTexture", leafTexture);
        tree->deserializeAttributes(attributes);
        attributes->drop();
        tree->updateAbsolutePosition();
        return tree;
    }

    scene::ICameraSceneNode* camera = nullptr;
    EngineRef<ShaderMaterials> shaders;
    core::array<scene::CTreeGenerator*> designs;
};

// The detailed tree is the generator's 8-sided tree with leaves at cut-off 0, the reduced
// one its 4-sided tree without leaves at cut-off 1; getMesh hands out the reduced tree.
TEST_F(TreeSceneNodeTest, GrowsDetailedAndReducedTreesFromItsAttributes)
{
    TreeSceneNode* tree = grow(0, 1234);
    scene::STreeMesh* detailed = designs[0]->generateTree(8, 1234, true, 0);
    scene::STreeMesh* reduced = designs[0]->generateTree(4, 1234, false, 1);
    ASSERT_NE(tree->getHighBuffer(), nullptr);
    EXPECT_EQ(tree->getHighBuffer()->getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(tree->getHighBuffer()->getIndexCount(), detailed->MeshBuffer->getIndexCount());
    EXPECT_EQ(tree->getLowBuffer()->getIndexCount(), reduced->MeshBuffer->getIndexCount());
    ASSERT_NE(tree->getMesh(), nullptr);
    EXPECT_EQ(tree->getMesh()->getMeshBuffer(0)->getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(tree->getMesh()->getMeshBuffer(0)->getVertexCount(), reduced->MeshBuffer->getVertexCount());
    ASSERT_NE(tree->getLeafNode(), nullptr);
    EXPECT_EQ(tree->getLeafNode()->getBillboards().size(), detailed->Leaves.size());
    EXPECT_FLOAT_EQ(tree->getRadius(), detailed->MeshBuffer->getBoundingBox().getExtent().getLength() * 0.5f);
    EXPECT_EQ(tree->getType(), scene::ESNT_TREE);
    detailed->drop();
    reduced->drop();
}

// Design numbers come from a map file: one beyond the five grows an empty tree.
TEST_F(TreeSceneNodeTest, UnknownDesignGrowsNothingWithOneLogLine)
{
    for (s32 design : {-1, 4, 1000})
    {
        LogCapture log;
        TreeSceneNode* tree = grow(design, 3);
        EXPECT_EQ(tree->getMesh(), nullptr) << design;
        EXPECT_EQ(tree->getLeafNode(), nullptr);
        EXPECT_EQ(tree->getBoundingBox(), core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
        EXPECT_EQ(tree->levelAt(1000.f), TreeSceneNode::EDrawnLevel::Detailed);
        tree->createImposters();
        EXPECT_TRUE(tree->getImposter().getTextures().empty());
        EXPECT_TRUE(log.contains("does not exist"));
    }
    // A design without branches (a file that could not be read) grows no wood either.
    TreeSceneNode* empty = grow(3, 3);
    EXPECT_EQ(empty->getMesh(), nullptr);
    empty->createImposters();
    EXPECT_TRUE(empty->getImposter().getTextures().empty());
}

TEST_F(TreeSceneNodeTest, BoxIsEmptyBeforeGrowthAndLeafTextureWrittenEmptyWithoutLeaves)
{
    auto* fresh = new TreeSceneNode(smgr->getRootSceneNode(), smgr, designs, *shaders);
    fresh->drop();
    EXPECT_EQ(fresh->getBoundingBox(), core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
    EXPECT_STREQ(fresh->getName(), "tree");
    TreeSceneNode* bare = grow(1, 5);
    io::IAttributes* out = fileSystem->createEmptyAttributes(driver);
    bare->serializeAttributes(out);
    EXPECT_EQ(out->getAttributeAsInt("TreeDesign"), 1);
    EXPECT_EQ(out->getAttributeAsInt("Seed"), 5);
    ASSERT_TRUE(out->existsAttribute("LeafTexture"));
    EXPECT_EQ(out->getAttributeAsString("LeafTexture"), "");
    out->drop();
}

// Without "light1" the leaves get the ambient level only; a "light1" that is no light
// is not read as one.
TEST_F(TreeSceneNodeTest, LeavesAreLitFromLightOneOnlyWhenItIsALight)
{
    scene::ISceneNode* impostor = smgr->addEmptySceneNode();
    impostor->setName("light1");
    TreeSceneNode* tree = grow(0, 1234);
    ASSERT_NE(tree->getLeafNode(), nullptr);
    const video::S3DVertex& first = tree->getLeafNode()->getMeshBuffer().Vertices[0];
    const video::SColor unlit = tree->getLeafNode()->getBillboards()[0].Color;
    EXPECT_EQ(first.Color.getRed(), u32(f32(unlit.getRed()) * 0.9f));

    impostor->remove();
    scene::ILightSceneNode* light = smgr->addLightSceneNode();
    light->setName("light1");
    light->getLightData().Direction = core::vector3df(0.f, -4.f, 0.f); // normalised where it is read
    TreeSceneNode* lit = grow(0, 1234);
    core::vector3df position = lit->getLeafNode()->getBillboards()[0].Position;
    const f32 k = core::clamp(0.9f + position.normalize().Y * 0.3f, 0.f, 1.f);
    EXPECT_EQ(lit->getLeafNode()->getMeshBuffer().Vertices[0].Color.getRed(), u32(f32(unlit.getRed()) * k));
    EXPECT_FLOAT_EQ(light->getLightData().Direction.Y, -1.f);
}

// Without pictures (the null driver cannot render into a texture) the detailed tree is
// drawn at every distance, and nothing else in the scene changes.
TEST_F(TreeSceneNodeTest, NullDriverMakesNoImpostersAndKeepsTheScene)
{
    TreeSceneNode* tree = grow(0, 1234);
    tree->NearDistance = 30.f;
    tree->FarDistance = 300.f;
    const u32 nodes = smgr->getRootSceneNode()->getChildren().size();
    tree->createImposters();
    EXPECT_TRUE(tree->getImposter().getTextures().empty());
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), nodes) << "no camera left behind";
    EXPECT_EQ(smgr->getActiveCamera(), camera);
    for (f32 distance : {10.f, 100.f, 320.f})
        EXPECT_EQ(tree->levelAt(distance), TreeSceneNode::EDrawnLevel::Detailed) << distance;
    EXPECT_EQ(tree->getMaterial(0).MaterialType, video::EMT_NORMAL_MAP_SOLID);
}

// The quad stands on the tree's origin, sunk by a seventh and a half of the height for
// trees over 15 units.
TEST_F(TreeSceneNodeTest, ImposterBaseSinksTallTrees)
{
    const struct
    {
        s32 design;
        f32 height;
        f32 base;
    } cases[] = {{1, 20.f, -20.f / 7.5f}, {2, 10.f, 0.f}};
    camera->setPosition(core::vector3df(0.f, 5.f, -200.f));
    camera->updateAbsolutePosition();
    for (const auto& c : cases)
    {
        TreeSceneNode* tree = grow(c.design, 0);
        ASSERT_FLOAT_EQ(tree->getBoundingBox().getExtent().Y, c.height);
        tree->updateImposter();
        EXPECT_NEAR(tree->getImposter().getBuffer().Vertices[0].Pos.Y, c.base, 1e-4f) << "height " << c.height;
        EXPECT_NEAR(tree->getImposter().getBuffer().Vertices[1].Pos.Y, c.base + c.height * 1.5f, 1e-3f);
    }
}

} // namespace
