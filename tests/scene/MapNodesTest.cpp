// The water, the cloud dome, the decal placeholder and the factory that makes them.
#include "scene/AnimatedLODSceneNode.h"
#include "scene/BulletSpraySceneNode.h"
#include "scene/CCloudSceneNode.h"
#include "scene/CLensFlareSceneNode.h"
#include "scene/CustomSceneNodeFactory.h"
#include "scene/EmptyDecalSceneNode.h"
#include "scene/LODSceneNode.h"
#include "scene/RealisticWaterSceneNode.h"
#include "scene/SoundSceneNode.h"
#include "scene/TreeSceneNode.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace irr;

namespace
{

class MapNodesTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // The factory constructor needs shader materials made on the same driver.
        shaders = adoptRef(new ShaderMaterials(driver));
    }
    // Each call makes a new attribute block, which the caller must drop; deserialize drops the one
    // it is given.
    io::IAttributes* attributes() const { return fileSystem->createEmptyAttributes(driver); }

    EngineRef<ShaderMaterials> shaders; // the device's, as its owner holds it
};

// Reads a node's attributes from a block that holds the engine's node keys of a fresh node
// and only the given keys of the node's own.
template <class Fill>
void deserialize(scene::ISceneNode* node, io::IAttributes* in, Fill fill)
{
    node->getSceneManager()->getRootSceneNode()->ISceneNode::serializeAttributes(in);
    // Overwrites the root's name with the node's own, so deserializing keeps the node's name.
    in->setAttribute("Name", node->getName());
    fill(*in);
    node->deserializeAttributes(in);
    in->drop();
}

TEST_F(MapNodesTest, WaterTakesItsSizeFromTheScaleAndDrawsThroughItsSurface)
{
    // The root holds the node after the drop, so the raw pointer stays usable.
    auto* water = new scene::RealisticWaterSceneNode(smgr->getRootSceneNode(), smgr, nullptr, nullptr);
    water->drop();
    deserialize(water, attributes(),
                [](io::IAttributes& in) { in.setAttribute("Scale", core::vector3df(200.f, 1.f, 300.f)); });
    // The node folds the X and Z of the scale into its size and keeps a unit scale, as the next
    // check shows.
    EXPECT_EQ(water->getSize(), core::dimension2df(200.f, 300.f));
    EXPECT_EQ(water->getScale(), core::vector3df(1.f, 1.f, 1.f));
    const core::aabbox3df box = water->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getExtent().X, 200.f);
    EXPECT_FLOAT_EQ(box.getExtent().Z, 300.f);
    ASSERT_NE(water->getWaterSurface(), nullptr);
    EXPECT_STREQ(water->getWaterSurface()->getName(), "realistic_water");
    EXPECT_EQ(water->getMesh()->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
    const video::SColor colour =
        static_cast<video::S3DVertexTangents*>(water->getMesh()->getMeshBuffer(0)->getVertices())[0].Color;
    EXPECT_EQ(colour, video::SColor(227, 8, 23, 11));
    const video::SMaterial& material = water->getWaterSurface()->getMaterial(0);
    EXPECT_EQ(material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
    EXPECT_FALSE(material.BackfaceCulling);
    EXPECT_TRUE(material.Lighting);
    // Entries 0 and 5 of the texture matrix are its U and V scale.
    EXPECT_FLOAT_EQ(material.getTextureMatrix(0)[0], 3.f);
    EXPECT_FLOAT_EQ(material.getTextureMatrix(0)[5], 3.f);
    EXPECT_EQ(water->getWindDirection(), core::vector2df(0.3f, 0.5f)) << "the fixed wind, not normalised";

    // A second water elsewhere has its own size, not the first one's cached plane.
    auto* pond = new scene::RealisticWaterSceneNode(smgr->getRootSceneNode(), smgr, nullptr, nullptr);
    pond->drop();
    deserialize(pond, attributes(),
                [](io::IAttributes& in) { in.setAttribute("Scale", core::vector3df(20.f, 1.f, 10.f)); });
    // The pond is 20 wide, not 200, so it does not reuse the first water's plane.
    EXPECT_FLOAT_EQ(pond->getBoundingBox().getExtent().X, 20.f);
}

TEST_F(MapNodesTest, WaterWindDirectionIsNormalisedUnlessZero)
{
    // A stack node with no parent, which is never dropped.
    scene::RealisticWaterSceneNode water(nullptr, smgr, nullptr, nullptr);
    // (3, 4) has length 5, so it normalises to (0.6, 0.8).
    water.setWindDirection(3.f, 4.f);
    EXPECT_EQ(water.getWindDirection(), core::vector2df(0.6f, 0.8f));
    // (0, 0) has no length to divide by and is kept as it is.
    water.setWindDirection(0.f, 0.f);
    EXPECT_EQ(water.getWindDirection(), core::vector2df(0.f, 0.f));
}

// 60 frames of 16 ms and 10 frames of 96 ms end at the same drift.
TEST_F(MapNodesTest, WaterDriftDependsOnTimeNotOnFrames)
{
    auto drift = [this](u32 frames, u32 step) {
        // Each run makes a fresh water, so both start with zero drift.
        auto* water = new scene::RealisticWaterSceneNode(smgr->getRootSceneNode(), smgr, nullptr, nullptr);
        water->drop();
        deserialize(water, attributes(),
                    [](io::IAttributes& in) { in.setAttribute("Scale", core::vector3df(50.f, 1.f, 50.f)); });
        const u32 start = 5000;
        // frames + 1 calls, the first at `start`; both runs then span 60 * 16 = 10 * 96 = 960 ms.
        for (u32 frame = 0; frame <= frames; ++frame)
            water->OnAnimate(start + frame * step);
        const core::matrix4& texture = water->getWaterSurface()->getMaterial(0).getTextureMatrix(0);
        // Entries 8 and 9 of the texture matrix hold its translation, which must equal the drift.
        EXPECT_FLOAT_EQ(texture[8], water->getDrift().X);
        EXPECT_FLOAT_EQ(texture[9], water->getDrift().Y);
        return water->getDrift();
    };
    const core::vector2df fast = drift(60, 16);
    const core::vector2df slow = drift(10, 96);
    EXPECT_GT(fast.getLength(), 0.f);
    // Exact equality is required: the drift must depend only on elapsed time, not on how it was
    // split into frames.
    EXPECT_EQ(fast, slow);
    // Along the wind.
    EXPECT_NEAR(fast.Y / fast.X, 0.5f / 0.3f, 1e-4f);
}

TEST_F(MapNodesTest, DefaultCloudDome)
{
    auto* cloud = new scene::CCloudSceneNode(smgr->getRootSceneNode(), smgr);
    cloud->drop();
    const video::S3DVertex* inner = cloud->getInnerVertices();
    const video::S3DVertex* outer = cloud->getOuterVertices();
    EXPECT_EQ(inner[0].Pos, core::vector3df(0.f, 0.5f, 0.f));
    // The 16 ring vertices lie 360 / 16 = 22.5 degrees apart, and the first one sits at 22.5
    // degrees.
    const f32 first = 22.5f * core::DEGTORAD;
    EXPECT_NEAR(inner[1].Pos.X, 1.5f * std::cos(first), 1e-5f);
    EXPECT_NEAR(inner[1].Pos.Z, 1.5f * std::sin(first), 1e-5f);
    for (u32 k = 1; k <= 16; ++k)
    {
        EXPECT_NEAR(core::vector2df(inner[k].Pos.X, inner[k].Pos.Z).getLength(), 1.5f, 1e-5f);
        EXPECT_FLOAT_EQ(inner[k].Pos.Y, 0.1f);
        // The outer array's first 16 vertices repeat the inner ring; indices 16 to 31 form a wider
        // ring of radius 2 at height 0.
        EXPECT_EQ(outer[k - 1].Pos, inner[k].Pos);
        EXPECT_NEAR(core::vector2df(outer[15 + k].Pos.X, outer[15 + k].Pos.Z).getLength(), 2.f, 1e-5f);
        EXPECT_FLOAT_EQ(outer[15 + k].Pos.Y, 0.f);
    }
    EXPECT_EQ(inner[0].Color, video::SColor(220, 220, 220, 220));
    // The outermost ring is fully transparent.
    EXPECT_EQ(outer[16].Color.getAlpha(), 0u);
    const f32 param = cloud->getMaterial(0).MaterialTypeParam;
    u32 bits = 0;
    // Reads the float's bits, because the parameter carries packed bits rather than a number.
    std::memcpy(&bits, &param, sizeof bits);
    EXPECT_EQ(bits, 0x3167u) << "the packed blend function, not the number 12647";
    EXPECT_NE(cloud->getMaterial(0).ZBuffer, video::ECFN_NEVER) << "a dome made in code draws";
    EXPECT_EQ(cloud->getAutomaticCulling(), scene::EAC_OFF);
}

TEST_F(MapNodesTest, CloudDriftsByTranslationPerSecond)
{
    auto* cloud = new scene::CCloudSceneNode(smgr->getRootSceneNode(), smgr);
    cloud->drop();
    cloud->setTranslation(core::vector2df(0.01f, 0.f));
    // 1000 ms at 0.01 per second gives 0.01; at 2000 ms it has doubled.
    cloud->OnAnimate(1000); // measured from 0
    EXPECT_NEAR(cloud->getCurrentTranslation().X, 0.01f, 1e-7f);
    cloud->OnAnimate(2000);
    EXPECT_NEAR(cloud->getCurrentTranslation().X, 0.02f, 1e-7f);
    // The material's texture translation tracks the current translation.
    EXPECT_NEAR(cloud->getMaterial(0).getTextureMatrix(0)[8], 0.02f, 1e-7f);
}

// Every key a scene lacks reads 0, colours included; the geometry follows.
TEST_F(MapNodesTest, CloudAttributesReadZeroWhenAbsentAndCloneCopiesTheDome)
{
    auto* cloud = new scene::CCloudSceneNode(smgr->getRootSceneNode(), smgr);
    cloud->drop();
    deserialize(cloud, attributes(), [](io::IAttributes& in) {
        in.addFloat("OuterRadius", 3.f);
        in.addFloat("CenterHeight", 0.7f);
        in.addColor("InnerColor", video::SColor(100, 1, 2, 3));
        in.addFloat("TextureScale", 2.f);
        in.addFloat("TranslationX", 0.5f);
    });
    // InnerRadius is absent from the block, so it reads 0 and the inner ring collapses onto the
    // centre.
    EXPECT_FLOAT_EQ(cloud->getInnerRadius(), 0.f);
    for (u32 k = 1; k <= 16; ++k)
        EXPECT_NEAR(cloud->getInnerVertices()[k].Pos.X, 0.f, 1e-6f) << "inner ring at the centre";
    // CenterColor is absent too, so it becomes the all-zero colour rather than the default.
    EXPECT_EQ(cloud->getCenterColor(), video::SColor(0));
    EXPECT_FLOAT_EQ(cloud->getMaterial(0).getTextureMatrix(0)[0], 2.f);

    // The clone must carry the deserialized values and rebuild the same outer geometry, checked
    // over all 32 vertices.
    auto* copy = static_cast<scene::CCloudSceneNode*>(cloud->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), cloud->getParent());
    EXPECT_FLOAT_EQ(copy->getOuterRadius(), 3.f);
    EXPECT_FLOAT_EQ(copy->getCenterHeight(), 0.7f);
    EXPECT_EQ(copy->getInnerColor(), video::SColor(100, 1, 2, 3));
    EXPECT_FLOAT_EQ(copy->getTextureScale(), 2.f);
    EXPECT_EQ(copy->getTranslation(), core::vector2df(0.5f, 0.f));
    for (u32 k = 0; k < 32; ++k)
        EXPECT_EQ(copy->getOuterVertices()[k].Pos, cloud->getOuterVertices()[k].Pos);
}

TEST_F(MapNodesTest, DecalPlaceholderAttributesRoundTripAndAbsentKeysReadZero)
{
    auto* decal = new scene::EmptyDecalSceneNode(smgr->getRootSceneNode(), smgr);
    decal->drop();
    // The default normal points up, but a block without Normal resets it to zero.
    EXPECT_EQ(decal->Normal, core::vector3df(0.f, 1.f, 0.f));
    deserialize(decal, attributes(), [](io::IAttributes& in) { in.addFloat("Lifetime", 4.f); });
    EXPECT_EQ(decal->Normal, core::vector3df(0.f, 0.f, 0.f));
    EXPECT_EQ(decal->Dimension, core::vector3df(0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(decal->Lifetime, 4.f);
    EXPECT_FALSE(decal->UseTerrainOnly);
    decal->Dimension.set(2.f, 3.f, 4.f);
    decal->UseTerrainOnly = true;
    io::IAttributes* out = attributes();
    // Every key is written, including ones the test never set.
    decal->serializeAttributes(out);
    EXPECT_EQ(out->getAttributeAsVector3d("Dimension"), core::vector3df(2.f, 3.f, 4.f));
    EXPECT_TRUE(out->getAttributeAsBool("UseTerrainOnly"));
    for (const char* key : {"Normal", "TextureRotation", "Lifetime", "Distance"})
        EXPECT_TRUE(out->existsAttribute(key)) << key;
    out->drop();
    EXPECT_EQ(decal->getType(), scene::ESNT_EMPTY_DECAL);
}

class NodeFactoryTest : public MapNodesTest
{
protected:
    void SetUp() override
    {
        MapNodesTest::SetUp();
        // The fixture owns this reference and drops it in TearDown, before the base fixture tears
        // down.
        factory = new scene::CustomSceneNodeFactory(fileSystem, *shaders);
    }
    void TearDown() override
    {
        factory->drop();
        MapNodesTest::TearDown();
    }
    scene::CustomSceneNodeFactory* factory = nullptr;
};

TEST_F(NodeFactoryTest, NamesMatchWithCaseAndIndicesBeyondTheFourAreUnknown)
{
    scene::ISceneNode* parent = smgr->addEmptySceneNode();
    const struct
    {
        const char* name;
        scene::ESCENE_NODE_TYPE type; // ESNT_UNKNOWN: nothing is made
    } cases[] = {{"tree", scene::ESNT_TREE},    {"realistic_water", scene::ESNT_REALISTIC_WATER},
                 {"cloud", scene::ESNT_CLOUD},  {"decal", scene::ESNT_EMPTY_DECAL},
                 {"Tree", scene::ESNT_UNKNOWN}, {"CLOUD", scene::ESNT_UNKNOWN},
                 {"", scene::ESNT_UNKNOWN},     {nullptr, scene::ESNT_UNKNOWN}};
    for (const auto& c : cases)
    {
        // Matching is case-sensitive; empty and null names both give nullptr.
        scene::ISceneNode* node = factory->addSceneNode(c.name, parent);
        const char* shown = c.name ? c.name : "(null)";
        if (c.type == scene::ESNT_UNKNOWN)
            EXPECT_EQ(node, nullptr) << shown;
        else
            EXPECT_EQ(node ? node->getType() : scene::ESNT_UNKNOWN, c.type) << shown;
    }
    EXPECT_EQ(factory->getCreatableSceneNodeTypeCount(), 4u);
    EXPECT_EQ(factory->getCreateableSceneNodeType(3), scene::ESNT_EMPTY_DECAL);
    EXPECT_EQ(factory->getCreateableSceneNodeType(4), scene::ESNT_UNKNOWN);
    // The 1u and 4u literals pick the index overload; ESNT_CLOUD and ESNT_MESH pick the type
    // overload.
    EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(1u), "realistic_water");
    EXPECT_EQ(factory->getCreateableSceneNodeTypeName(4u), nullptr);
    EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(scene::ESNT_CLOUD), "cloud");
    EXPECT_EQ(factory->getCreateableSceneNodeTypeName(scene::ESNT_MESH), nullptr);
}

// Trees and water stand in world coordinates whatever parent the scene file gives them;
// clouds and decals keep theirs.
TEST_F(NodeFactoryTest, TreesAndWaterLandUnderTheRoot)
{
    scene::ISceneNode* parent = smgr->addEmptySceneNode(nullptr, -1);
    // The parent is offset by 100 on X, so a node kept under it would not stand in world
    // coordinates.
    parent->setPosition(core::vector3df(100.f, 0.f, 0.f));
    const struct
    {
        const char* name;
        bool underRoot;
    } cases[] = {{"tree", true}, {"realistic_water", true}, {"cloud", false}, {"decal", false}};
    for (const auto& c : cases)
    {
        scene::ISceneNode* node = factory->addSceneNode(c.name, parent);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->getParent(), c.underRoot ? smgr->getRootSceneNode() : parent) << c.name;
        // A count of 1 shows the factory gave up its creation reference once the node was
        // attached.
        EXPECT_EQ(node->getReferenceCount(), 1) << "the parent alone holds " << c.name;
    }
    // The factory names the water node after its type name.
    scene::ISceneNode* water = smgr->getSceneNodeFromType(scene::ESNT_REALISTIC_WATER);
    EXPECT_STREQ(water->getName(), "realistic_water");
}

// The designs are read from the working directory: with one missing, the other four
// still grow.
TEST_F(NodeFactoryTest, MissingDesignFileStillGivesFiveGenerators)
{
    // The real media path is taken first; the copies below go to relative paths, leaving Pine.xml
    // out.
    const std::string media = std::filesystem::current_path().string();
    TempDir dir;
    std::filesystem::create_directories("media/models/trees");
    for (const char* name : {"Oak", "Aspen", "Willow", "Maple"})
        std::filesystem::copy_file(media + "/media/models/trees/" + name + ".xml",
                                   std::string("media/models/trees/") + name + ".xml");
    LogCapture log;
    auto* partial = new scene::CustomSceneNodeFactory(fileSystem, *shaders);
    // All five generators exist even with one design missing, and only index 2 has no branches.
    ASSERT_EQ(partial->getTreeGenerators().size(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(partial->getTreeGenerators()[i]->getBranches().empty(), i == 2) << "design " << i;
    // The missing design is named in the log.
    EXPECT_TRUE(log.contains("Pine.xml"));
    partial->drop();
}

TEST_F(NodeFactoryTest, RegisteringTwiceKeepsOneEntry)
{
    const u32 before = smgr->getRegisteredSceneNodeFactoryCount();
    // Registering a second time must not add a second entry.
    factory->registerWith(smgr);
    factory->registerWith(smgr);
    EXPECT_EQ(smgr->getRegisteredSceneNodeFactoryCount(), before + 1);
}

// Other parts find the program's own nodes by these ids.
TEST(NodeTypeIds, EveryOwnNodeKindHasItsFourLetters)
{
    const struct
    {
        scene::ESCENE_NODE_TYPE type;
        const char* letters;
    } cases[] = {{scene::ESNT_TREE, "tree"},  {scene::ESNT_REALISTIC_WATER, "rwtr"},
                 {scene::ESNT_CLOUD, "clou"}, {scene::ESNT_EMPTY_DECAL, "edcl"},
                 {scene::ESNT_SOUND, "sndn"}, {scene::ESNT_BULLET_SPRAY, "bllt"},
                 {scene::ESNT_LOD, "lods"},   {scene::ESNT_ANIMATED_LOD, "alod"}};
    for (const auto& c : cases)
        EXPECT_EQ(u32(c.type), u32(MAKE_IRR_ID(c.letters[0], c.letters[1], c.letters[2], c.letters[3]))) << c.letters;
}

// clone() hands the copy back as the engine expects: a copy under a parent is held by the
// parent alone; a copy without one carries the creation reference for the caller, who
// must be able to use it before dropping it.
TEST_F(MapNodesTest, ClonesAreHeldByTheirParentOrElseByTheCaller)
{
    using Make = std::function<scene::ISceneNode*(scene::ISceneNode*)>;
    const struct
    {
        const char* kind;
        Make make;
    } kinds[] = {
        {"cloud", [this](scene::ISceneNode* parent) { return new scene::CCloudSceneNode(parent, smgr, 3); }},
        {"lens flare", [this](scene::ISceneNode* parent) { return new scene::CLensFlareSceneNode(parent, smgr, 3); }},
    };
    for (const auto& k : kinds)
    {
        scene::ISceneNode* hung = k.make(smgr->getRootSceneNode());
        // After the drop the root alone holds the original, matching how the factory leaves nodes.
        hung->drop();
        scene::ISceneNode* copy = hung->clone();
        ASSERT_NE(copy, nullptr) << k.kind;
        EXPECT_EQ(copy->getParent(), smgr->getRootSceneNode()) << k.kind;
        // A parented clone comes back held only by its parent.
        EXPECT_EQ(copy->getReferenceCount(), 1) << k.kind << ": only the parent holds it";
        EXPECT_EQ(copy->getID(), 3) << k.kind;

        scene::ISceneNode* loose = k.make(nullptr);
        // With no parent, the clone keeps its creation reference for the caller.
        scene::ISceneNode* looseCopy = loose->clone();
        ASSERT_NE(looseCopy, nullptr) << k.kind;
        EXPECT_EQ(looseCopy->getParent(), nullptr) << k.kind;
        EXPECT_EQ(looseCopy->getReferenceCount(), 1) << k.kind << ": the caller's reference";
        EXPECT_EQ(looseCopy->getType(), loose->getType()) << k.kind;
        // The caller drops both the clone and the original, since nothing else holds either.
        looseCopy->drop();
        loose->drop();
    }
}

} // namespace
