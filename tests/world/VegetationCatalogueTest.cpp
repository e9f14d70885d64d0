/*
 * Tests how the loader reads its catalogue file. The tests cover group attributes with their
 * clamping, the colour and vector parsers, entry scales and rarities, the path prefix, duplicate
 * keys and stray entries, preload and clear, models too big for a batch, and a missing file. Each
 * case writes XML through loaderFor, which builds a fresh loader from it. The case then looks the
 * group up by its opaque key colour and checks the fields that were read.
 */
#include "VegetationFixture.h"

#include "support/LogCapture.h"
#include "world/VegetationParsing.h"

#include <CDynamicMeshBuffer.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace irr;

namespace
{

using VegetationCatalogue = VegetationFixture;

// kGreen is the key for color="0 255 0" with alpha 255.
const u32 kGreen = 0xFF00FF00;

// Each row: a group element's attributes and the density and ground-colour switch read.
TEST_F(VegetationCatalogue, GroupAttributesAreReadAndClamped)
{
    struct Case
    {
        const char* attributes;
        s32 density;
        bool groundColor;
    };
    // The traced results are: 0 or a missing density gives 1, while both 9 and -2 give 5.
    // useGroundColor holds only for the word "true" in any letter case, not for "yes" or "1".
    const Case cases[] = {
        {"density=\"0\"", 1, false},
        {"", 1, false},
        {"density=\"9\"", 5, false},
        {"density=\"-2\"", 5, false},
        {"density=\"3\" useGroundColor=\"TRUE\"", 3, true},
        {"useGroundColor=\"tRuE\"", 1, true},
        {"useGroundColor=\"yes\"", 1, false},
        {"useGroundColor=\"1\"", 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto loader = loaderFor(std::string("<vegetationGroup color=\"0 255 0\" ") + c.attributes + " />");
        const VegetationGroup* group = loader->findGroup(kGreen);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->density, c.density);
        EXPECT_EQ(group->useGroundColor, c.groundColor);
    }
}

TEST_F(VegetationCatalogue, GroupColourNeedsExactlyThreeTokens)
{
    struct Case
    {
        const char* color;
        bool accepted;
    };
    // Runs of spaces and leading or trailing spaces are accepted. Commas, two tokens, four tokens
    // and an empty string are all refused.
    const Case cases[] = {{"0  255   0", true}, {" 0 255 0 ", true},  {"0,255,0", false},
                          {"0 255", false},     {"0 255 0 7", false}, {"", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.color);
        LogCapture log;
        auto loader = loaderFor(std::string("<vegetationGroup color=\"") + c.color + "\" />");
        EXPECT_EQ(loader->findGroup(kGreen) != nullptr, c.accepted);
        // A refused colour adds no group at all, so the catalogue stays empty.
        EXPECT_EQ(loader->getGroups().size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(log.contains("Invalid color format for vegetation group"), !c.accepted);
    }
}

TEST_F(VegetationCatalogue, ColourAndVectorListsReadTheirNumbers)
{
    // "0x10" reads as 16 and "010" as 8, as in C integer literals. The value 300 keeps only its
    // low 8 bits, which gives 44.
    EXPECT_EQ(parseColor(L"0x10 010 300", L" "), video::SColor(255, 16, 8, 44));
    // Fewer than three numbers, and likewise an empty string, give opaque white.
    EXPECT_EQ(parseColor(L"1 2", L" "), video::SColor(255, 255, 255, 255));
    EXPECT_EQ(parseColor(L"", L" "), video::SColor(255, 255, 255, 255));
    // An unreadable colour token gives 0 for that channel, while the other two channels are still
    // read.
    EXPECT_EQ(parseColor(L"red 2 3", L" "), video::SColor(255, 0, 2, 3));
    EXPECT_EQ(parseVector3(L"0.5 -2 1e2", L" "), core::vector3df(0.5f, -2.f, 100.f));
    // An unreadable vector component gives 1 instead. Fewer than three components give (1, 1, 1)
    // overall.
    EXPECT_EQ(parseVector3(L"x 2 3", L" "), core::vector3df(1.f, 2.f, 3.f));
    EXPECT_EQ(parseVector3(L"2 3", L" "), core::vector3df(1.f, 1.f, 1.f));
}

TEST_F(VegetationCatalogue, EntriesKeepPositiveScalesAndRarities)
{
    auto loader = loaderFor("<vegetationGroup color=\"0 255 0\" minVertexColor=\"0x10 010 300\" "
                            "maxVertexColor=\"1 2\">"
                            "<vegetation model=\"tuft.obj\" minScale=\"0 -1 2\" rarity=\"0\" />"
                            "<vegetation model=\"tuft.obj\" rarity=\"-4\" disableGroundColor=\"True\" />"
                            "<vegetation model=\"tuft.obj\" rarity=\"7\" maxScale=\"2 3 4\" />"
                            "</vegetationGroup>");
    const VegetationGroup* group = loader->findGroup(kGreen);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->minVertexColor, video::SColor(255, 16, 8, 44));
    EXPECT_EQ(group->maxVertexColor, video::SColor(255, 255, 255, 255));
    ASSERT_EQ(group->entries.size(), 3u);
    // Each minScale component that is not positive becomes 1, so "0 -1 2" gives (1, 1, 2). Without
    // maxScale, the scale defaults to (1, 1, 1).
    EXPECT_EQ(group->entries[0]->minScale, core::vector3df(1, 1, 2));
    EXPECT_EQ(group->entries[0]->maxScale, core::vector3df(1, 1, 1));
    EXPECT_EQ(group->entries[2]->maxScale, core::vector3df(2, 3, 4));
    // Rarities of 0 and -4 are both raised to 1.
    EXPECT_EQ(group->entries[0]->rarity, 1);
    EXPECT_EQ(group->entries[1]->rarity, 1);
    EXPECT_EQ(group->entries[2]->rarity, 7);
    EXPECT_FALSE(group->entries[0]->disableGroundColor);
    // disableGroundColor accepts "True" in mixed case.
    EXPECT_TRUE(group->entries[1]->disableGroundColor);
    EXPECT_NE(group->entries[0]->mesh, nullptr);
}

TEST_F(VegetationCatalogue, PathPrefixIsPutBeforeModelNames)
{
    std::filesystem::create_directories(dir->file("plants"));
    // tuft2.obj exists only under plants/, not at the directory root.
    writeWholeFile(dir->file("plants/tuft2.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The prefix element stands between the two groups, so only the blue group's model names get
    // "plants/" put before them.
    auto loader = loaderFor("<vegetationGroup color=\"0 255 0\"><vegetation model=\"plants/tuft2.obj\" />"
                            "<vegetation model=\"tuft2.obj\" /></vegetationGroup>"
                            "<vegetationLoader pathPrefix=\"plants/\" />"
                            "<vegetationGroup color=\"0 0 255\"><vegetation model=\"tuft2.obj\" /></vegetationGroup>");
    const VegetationGroup* plain = loader->findGroup(kGreen);
    const VegetationGroup* prefixed = loader->findGroup(0xFF0000FF);
    ASSERT_TRUE(plain && prefixed);
    EXPECT_NE(plain->entries[0]->mesh, nullptr);
    // Without the prefix, "tuft2.obj" names no file, and the entry is kept with a null mesh.
    EXPECT_EQ(plain->entries[1]->mesh, nullptr);
    EXPECT_EQ(prefixed->entries[0]->mesh, plain->entries[0]->mesh) << "one file, loaded once";
}

// The second group of a key only collects the entries after it; a rejected group and an
// entry before any group leave the catalogue as it was.
TEST_F(VegetationCatalogue, FirstGroupOfAKeyStaysAndStrayEntriesAreIgnored)
{
    LogCapture log;
    // The trace is as follows. The leading entry warns and is dropped. The first green group keeps
    // density 2 and one entry. The second green group is logged but not stored, and its two
    // entries are not added to the first. The group with colour "1 2" is refused, and the entry
    // after it is dropped as well.
    auto loader = loaderFor("<vegetation model=\"tuft.obj\" />"
                            "<vegetationGroup color=\"0 255 0\" density=\"2\"><vegetation model=\"tuft.obj\" />"
                            "</vegetationGroup>"
                            "<vegetationGroup color=\"0 255 0\" density=\"4\"><vegetation model=\"tuft.obj\" />"
                            "<vegetation model=\"tuft.obj\" /></vegetationGroup>"
                            "<vegetationGroup color=\"1 2\" /><vegetation model=\"tuft.obj\" />");
    const VegetationGroup* group = loader->findGroup(kGreen);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->density, 2);
    EXPECT_EQ(group->entries.size(), 1u);
    EXPECT_EQ(loader->getGroups().size(), 1u);
    EXPECT_TRUE(log.contains("A vegetation entry before any vegetation group is ignored"));
    // The log shows the density-4 group being created, even though findGroup returns the density-2
    // one.
    EXPECT_TRUE(log.contains("Created vegetation group [Color: 0 255 0] [Density: 4]"));
}

// The catalogue's own root element has the entries' name: it is the catalogue, not an entry
// before any group, while an entry inside it that comes before a group still is one.
TEST_F(VegetationCatalogue, TheRootElementIsTheCatalogueAndNotAStrayEntry)
{
    struct Case
    {
        const char* name;
        std::string inside; // the root's content
        size_t entries;
        bool warned;
    };
    // The second entry closes with its own end tag, so an entry's end tag must not end the group;
    // both entries are still expected.
    const std::string group = "<vegetationGroup color=\"0 255 0\"><vegetation model=\"tuft.obj\" />"
                              "<vegetation model=\"tuft.obj\"></vegetation></vegetationGroup>";
    const Case cases[] = {
        {"a catalogue as the game ships it", "<vegetationLoader pathPrefix=\"\" />" + group, 2, false},
        {"a stray entry before the group", "<vegetation model=\"tuft.obj\" />" + group, 2, true},
        {"a stray entry with its own end tag", "<vegetation model=\"tuft.obj\"></vegetation>" + group, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The whole content sits inside a root element named "vegetation", the same name as an
        // entry.
        auto loader =
            loaderFor("<?xml version=\"1.0\"?>\n<!-- kinds -->\n<vegetation>\n" + c.inside + "\n</vegetation>\n");
        const VegetationGroup* found = loader->findGroup(kGreen);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->entries.size(), c.entries);
        EXPECT_EQ(log.contains("A vegetation entry before any vegetation group is ignored"), c.warned) << log.text();
    }
}

TEST_F(VegetationCatalogue, PreloadRebuildsTheSameCatalogueAndClearForgetsIt)
{
    // The constructor already reads two groups: the green one from oneGroup, with density 3,
    // ground colour and one entry, and an empty one.
    auto loader = loaderFor(oneGroup(3, true) + "<vegetationGroup color=\"9 9 9\" />");
    loader->setTerrainImage(makeImage(4, 4));
    // Reading the same file again yields the same two groups rather than four, with the green
    // group unchanged. It also leaves no terrain image set.
    loader->preload("plants.xml");
    const VegetationGroup* second = loader->findGroup(kGreen);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(loader->getGroups().size(), 2u);
    EXPECT_EQ(second->density, 3);
    EXPECT_EQ(second->entries.size(), 1u);
    EXPECT_EQ(loader->getTerrainImage(), nullptr);
    // The fixture's vector holds one reference. The test expects setTerrainImage to take another
    // and the two clear calls together to give back exactly one.
    const s32 before = images.back()->getReferenceCount();
    loader->setTerrainImage(images.back().get());
    loader->clear();
    loader->clear();
    EXPECT_EQ(images.back()->getReferenceCount(), before) << "released exactly once";
    EXPECT_TRUE(loader->getGroups().empty());
}

// The batches index with 16 bits: a model with 32-bit indices or more than 65,535 vertices
// cannot go into one.
TEST_F(VegetationCatalogue, ModelsTooLargeForABatchAreRefused)
{
    // The lambda registers a one-buffer mesh in the scene manager's mesh cache under a model name,
    // so no file on disk is needed. The local references drop at scope end while the cache keeps
    // its own.
    auto cache = [&](const char* name, scene::IMeshBuffer* buffer) {
        EngineRef<scene::SMesh> mesh = adoptRef(new scene::SMesh());
        mesh->addMeshBuffer(buffer);
        EngineRef<scene::SAnimatedMesh> animated = adoptRef(new scene::SAnimatedMesh(mesh.get()));
        smgr->getMeshCache()->addMesh(name, animated.get());
    };
    // This buffer has only three vertices, so only its 32-bit index type makes it too large.
    EngineRef<scene::CDynamicMeshBuffer> wide =
        adoptRef(new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT));
    for (u32 i = 0; i < 3; ++i)
    {
        wide->getVertexBuffer().push_back(
            video::S3DVertex(f32(i), 0, 0, 0, 1, 0, video::SColor(255, 255, 255, 255), 0, 0));
        wide->getIndexBuffer().push_back(i);
    }
    cache("wide.b3d", wide.get());
    // With 65535 vertices the model still fits, and with 65536 it does not.
    for (u32 count : {65535u, 65536u})
    {
        EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
        // set_used only sizes the vertex array; its contents play no part in the size limit.
        buffer->Vertices.set_used(count);
        buffer->Indices.push_back(0);
        buffer->Indices.push_back(1);
        buffer->Indices.push_back(2);
        cache(count == 65535u ? "fits.b3d" : "huge.b3d", buffer.get());
    }
    LogCapture log;
    auto loader = loaderFor("<vegetationGroup color=\"0 255 0\"><vegetation model=\"wide.b3d\" />"
                            "<vegetation model=\"huge.b3d\" /><vegetation model=\"fits.b3d\" /></vegetationGroup>");
    const VegetationGroup* group = loader->findGroup(kGreen);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->entries.size(), 3u);
    // Refused models stay in the group as entries, but with null meshes.
    EXPECT_EQ(group->entries[0]->mesh, nullptr);
    EXPECT_EQ(group->entries[1]->mesh, nullptr);
    EXPECT_NE(group->entries[2]->mesh, nullptr);
    EXPECT_TRUE(log.contains("Vegetation model 'wide.b3d' is too large for a batch and is not used"));
}

TEST_F(VegetationCatalogue, AMissingDefinitionsFileGivesAnEmptyCatalogue)
{
    LogCapture log;
    // The name is relative, so it is looked up in the fixture's fresh working directory, where no
    // such file exists.
    VegetationLoader loader(device, "nothing-here.xml");
    EXPECT_TRUE(loader.getGroups().empty());
    EXPECT_TRUE(log.contains("Unable to create XML Reader"));
    EXPECT_TRUE(log.contains("Preloading available vegetation.."));
}

} // namespace
