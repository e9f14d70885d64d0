#include "core/Config.h"
#include "scene/VegetationPatchSceneNode.h"
#include "support/GameProcess.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "world/VegetationLoader.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

// The game writes the vegetation cache into its working directory: each test works in a
// directory of its own with the run folder's media (its own copy of the maps, since a map
// path must resolve inside the working directory).
class VegetationMapLoading : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        dir = std::make_unique<TempDir>();
        linkMediaWithOwnMaps(dir->path());
        Config::setFileName(dir->file("client.ini").c_str());
        NullDeviceFixture::SetUp();
        world = std::make_unique<World>(device);
    }
    void TearDown() override
    {
        world.reset();
        Config::destroyInstance();
        NullDeviceFixture::TearDown();
        dir.reset();
    }

    bool load(const char* name, int quality, int localId)
    {
        writeWholeFile(dir->file("client.ini"), "[video]\r\nvegetation_LOD=" + std::to_string(quality) + "\r\n");
        world->getLocalPlayer()->setId(localId);
        return world->getMapScene().loadMap(std::make_unique<Map>("test", name, 600, 8, false));
    }
    irr::u32 patchNodes() const
    {
        irr::core::array<irr::scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(irr::scene::VegetationPatchSceneNode::Type, nodes);
        return nodes.size();
    }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<World> world;
};

TEST_F(VegetationMapLoading, ValleyPlantsFromItsImageAndWritesTheCache)
{
    LogCapture log;
    ASSERT_TRUE(load("media/maps/valley.map", 3, 7));
    EXPECT_GT(patchNodes(), 0u);
    EXPECT_TRUE(fs::exists("vegetation.xml"));
    EXPECT_TRUE(log.contains("Loading vegetation from Image.."));
    EXPECT_TRUE(log.contains("- Vegetation: "));
    EXPECT_EQ(world->getMapScene().getVegetationLoader()->patchSize, 35);
    EXPECT_EQ(world->getMapScene().getVegetationLoader()->getTerrain(), nullptr);
}

TEST_F(VegetationMapLoading, TundraReadsTheCacheOfItsArchive)
{
    LogCapture log;
    ASSERT_TRUE(load("media/maps/tundra.map", 3, 7));
    EXPECT_GT(patchNodes(), 0u);
    EXPECT_TRUE(log.contains("Loading vegetation from XML.."));
    EXPECT_FALSE(log.contains("Loading vegetation from Image.."));
    EXPECT_FALSE(fs::exists("vegetation.xml"));
}

TEST_F(VegetationMapLoading, NoVegetationWithoutQualityOrWithoutAJoinedPlayer)
{
    const std::pair<int, int> cases[] = {{0, 7}, {3, 0}, {-1, 7}};
    for (const auto& [quality, id] : cases)
    {
        SCOPED_TRACE(testing::Message() << "quality " << quality << " id " << id);
        ASSERT_TRUE(load("media/maps/valley.map", quality, id));
        EXPECT_EQ(patchNodes(), 0u);
        EXPECT_FALSE(fs::exists("vegetation.xml"));
    }
}

TEST_F(VegetationMapLoading, QualitySetsThePatchSize)
{
    const std::pair<int, int> cases[] = {{1, 70}, {0, 70}, {2, 50}, {5, 50}, {3, 35}};
    for (const auto& [quality, size] : cases)
    {
        SCOPED_TRACE(quality);
        ASSERT_TRUE(load("media/maps/tundra.map", quality, 0));
        EXPECT_EQ(world->getMapScene().getVegetationLoader()->quality, quality);
        EXPECT_EQ(world->getMapScene().getVegetationLoader()->patchSize, size);
    }
}

} // namespace
