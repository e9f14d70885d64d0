// The map's vegetation in the real game under Xvfb, against the peer's game role, seen from
// the map's camera (no own tank): valley plants from its image and writes the cache into
// the game's folder; tundra reads the cache its archive carries; with vegetation off
// nothing is planted. CTest runs these alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"

#include <filesystem>

namespace
{
// The vegetation patches' flowers: light yellow-green dots, brighter and yellower than the
// valley's grass, trees and bushes and far from the rain's blue-white.
bool isFlower(const uint8_t* rgb)
{
    return rgb[1] >= 150 && rgb[0] >= 120 && rgb[2] <= 130 && rgb[1] > rgb[2] + 60;
}

// The tundra's grass patches: bright green on snow and grey ground, far greener than its
// dark firs and the blue-white of the snow.
bool isTundraGrass(const uint8_t* rgb)
{
    return rgb[1] >= 120 && rgb[1] > rgb[0] + 30 && rgb[1] > rgb[2] + 60;
}

// The meadow before the map's camera, right of the chat area, where the patches stand.
constexpr ScreenRegion kForeground = {380, 560, 1020, 720};
// The slope ahead of the own tank on the ground, left of the crosshair.
constexpr ScreenRegion kAheadOfTheTank = {380, 300, 600, 400};
// With the patches, flowers cover a few thousandths of those regions (some 0.15 and 0.6
// percent); without them none shows. The bounds leave a wide margin for another renderer.
constexpr double kPlanted = 0.0005;
constexpr double kBare = 0.0001;
// On the tundra, the slope right of the map's camera where the cache plants a grass patch:
// some 2.5 percent of it is that grass, none without the patches.
constexpr ScreenRegion kTundraSlope = {900, 480, 1280, 640};
constexpr double kTundraPlanted = 0.005;

double vegetationShare(const X11Display::Image& image, const ScreenRegion& region,
                       bool (*isPlant)(const uint8_t*) = isFlower)
{
    const int area = (region.right - region.left) * (region.bottom - region.top);
    return static_cast<double>(countPixels(image, region, isPlant)) / area;
}

// On valley the own tank comes at a spawn point of the first base a few seconds after the
// map's camera was seen, for a look at the plants from the ground.
std::string mapScript(const std::string& map)
{
    std::string script = R"({"map": ")" + map + R"(",
      "map_status": {"server_name": "Proving Ground", "game_mode": 1, "respawn_delay": 5})";
    if (map == "valley")
        script += R"(, "local_tank": {"after_ms": 12000, "tank": [2, 1, 2, 2, 2, 3, 1], "team": 1,
                                      "spawn": [289, 17.6, 99]})";
    return script + "}";
}
} // namespace

class VegetationFlowTest : public MatchFlowFixture
{
protected:
    virtual int vegetationLevel() const { return 3; }
    std::string moreSettings() const override
    {
        return "[video]\r\nvegetation_LOD=" + std::to_string(vegetationLevel()) + "\r\n\r\n";
    }

    // Joins the map and waits for the map's camera; the settled picture.
    X11Display::Image joinAndLook(const std::string& map)
    {
        joinMatch(mapScript(map));
        EXPECT_TRUE(waitForMapLoaded(1)) << game->output();
        X11Display::Image view;
        EXPECT_TRUE(waitForScreen(showsMapCamera, map + "-camera", &view)) << game->output();
        EXPECT_TRUE(waitForStillScene(map, &view)) << game->output();
        return view;
    }
    bool cacheWritten() const { return std::filesystem::exists(dir.path() + "/vegetation.xml"); }
};

class NoVegetationFlowTest : public VegetationFlowTest
{
protected:
    int vegetationLevel() const override { return 0; }
};

TEST_F(VegetationFlowTest, ValleyPlantsFromItsImageAndWritesTheCache)
{
    const X11Display::Image view = joinAndLook("valley");
    EXPECT_NE(game->output().find("Loading vegetation from Image.."), std::string::npos) << game->output();
    EXPECT_TRUE(cacheWritten());
    EXPECT_GT(vegetationShare(view, kForeground), kPlanted) << "the grass patches' flowers before the camera";
    saveForDocs(view, "vegetation_valley");
    // The own tank comes 12 s after the map loaded; its first-person view near the ground,
    // with the patches on the slope ahead.
    ASSERT_TRUE(waitUntil([&] { return !ofType(*gamePeer, 100).empty(); })) << game->output();
    X11Display::Image ground;
    EXPECT_TRUE(waitForNewView(view, "valley-ground", &ground)) << game->output();
    EXPECT_GT(vegetationShare(ground, kAheadOfTheTank), kPlanted) << "the patches seen from the ground";
    saveForDocs(ground, "vegetation_valley_ground");
}

TEST_F(VegetationFlowTest, TundraLoadsTheCacheOfItsArchive)
{
    const X11Display::Image view = joinAndLook("tundra");
    EXPECT_NE(game->output().find("Loading vegetation from XML.."), std::string::npos) << game->output();
    EXPECT_EQ(game->output().find("Loading vegetation from Image.."), std::string::npos);
    EXPECT_FALSE(cacheWritten());
    EXPECT_GT(vegetationShare(view, kTundraSlope, isTundraGrass), kTundraPlanted)
        << "the patches of the archive's cache, on screen";
    saveForDocs(view, "vegetation_tundra");
}

TEST_F(NoVegetationFlowTest, ValleyWithVegetationOffPlantsNothing)
{
    const X11Display::Image view = joinAndLook("valley");
    EXPECT_EQ(game->output().find("Loading vegetation"), std::string::npos) << game->output();
    EXPECT_FALSE(cacheWritten());
    EXPECT_LT(vegetationShare(view, kForeground), kBare) << "no flowers where the patches would stand";
    saveForDocs(view, "vegetation_valley_off");
}
