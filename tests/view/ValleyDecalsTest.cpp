// The valley's decal placeholders, made by the map nodes' factory while the map loads,
// become decals on its terrain as the view turns them after the load.
#include "DecalFixture.h"

#include "core/Config.h"
#include "scene/EmptyDecalSceneNode.h"
#include "view/DecalSceneNode.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>

TEST_F(DecalFixture, ValleyPlaceholdersBecomeDecals)
{
    // The process id in the name keeps test processes from sharing one settings file, and the file
    // is removed at the end.
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("valleydecals-" + std::to_string(getpid()) + ".ini");
    Config::setFileName(settings.c_str());
    {
        // The World lives in this block, so it is destroyed before the Config instance it may read
        // from.
        World world(device);
        ASSERT_TRUE(world.getMapScene().loadMap(std::make_unique<Map>("test", "media/maps/valley.map", 600, 8, false)));
        irr::core::array<irr::scene::ISceneNode*> placeholders;
        smgr->getSceneNodesFromType(irr::scene::ESNT_EMPTY_DECAL, placeholders);
        // Loading the valley map leaves six placeholders, and each must already carry a texture.
        ASSERT_EQ(placeholders.size(), 6u);
        for (irr::u32 i = 0; i < placeholders.size(); ++i)
            EXPECT_NE(placeholders[i]->getMaterial(0).getTexture(0), nullptr) << "placeholder " << i;
        irr::scene::ISceneNode* terrain = smgr->getSceneNodeFromName("terrain");
        ASSERT_NE(terrain, nullptr);
        // The manager is given the terrain node and its triangles first. createQueuedDecals and
        // one frame then turn every placeholder into a decal, leaving none behind and six decals.
        manager->setTerrainNode(terrain);
        manager->getSelector()->addTriangleSelector(terrain->getTriangleSelector());
        manager->createQueuedDecals();
        frame();
        placeholders.clear();
        smgr->getSceneNodesFromType(irr::scene::ESNT_EMPTY_DECAL, placeholders);
        EXPECT_EQ(placeholders.size(), 0u);
        EXPECT_EQ(decalCount(), 6u);
    }
    Config::destroyInstance();
    std::filesystem::remove(settings);
}
