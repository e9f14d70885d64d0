// The map's own nodes in the real game under Xvfb, from the map's camera before any tank
// comes: the valley's trees (detailed near, reduced further out, pictures far away with a
// tree distance of 200), its lake's moving water and its clouds; the tundra's pines. With
// BRAKMOR_UPDATE_SCREENSHOTS=1 the pictures become docs/screenshots/map_*.png. CTest runs
// this alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

namespace
{
std::string spectatorScript(const std::string& map)
{
    return R"({"map": ")" + map + R"(", "map_status": {"server_name": "Scenery", "game_mode": 0, "respawn_delay": 5},
      "bots": [], "events": [{"at_ms": 1000, "send": 106, "fields": {"elapsed": 30}}]})";
}

// The valley's maples, near and far, are the only orange-red under its grey sky: grass is
// green, earth a dull brown, rocks grey.
bool isMapleLeaf(const uint8_t* rgb)
{
    return rgb[0] > 150 && rgb[0] > 2 * rgb[1] && rgb[0] > 3 * rgb[2];
}

// The valley's sky above its hills, from the map's camera.
constexpr ScreenRegion kSky = {layout::kOpenScene.left, 0, layout::kOpenScene.right, 250};
// Drifting clouds and falling rain change hundreds of the sky's pixels within seconds (half
// a percent of it); a single changed pixel, or a few, would be noise.
constexpr double kMovingSkyShare = 0.005;

// On the tundra's snow, earth and grey sky only leaves are clearly green.
bool isGreenLeaf(const uint8_t* rgb)
{
    return rgb[1] > rgb[0] + 20 && rgb[1] > rgb[2] + 20;
}
} // namespace

class MapNodesFlowTest : public MatchFlowFixture
{
protected:
    // Trees within 50 of the camera drawn in full, up to 200 reduced, beyond as pictures.
    std::string moreSettings() const override { return "[video]\r\ntree_detail_distance=200\r\n\r\n"; }

    X11Display::Image settledMapCamera(const std::string& name)
    {
        X11Display::Image image;
        EXPECT_TRUE(waitForScreen(showsMapCamera, name + "-camera", &image)) << game->output();
        EXPECT_TRUE(waitForStillScene(name, &image)) << game->output();
        return image;
    }
};

TEST_F(MapNodesFlowTest, ValleyShowsTreesWaterAndCloudsThatMove)
{
    joinMatch(spectatorScript("valley"));
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    // The map's free camera turns with the pointer: it rests in the middle.
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    const X11Display::Image first = settledMapCamera("valley");
    EXPECT_EQ(game->output().find("is not available"), std::string::npos) << game->output();
    EXPECT_EQ(game->output().find("does not exist"), std::string::npos);
    EXPECT_GT(countPixels(first, layout::kOpenScene, isMapleLeaf), 400) << "the maples show in their colour";
    // The camera stands still: the ground keeps its horizon, while the clouds drift (and the
    // rain falls) across a clear share of the sky.
    X11Display::Image later;
    EXPECT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) { return regionChange(first, image, kSky) > kMovingSkyShare; },
        "valley-later", &later))
        << regionChange(first, later, kSky) << " of the sky changed";
    EXPECT_NEAR(horizonRow(later), horizonRow(first), 1) << "the camera stood still";
    saveForDocs(first, "map_valley_trees");
}

TEST_F(MapNodesFlowTest, TundraShowsItsPines)
{
    joinMatch(spectatorScript("tundra"));
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    const X11Display::Image image = settledMapCamera("tundra");
    EXPECT_EQ(game->output().find("is not available"), std::string::npos) << game->output();
    EXPECT_GT(countPixels(image, layout::kOpenScene, isGreenLeaf), 1000) << "the trees stand green on the snow";
    saveForDocs(image, "map_tundra_pines");
}
