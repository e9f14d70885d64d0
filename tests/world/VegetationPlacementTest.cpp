/*
 * Tests planting from a vegetation map with loadFromImage. It checks how the map's size sets the
 * cell size over the terrain and how the patch size groups cells into patches. It also covers how
 * many plants each density gives per pixel, which pixels plant at all, and how normals and ground
 * colour are taken. Each test builds a 512-unit terrain, or one just short of four patches, and a
 * map from the fixture. It then checks the plant and node counts and the "vegetation.xml" file
 * that each placement writes.
 */
#include "VegetationFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace irr;

namespace
{

const video::SColor kGreen(255, 0, 255, 0);

using VegetationPlacement = VegetationFixture;

TEST_F(VegetationPlacement, CellsComeFromTheImageSizeAndPatchesFromThePatchSize)
{
    auto loader = loaderFor(oneGroup(4, false));
    scene::ITerrainSceneNode* terrain = makeTerrain(512.f);
    LogCapture log;
    // The map is 64 pixels over 512 units, so each cell is 8 units on X and Z.
    loader->loadFromImage(makeImage(64, 64), terrain);
    EXPECT_FLOAT_EQ(loader->cellSizeX, 8.f);
    EXPECT_FLOAT_EQ(loader->cellSizeZ, 8.f);
    // The 225 patches are 15 by 15. That matches floor(512/35)+1 per side, the same form the
    // extent test below uses with 35.
    EXPECT_TRUE(log.contains("Vegetation patches: 225"));
    EXPECT_TRUE(log.contains("Loading vegetation from Image.."));
    EXPECT_EQ(loader->getTerrain(), nullptr) << "the terrain is forgotten when the placement ends";
    EXPECT_TRUE(std::filesystem::exists("vegetation.xml"));
}

TEST_F(VegetationPlacement, CellsLargerThanAPatchPlantNothing)
{
    auto loader = loaderFor(oneGroup(4, false));
    // Here the map is 8 pixels over 512 units, which makes 64-unit cells, larger than one patch.
    video::IImage* image = makeImage(8, 8);
    image->fill(kGreen);
    LogCapture log;
    loader->loadFromImage(image, makeTerrain(512.f));
    EXPECT_TRUE(log.contains("Vegetation patch size to small for this vegetation map!"));
    EXPECT_EQ(countPatchNodes(), 0u);
    // Nothing is planted, so no cache is written.
    EXPECT_FALSE(std::filesystem::exists("vegetation.xml"));
}

// One grown pixel well inside the terrain.
TEST_F(VegetationPlacement, EachDensityPlantsItsPatternPerGrownCell)
{
    // The expected plants per grown cell for density 1 to 5 are 1, 2, 4, 4 and 5.
    const std::pair<int, u32> cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 5}};
    for (const auto& [density, plants] : cases)
    {
        SCOPED_TRACE(density);
        smgr->clear();
        auto loader = loaderFor(oneGroup(density, false));
        video::IImage* image = makeImage(64, 64);
        image->setPixel(20, 30, kGreen);
        loader->loadFromImage(image, makeTerrain(512.f));
        EXPECT_EQ(countPlants(), plants);
        EXPECT_EQ(countCacheLines("<v "), static_cast<int>(plants));
        EXPECT_EQ(countPatchNodes(), 1u);
    }
}

// Column 0 is the high-X edge and row 0 the low-Z edge: the last column and row lie off the
// terrain, and a key colour with alpha below 255 is no key.
TEST_F(VegetationPlacement, OnlyOpaqueKeyPixelsInsideTheTerrainPlant)
{
    struct Case
    {
        u32 x, y;
        video::SColor color;
        u32 plants;
    };
    // The four cases are: the last column, the last row, an almost-opaque green pixel, and the
    // corner pixel (0, 0).
    const Case cases[] = {
        {63, 20, kGreen, 0}, {20, 63, kGreen, 0}, {20, 20, video::SColor(254, 0, 255, 0), 0}, {0, 0, kGreen, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        smgr->clear();
        auto loader = loaderFor(oneGroup(4, false));
        video::IImage* image = makeImage(64, 64);
        image->setPixel(c.x, c.y, c.color);
        loader->loadFromImage(image, makeTerrain(512.f));
        EXPECT_EQ(countPlants(), c.plants);
    }
    // Only the last case's file remains, because each placement rewrites it. Its four plants lie
    // two at x 502 and two at x 498.
    EXPECT_EQ(countCacheLines("<v p=\"502 "), 2) << "pixel (0, 0) plants at the high-X, low-Z corner";
    EXPECT_EQ(countCacheLines("<v p=\"498 "), 2);
}

TEST_F(VegetationPlacement, FlatGroundGivesUpwardNormalsAndTheAmbientColourWithoutATexture)
{
    auto loader = loaderFor(oneGroup(4, true));
    scene::ITerrainSceneNode* terrain = makeTerrain(512.f);
    terrain->getMaterial(0).AmbientColor = video::SColor(255, 9, 8, 7);
    terrain->setMaterialTexture(0, driver->addTexture(core::dimension2du(16, 16), "ground"));
    video::IImage* image = makeImage(64, 64);
    for (u32 x = 10; x < 14; ++x)
        image->setPixel(x, 20, kGreen);
    loader->loadFromImage(image, terrain);
    EXPECT_EQ(countCacheLines("<v "), 16);
    EXPECT_EQ(countCacheLines("<g c=\"0 255 0\">"), 2) << "the row crosses a patch border";
    const std::string cache = readWholeFile("vegetation.xml");
    std::istringstream lines(cache);
    size_t plants = 0;
    for (std::string line; std::getline(lines, line);)
    {
        unsigned r = 0, g = 0, b = 0;
        core::vector3df n;
        // A line counts as a plant only if all six fields parse, its colour is the material's
        // ambient 9 8 7, and its normal points straight up.
        plants += std::sscanf(line.c_str(), "<v p=\"%*f %*f %*f\"c=\"%u %u %u\"n=\"%f %f %f\" />", &r, &g, &b, &n.X,
                              &n.Y, &n.Z) == 6 &&
                  video::SColor(255, r, g, b) == video::SColor(255, 9, 8, 7) && n == core::vector3df(0, 1, 0);
    }
    EXPECT_EQ(plants, 16u) << cache;
}

// A 128x128 ground texture over 512 units: texels of 4 units, smaller than the 8-unit cells,
// so the colour is the 3x3 mean; near the edge, or with cells no larger than a texel, the
// single texel.
TEST_F(VegetationPlacement, GroundColourIsAMeanOfNineTexelsOrASingleOne)
{
    auto loader = loaderFor(oneGroup(4, true));
    // An all-transparent map plants nothing. It still runs one placement over the 512-unit terrain
    // before getGroundColor is called directly.
    loader->loadFromImage(makeImage(64, 64), makeTerrain(512.f));
    video::IImage* ground = makeImage(128, 128);
    ground->fill(video::SColor(255, 0, 0, 0));
    ground->setPixel(64, 64, video::SColor(255, 90, 45, 18));
    ground->setPixel(0, 64, video::SColor(100, 90, 45, 18));
    loader->setTerrainImage(ground);
    struct Case
    {
        f32 cellSize;
        core::vector3df point;
        video::SColor color;
    };
    // With 8-unit cells, one lit texel among nine black ones averages to 90/9, 45/9 and 18/9,
    // giving 10 5 2. At x 268 the lit texel is outside the window, giving black. With 4-unit cells
    // the single texel is read. At the edge x 511, the single texel keeps its alpha of 100. Beyond
    // the terrain, at z 600, the result is transparent black.
    const Case cases[] = {
        {8.f, {256, 0, 256}, video::SColor(255, 10, 5, 2)},   {8.f, {252, 0, 256}, video::SColor(255, 10, 5, 2)},
        {8.f, {268, 0, 256}, video::SColor(255, 0, 0, 0)},    {4.f, {256, 0, 256}, video::SColor(255, 90, 45, 18)},
        {8.f, {511, 0, 256}, video::SColor(100, 90, 45, 18)}, {8.f, {256, 0, 600}, video::SColor(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cellSize << " " << c.point.X << " " << c.point.Z);
        loader->cellSizeX = loader->cellSizeZ = c.cellSize;
        EXPECT_EQ(loader->getGroundColor(c.point), c.color);
    }
}

// Rows summed in floats over a terrain just short of four patches: the last row's z
// reaches the end of the patch table (nz), which must not be written past (ASan).
TEST_F(VegetationPlacement, AnExtentJustBelowAPatchMultipleStaysInsideTheTable)
{
    auto loader = loaderFor(oneGroup(4, false));
    scene::ITerrainSceneNode* terrain = makeTerrain(139.999f);
    const f32 extent = terrain->getBoundingBox().MaxEdge.Z - terrain->getBoundingBox().MinEdge.Z;
    const u32 rows = 3000;
    f32 z = 0.f;
    // Summing 3000 small steps in floats lets the last row's z drift a little past the extent.
    for (u32 y = 0; y < rows; ++y)
        z += extent / rows;
    ASSERT_GE(static_cast<s32>(z / 35.f), static_cast<s32>(extent / 35.f + 1.f)) << "the fixture shows the fault";
    video::IImage* image = makeImage(8, rows);
    // Only the last row is grown, which is the row whose z reaches the end of the table.
    for (u32 x = 0; x < 8; ++x)
        image->setPixel(x, rows - 1, kGreen);
    LogCapture log;
    loader->loadFromImage(image, terrain);
    // An extent of 139.999 over 35 gives 3, plus 1, so 4 patches per side and 16 in all.
    EXPECT_TRUE(log.contains("Vegetation patches: 16"));
    EXPECT_EQ(countPlants(), 0u) << "the last row lies off the terrain";
}

TEST_F(VegetationPlacement, TheCacheReadBackGivesTheSamePlantsPerNode)
{
    auto loader = loaderFor(oneGroup(4, true) + "<vegetationGroup color=\"255 255 0\" density=\"2\">"
                                                "<vegetation model=\"tuft.obj\" /></vegetationGroup>");
    loader->quality = 3;
    video::IImage* image = makeImage(64, 64);
    // Every third diagonal is yellow at density 2, and the rest is green at density 4, so both
    // groups and several patches get instances.
    for (u32 x = 5; x < 40; ++x)
        for (u32 y = 5; y < 40; ++y)
            image->setPixel(x, y, (x + y) % 3 ? kGreen : video::SColor(255, 255, 255, 0));
    loader->loadFromImage(image, makeTerrain(512.f));
    const u32 nodes = countPatchNodes();
    const u32 plants = countPlants();
    EXPECT_GT(nodes, 2u);
    // The written cache is moved aside, and that copy is the one read back.
    std::filesystem::rename("vegetation.xml", "cache.xml");
    // The scene is emptied so the counts below see only the nodes made from the cache.
    smgr->clear();
    loader->loadFromXml("cache.xml");
    EXPECT_EQ(countPatchNodes(), nodes);
    EXPECT_EQ(countPlants(), plants);
}

} // namespace
