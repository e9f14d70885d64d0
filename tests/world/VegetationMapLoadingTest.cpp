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
#include <functional>
#include <set>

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
    irr::u32 patchNodes() const { return static_cast<irr::u32>(patches().size()); }
    std::set<irr::scene::ISceneNode*> patches() const
    {
        irr::core::array<irr::scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(irr::scene::VegetationPatchSceneNode::Type, nodes);
        return std::set<irr::scene::ISceneNode*>(nodes.pointer(), nodes.pointer() + nodes.size());
    }
    // What a map status does before the next map: the scene empties.
    void clearScene()
    {
        smgr->clear();
        fs::remove("vegetation.xml");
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

// The catalogue the game reads at each start: every group with its entries, and no line
// about an entry outside a group.
TEST_F(VegetationMapLoading, TheShippedCatalogueReadsWithoutAWarning)
{
    LogCapture log;
    const VegetationLoader loader(device, VegetationLoader::kDefinitionsPath);
    ASSERT_FALSE(loader.getGroups().empty());
    for (const auto& [colour, group] : loader.getGroups())
    {
        EXPECT_FALSE(group->entries.empty()) << colour;
        for (const auto& entry : group->entries)
            EXPECT_NE(entry->mesh, nullptr) << colour;
    }
    EXPECT_FALSE(log.contains("vegetation entry before any vegetation group")) << log.text();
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

TEST_F(VegetationMapLoading, TheNextJoinOfTheSameMapPutsItsPlantingBack)
{
    ASSERT_TRUE(load("media/maps/valley.map", 3, 7));
    const std::set<irr::scene::ISceneNode*> planted = patches();
    ASSERT_FALSE(planted.empty());
    std::vector<irr::core::aabbox3df> boxes;
    std::vector<EngineRef<irr::scene::ISceneNode>> held; // nodes planted anew come elsewhere
    for (irr::scene::ISceneNode* node : planted)
    {
        boxes.push_back(node->getBoundingBox());
        held.push_back(shareRef(node));
    }
    clearScene();
    ASSERT_EQ(patchNodes(), 0u);

    LogCapture log;
    ASSERT_TRUE(load("media/maps/valley.map", 3, 7));
    EXPECT_TRUE(log.contains("Loading vegetation from the last planting of this map.."));
    EXPECT_FALSE(log.contains("Loading vegetation from Image.."));
    // The very nodes, with the same plants, stand in the new scene.
    EXPECT_EQ(patches(), planted);
    size_t i = 0;
    for (irr::scene::ISceneNode* node : planted)
    {
        EXPECT_EQ(node->getParent(), smgr->getRootSceneNode());
        EXPECT_EQ(node->getBoundingBox(), boxes[i++]);
    }
    // Nothing was planted, so the working directory's cache was not written again.
    EXPECT_FALSE(fs::exists("vegetation.xml"));
}

// What stands between two joins of the valley and makes the second plant anew: a planting
// is kept for its own map file at its own quality only, one map's worth, and never past the
// catalogue it borrows.
TEST_F(VegetationMapLoading, AnotherQualityMapOrCatalogueMakesTheNextJoinPlantAnew)
{
    struct Case
    {
        const char* what;
        int quality;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"another quality", 2, [] {}},
        {"another map between", 3,
         [this] {
             ASSERT_TRUE(load("media/maps/proving_ground.map", 3, 7));
             clearScene();
         }},
        {"the catalogue read again", 3,
         [this] { world->getMapScene().getVegetationLoader()->preload(VegetationLoader::kDefinitionsPath); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load("media/maps/valley.map", 3, 7));
        clearScene();
        c.between();
        LogCapture log;
        ASSERT_TRUE(load("media/maps/valley.map", c.quality, 7));
        EXPECT_TRUE(log.contains("Loading vegetation from Image.."));
        EXPECT_GT(patchNodes(), 0u);
        clearScene();
    }
}

// A terrain whose height map is missing has no ground: the map loads without vegetation
// (its ground was read for the plants' colours, through a material the terrain lacks).
TEST_F(VegetationMapLoading, ATerrainWithoutItsHeightMapGrowsNothing)
{
    writeWholeFile("bare.irr", "<?xml version=\"1.0\"?><irr_scene><node type=\"terrain\"><attributes>"
                               "<string name=\"Name\" value=\"terrain\"/><string name=\"Heightmap\" "
                               "value=\"missing.png\"/></attributes></node></irr_scene>");
    writeWholeFile("vegetationMap.png", readWholeFile("media/textures/particles/particlewhite.bmp"));
    LogCapture log;
    load("bare.irr", 3, 7);
    EXPECT_EQ(patchNodes(), 0u);
    EXPECT_FALSE(log.contains("Loading vegetation from Image..")) << log.text();
}

} // namespace
