/*
 * Tests the vegetation cache both ways: writeCache turning a patch table into "vegetation.xml",
 * and loadFromXml reading a cache file back into patch scene nodes. The fixture builds one loader
 * from a two-group catalogue at quality 3. The first group takes the ground colour and the second
 * is blue. Each test writes or reads files in the fixture's directory, then checks the outcome
 * through the fixture's node and plant counts and through the captured log lines.
 */
#include "VegetationFixture.h"

#include "core/GameRandom.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace irr;

namespace
{

// Both groups grow tuft.obj, a one-triangle model, so each kept instance counts as exactly one
// plant.
class VegetationCache : public VegetationFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it creates the directory and tuft.obj that
        // loaderFor and the catalogue's entries use.
        VegetationFixture::SetUp();
        loader = loaderFor("<vegetationGroup color=\"10 200 30\" useGroundColor=\"true\">"
                           "<vegetation model=\"tuft.obj\" /></vegetationGroup>"
                           "<vegetationGroup color=\"0 0 255\"><vegetation model=\"tuft.obj\" /></vegetationGroup>");
        // At quality 3 every instance is kept and none is drawn at random, as the thinning test
        // traces, so the other tests can compare exact plant numbers.
        loader->quality = 3;
    }
    // The keys are opaque ARGB values built from the catalogue colours: 0xFF0AC81E is alpha 255
    // with 0x0A, 0xC8 and 0x1E, that is 10 200 30.
    const VegetationGroup* ground() const { return loader->findGroup(0xFF0AC81E); }
    const VegetationGroup* blue() const { return loader->findGroup(0xFF0000FF); }

    std::unique_ptr<VegetationLoader> loader;
};

TEST_F(VegetationCache, WritesOneElementPerLineWithoutBlanksBetweenAttributes)
{
    // Slot 1 stays null and adds no "n" block, so the expected text has two patches for three
    // slots.
    VegetationLoader::PatchTable table(3);
    table[0] = std::make_unique<VegetationPatch>();
    // indexOf gives the slot of the group within the patch's parallel positions, normals and
    // colours.
    const size_t g = table[0]->indexOf(ground());
    table[0]->positions[g] = {{12.5f, 3.25f, 100.f}, {-1.f, 0.f, 250000.f}};
    // The value 0.000001 is written as "1e-06", while 12.5 and 250000 are written without
    // exponents or trailing zeros.
    table[0]->normals[g] = {{0.000001f, 1.f, 0.f}, {0.f, 0.f, 0.f}};
    // Only the ground group carries colours; they are written as "c" before "n" and without their
    // alpha.
    table[0]->colors[g] = {video::SColor(255, 1, 2, 3), video::SColor(255, 255, 0, 9)};
    table[0]->indexOf(blue()); // planted nothing: no group element
    table[2] = std::make_unique<VegetationPatch>();
    const size_t b = table[2]->indexOf(blue());
    // This blue instance has no colour, so its line below has no "c" attribute.
    table[2]->positions[b] = {{1.f, 2.f, 3.f}};
    table[2]->normals[b] = {{0.f, 1.f, 0.f}};
    LogCapture log;
    loader->writeCache(table);
    EXPECT_EQ(readWholeFile("vegetation.xml"), "<?xml version=\"1.0\"?>\n"
                                               "<n>\n"
                                               "<g c=\"10 200 30\">\n"
                                               "<v p=\"12.5 3.25 100\"c=\"1 2 3\"n=\"1e-06 1 0\" />\n"
                                               "<v p=\"-1 0 250000\"c=\"255 0 9\"n=\"0 0 0\" />\n"
                                               "</g>\n"
                                               "</n>\n"
                                               "<n>\n"
                                               "<g c=\"0 0 255\">\n"
                                               "<v p=\"1 2 3\"n=\"0 1 0\" />\n"
                                               "</g>\n"
                                               "</n>\n");
    // The count covers the two non-null patches only.
    EXPECT_TRUE(log.contains("Patches with Vegetation: 2"));
}

// Instances follow the current group; a "g" of an unknown colour leaves the group before it
// current, and a "g" or "v" before any "n" is ignored.
TEST_F(VegetationCache, ReadsPatchesGroupsAndInstancesIntoNodes)
{
    writeWholeFile("cache.xml", "<?xml version=\"1.0\"?>\n"
                                "<g c=\"0 0 255\">\n<v p=\"1 1 1\"n=\"0 1 0\" />\n</g>\n"
                                "<n>\n<v p=\"1 1 1\"n=\"0 1 0\" />\n"
                                "<g c=\"10 200 30\">\n"
                                "<v p=\"1 0 1\"c=\"1 2 3\"n=\"0 1 0\" />\n<v p=\"2 0 1\"c=\"1 2 3\"n=\"0 1 0\" />\n"
                                "</g>\n<g c=\"7 7 7\">\n<v p=\"3 0 1\"c=\"1 2 3\"n=\"0 1 0\" />\n</g>\n"
                                "<g c=\"0 0 255\">\n<v p=\"4 0 1\"n=\"0 1 0\" />\n</g>\n</n>\n"
                                "<n>\n<g c=\"7 7 7\">\n<v p=\"5 0 1\"n=\"0 1 0\" />\n</g>\n</n>\n");
    LogCapture log;
    loader->loadFromXml("cache.xml");
    EXPECT_EQ(countPatchNodes(), 2u);
    // The trace is 2 ground plants, plus 1 under "7 7 7" with the ground group still current, plus
    // 1 blue, which makes 4. The "g" before the first "n" and the "v" before its first "g" add
    // nothing.
    EXPECT_EQ(countPlants(), 4u) << "three ground plants (one through the unknown group) and one blue";
    EXPECT_TRUE(log.contains("Loading vegetation from XML.."));
    EXPECT_TRUE(log.contains("Patches with Vegetation: 2"));
}

TEST_F(VegetationCache, QualityThinsOneDrawPerInstance)
{
    std::string text = "<n><g c=\"0 0 255\">";
    for (int i = 0; i < 400; ++i)
        text += "<v p=\"1 0 1\"n=\"0 1 0\" />";
    writeWholeFile("cache.xml", text + "</g></n>");
    // Quality 0 and the out-of-range 4 match none of the three conditions below, so they expect no
    // plants.
    for (s32 quality : {3, 2, 1, 0, 4})
    {
        SCOPED_TRACE(quality);
        // The same seed is used here and before the load, so the loader's draws replay these.
        // Quality 3 short-circuits with no draw, while qualities 2 and 1 each make one draw per
        // instance, kept on a remainder of 0 modulo 11 or 21.
        gameSrand(5);
        u32 expected = 0;
        for (int i = 0; i < 400; ++i)
            expected +=
                quality == 3 || (quality == 2 && gameRand() % 11 == 0) || (quality == 1 && gameRand() % 21 == 0);
        // The scene is emptied before each load so that the counts see only this load's nodes.
        smgr->clear();
        loader->quality = quality;
        gameSrand(5);
        loader->loadFromXml("cache.xml");
        EXPECT_EQ(countPlants(), expected);
        // When every instance is thinned out, no patch node is made at all.
        EXPECT_EQ(countPatchNodes(), expected ? 1u : 0u);
    }
}

// Colour lists that miss some instances cannot be paired: those plants take random colours.
TEST_F(VegetationCache, AGroundGroupWithSomeColoursMissingStillLoads)
{
    // The first instance has a "c" attribute and the second lacks one.
    writeWholeFile("cache.xml", "<n><g c=\"10 200 30\"><v p=\"1 0 1\"c=\"1 2 3\"n=\"0 1 0\" />"
                                "<v p=\"2 0 1\"n=\"0 1 0\" /></g></n>");
    loader->loadFromXml("cache.xml");
    EXPECT_EQ(countPlants(), 2u);
}

// The engine's reader runs past its buffer on a quote or a tag that never closes, and reads
// the inside of a processing instruction or comment that holds a '>' as elements: such a
// cache plants nothing and says why.
TEST_F(VegetationCache, AMalformedCacheIsRefusedBeforeTheReaderSeesIt)
{
    // The five texts are: an unclosed quote, a file that stops inside a tag, a declaration without
    // "?>", a processing instruction holding '>', and a comment holding '>'.
    for (const char* text : {"<n><g c=\"10 200 30><v p=\"1 0 1\"n=\"0 1 0\" /></g></n>",
                             "<?xml version=\"1.0\"?>\n<n>\n<g c=\"10 200 30\">\n<v p=\"1 0 1\"n=\"0 1 0",
                             "<?xml version=\"1.0\"\n<n></n>", "<?p a><v b=\"1\"?>", "<n><!-- a><v b=\"1\"--></n>"})
    {
        SCOPED_TRACE(text);
        writeWholeFile("cache.xml", text);
        LogCapture log;
        loader->loadFromXml("cache.xml");
        EXPECT_EQ(countPatchNodes(), 0u);
        EXPECT_TRUE(log.contains("Vegetation cache cache.xml refused")) << log.text();
    }
}

TEST_F(VegetationCache, AMissingCacheOrCatalogueGivesNoVegetation)
{
    LogCapture log;
    loader->loadFromXml("no-such-cache.xml");
    EXPECT_TRUE(log.contains("Unable to create XML Reader"));
    writeWholeFile("cache.xml", "<n><g c=\"0 0 255\"><v p=\"1 0 1\"n=\"0 1 0\" /></g></n>");
    // A loader whose catalogue file is missing has no groups, so even a well-formed cache plants
    // nothing.
    VegetationLoader empty(device, "no-catalogue.xml");
    empty.quality = 3;
    empty.loadFromXml("cache.xml");
    EXPECT_EQ(countPatchNodes(), 0u);
    // This catalogue has the blue key but no vegetation entries.
    auto bare = loaderFor("<vegetationGroup color=\"0 0 255\" />");
    bare->quality = 3;
    bare->loadFromXml("cache.xml");
    EXPECT_EQ(countPatchNodes(), 0u) << "a group without entries makes no node";
}

} // namespace
