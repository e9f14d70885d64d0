// The map's own nodes as a generated map brings them: trees, water, clouds, decal
// placeholders, with the trees' distances and bodies.
#include "MapWorldFixture.h"
#include "core/Config.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CCloudSceneNode.h"
#include "scene/CustomSceneNodeFactory.h"
#include "scene/EmptyDecalSceneNode.h"
#include "scene/RealisticWaterSceneNode.h"
#include "scene/TreeSceneNode.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace
{

using irr::core::vector3df;
namespace scene = irr::scene;

class MapScenery : public MapWorldFixture
{
protected:
    irr::u32 count(scene::ESCENE_NODE_TYPE type) const
    {
        irr::core::array<scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(type, nodes);
        return nodes.size();
    }
};

TEST_F(MapScenery, ValleyMakesEveryNodeItsSceneLists)
{
    LogCapture log;
    ASSERT_TRUE(load("media/maps/valley.map"));
    EXPECT_EQ(count(scene::ESNT_TREE), 40u);
    EXPECT_EQ(count(scene::ESNT_EMPTY_DECAL), 6u);
    EXPECT_EQ(count(scene::ESNT_REALISTIC_WATER), 1u);
    EXPECT_GE(count(scene::ESNT_CLOUD), 1u);
    EXPECT_FALSE(log.contains("not available")) << log.text();
    EXPECT_FALSE(log.contains("does not exist"));
    scene::ISceneNode* water = smgr->getSceneNodeFromName("realistic_water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getType(), scene::ESNT_REALISTIC_WATER) << "the search meets the water node before its surface";
    EXPECT_GT(water->getBoundingBox().getExtent().X, 10.f);
}

// Every tree grows, stands 0.83 into the terrain and is a static body of the scenery
// group, which tanks (8, 16) and wheels (32) meet.
TEST_F(MapScenery, TreesStandInTheTerrainAsSceneryBodies)
{
    ASSERT_TRUE(load("media/maps/valley.map"));
    auto* terrain = static_cast<scene::ITerrainSceneNode*>(smgr->getSceneNodeFromName("terrain"));
    ASSERT_NE(terrain, nullptr);
    irr::core::array<scene::ISceneNode*> trees;
    smgr->getSceneNodesFromType(scene::ESNT_TREE, trees);
    ASSERT_FALSE(trees.empty());
    for (irr::u32 i = 0; i < trees.size(); ++i)
    {
        auto* tree = static_cast<scene::TreeSceneNode*>(trees[i]);
        ASSERT_NE(tree->getMesh(), nullptr) << "tree " << i;
        EXPECT_NE(tree->getLeafNode(), nullptr) << "tree " << i;
        const vector3df at = tree->getAbsolutePosition();
        EXPECT_NEAR(at.Y, terrain->getHeight(at.X, at.Z) - 0.83f, 1e-3f) << "tree " << i;
    }
    // A ray from a tank (group 8) across the first tree's trunk meets the tree's own body.
    const vector3df trunk = trees[0]->getAbsolutePosition() + vector3df(0.f, 3.f, 0.f);
    const physics::RayHit hit =
        world->getPhysicsWorld()->rayTest(trunk + vector3df(-5.f, 0.f, 0.f), trunk + vector3df(5.f, 0.f, 0.f), 8, 2);
    ASSERT_TRUE(hit.hit());
    EXPECT_EQ(hit.body->getNode(), trees[0]);
    EXPECT_EQ(hit.body->getCollisionGroup(), 2);
    EXPECT_EQ(hit.body->getCollisionMask(), 120);
}

// A file without the key (one written before it had a default, the old unread distance keys
// still in it) reads as the first preset's distance, as a fresh file holds it: the trees
// near the camera are whole, leaves and all.
TEST_F(MapScenery, TreeDistancesAndWaterReflectionComeFromTheSettings)
{
    const struct
    {
        const char* settings;
        float farDistance, nearDistance;
        bool reflection;
    } cases[] = {
        {"[video]\r\ntree_detail_distance=300\r\nwater_reflection=false\r\n", 300.f, 75.f, false},
        {"[video]\r\nwater_reflection=true\r\n", 50.f, 12.5f, true},
        {"[video]\r\ntree_medium_detail_distance=150\r\ntree_high_detail_distance=10\r\n", 50.f, 12.5f, false}};
    for (const auto& c : cases)
    {
        world.reset();
        smgr->clear();
        world = std::make_unique<World>(device);
        writeWholeFile(settingsPath.string(), c.settings);
        ASSERT_TRUE(load("media/maps/valley.map")) << c.settings;
        scene::ISceneNode* first = smgr->getSceneNodeFromType(scene::ESNT_TREE);
        ASSERT_NE(first, nullptr) << c.settings;
        auto* tree = static_cast<scene::TreeSceneNode*>(first);
        EXPECT_FLOAT_EQ(tree->FarDistance, c.farDistance) << c.settings;
        EXPECT_FLOAT_EQ(tree->NearDistance, c.nearDistance) << c.settings;
        EXPECT_EQ(world->getMapScene().getSceneNodeFactory()->WaterReflection, c.reflection) << c.settings;
        // A camera a few metres from the tree sees its leaves.
        const vector3df at = tree->getAbsolutePosition();
        smgr->addCameraSceneNode(nullptr, at + vector3df(15.f, 4.f, 0.f), at)->updateAbsolutePosition();
        tree->OnRegisterSceneNode();
        ASSERT_NE(tree->getLeafNode(), nullptr) << c.settings;
        EXPECT_TRUE(tree->getLeafNode()->isVisible()) << c.settings;
    }
}

} // namespace
