// The trees' pictures of a map loaded again: they need a driver that renders into textures,
// OpenGL inside the test's own Xvfb.
#include "MapWorldFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/TreeSceneNode.h"
#include "support/OpenGlDeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class MapTreePictures : public MapWorldOn<OpenGlDeviceFixture>
{
protected:
    MapTreePictures() : MapWorldOn<OpenGlDeviceFixture>({320, 240}) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MapWorldOn<OpenGlDeviceFixture>::SetUp());
        ASSERT_TRUE(driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET));
    }

    // As a map status does: a new physics world (the old one's bodies held the old trees),
    // the scene emptied, then the map loaded.
    void join(const char* path)
    {
        world->setPhysicsWorld(world->makePhysicsWorld());
        smgr->clear();
        ASSERT_TRUE(load(path));
    }
    // Each tree's pictures, in the scene's order.
    std::vector<std::vector<irr::video::ITexture*>> pictures() const
    {
        irr::core::array<irr::scene::ISceneNode*> trees;
        smgr->getSceneNodesFromType(irr::scene::ESNT_TREE, trees);
        std::vector<std::vector<irr::video::ITexture*>> all;
        for (irr::u32 i = 0; i < trees.size(); ++i)
        {
            const auto& textures = static_cast<irr::scene::TreeSceneNode*>(trees[i])->getImposter().getTextures();
            all.emplace_back(textures.const_pointer(), textures.const_pointer() + textures.size());
        }
        return all;
    }
};

// The valley joined again hands each new tree the pictures of the tree it replaces: no
// shot is rendered again and no picture more stays in the driver. Another map between lets
// them go with the trees that held them.
TEST_F(MapTreePictures, TheNextJoinOfTheSameMapKeepsItsTreesPictures)
{
    join("media/maps/valley.map");
    const auto first = pictures();
    ASSERT_EQ(first.size(), 40u);
    for (const auto& tree : first)
        ASSERT_EQ(tree.size(), 3u);
    const irr::u32 textures = driver->getTextureCount();
    // Held, so that pictures taken again could not come back at the same addresses.
    std::vector<EngineRef<irr::video::ITexture>> held;
    for (const auto& tree : first)
        for (irr::video::ITexture* picture : tree)
            held.push_back(shareRef(picture));

    join("media/maps/valley.map");
    EXPECT_EQ(pictures(), first);
    EXPECT_EQ(driver->getTextureCount(), textures);
    for (const auto& tree : pictures())
        EXPECT_NE(tree.front(), nullptr);

    held.clear();
    join("media/maps/proving_ground.map");
    const irr::u32 provingTextures = driver->getTextureCount();
    join("media/maps/valley.map");
    ASSERT_EQ(pictures().size(), 40u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(pictures()[i].size(), 3u);
    join("media/maps/proving_ground.map");
    EXPECT_EQ(driver->getTextureCount(), provingTextures) << "the valley's pictures left with its trees";
}

} // namespace
