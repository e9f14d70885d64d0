/*
 * Tests tree growth from designs read as text. Each design is loaded through generatorFromText and
 * grown with generateTree from a side count, a seed, a leaf flag and a cutoff level; the resulting
 * mesh buffer and leaf list are then checked. The fixture keeps every loaded generator and drops
 * them all in TearDown, and Grown drops each grown mesh when its scope ends. Cases cover the noise
 * table, side counts per level, a hand-worked seed, repeatability, cutoff, the design reader's
 * contexts and designs that would grow without bound.
 */
#include "TreeDesignFixtures.h"

#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;
using scene::CTreeGenerator;
using scene::STreeMesh;

namespace
{

class TreeGeneratorTest : public NullDeviceFixture
{
protected:
    // Every loaded generator stays in owned until TearDown, so raw pointers from load stay valid
    // for the whole test body, and one test may load several designs.
    CTreeGenerator* load(const std::string& design)
    {
        CTreeGenerator* generator = generatorFromText(fileSystem, design);
        owned.push_back(generator);
        return generator;
    }
    // Each generator is dropped before the base fixture's teardown runs.
    void TearDown() override
    {
        for (CTreeGenerator* generator : owned)
            generator->drop();
        NullDeviceFixture::TearDown();
    }
    std::vector<CTreeGenerator*> owned;
};

// Releases a grown tree at the end of a scope.
struct Grown
{
    // Takes over the one reference passed in; the destructor drops it unchecked, so the mesh must
    // not be null and a Grown must not be copied.
    explicit Grown(STreeMesh* mesh) : mesh(mesh) {}
    ~Grown() { mesh->drop(); }
    STreeMesh* operator->() const { return mesh; }
    STreeMesh* mesh;
};

TEST(TreeNoise, MatchesTheIntegerNoiseTable)
{
    // Fixed noise values for chosen integers, each checked to within 1e-6.
    const struct
    {
        s32 n;
        f32 value;
    } cases[] = {{0, -0.281791f}, {1, -0.226373f}, {2, 0.293633f}, {42, -0.473736f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CTreeGenerator::noise(c.n), c.value, 1e-6f) << "n = " << c.n;
}

TEST_F(TreeGeneratorTest, SidesShrinkWithTheLevel)
{
    const struct
    {
        s32 radialSegments;
        s32 sides[4]; // levels 4, 3, 2, 1 of a four-level design
    } cases[] = {{8, {8, 6, 5, 4}}, {4, {4, 3, 3, 3}}};
    CTreeGenerator* fourLevels = load("<tree><root ref=\"1\" levels=\"4\" /></tree>");
    ASSERT_EQ(fourLevels->getLevels(), 4);
    for (const auto& c : cases)
    {
        // Growing sets the side counts that sidesAt reads afterwards. They match (s - 3) * level /
        // levels + 3 in integer steps: 8 sides over 4 levels give 5 * 4 / 4 + 3 = 8, 15 / 4 + 3 =
        // 6, 10 / 4 + 3 = 5 and 5 / 4 + 3 = 4. The temporary Grown drops the tree at the end of
        // the statement.
        Grown(fourLevels->generateTree(c.radialSegments, 0, false, 0));
        for (s32 level = 4; level >= 1; --level)
            EXPECT_EQ(fourLevels->sidesAt(level), c.sides[4 - level]) << c.radialSegments << " at level " << level;
    }
}

// Counts and the first ring vertex of seed 1234 were worked out by hand from the noise and
// the draw order, not by running this code.
TEST_F(TreeGeneratorTest, GoldenSeedGrowsTheWorkedOutTree)
{
    CTreeGenerator* generator = load(kGoldenDesign);
    // With 8 sides the level-2 trunk has rings of 9, and each level-1 branch has (8 - 3) * 1 / 2 +
    // 3 = 5 sides, so rings of 6. That gives 18 + 2 * 12 = 42 vertices and 8 * 6 + 2 * 5 * 6 = 108
    // indices, and the first child's second ring begins at vertex 24.
    Grown tree(generator->generateTree(8, 1234, true, 0));
    scene::SMeshBuffer& buffer = *tree->MeshBuffer;
    EXPECT_EQ(buffer.getVertexCount(), 42u);
    EXPECT_EQ(buffer.getIndexCount(), 108u);
    EXPECT_EQ(tree->Leaves.size(), 9u);
    EXPECT_NEAR(buffer.Vertices[0].Pos.X, 1.0127743f, 1e-5f);
    EXPECT_NEAR(buffer.Vertices[0].Pos.Y, 0.f, 1e-6f);
    EXPECT_NEAR(buffer.Vertices[0].Pos.Z, 0.f, 1e-6f);
    // Ring layout: s + 1 vertices a ring, the last repeating the first with u = 1.
    EXPECT_EQ(buffer.Vertices[8].Pos, buffer.Vertices[0].Pos);
    EXPECT_FLOAT_EQ(buffer.Vertices[8].TCoords.X, 1.f);
    // The trunk's second ring starts at vertex 9, so the first quad is the two triangles 0, 9, 1
    // and 9, 10, 1.
    const u16 firstQuad[6] = {0, 9, 1, 9, 10, 1};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.Indices[i], firstQuad[i]) << "index " << i;
    // Level-1 branches taper to a point.
    EXPECT_FLOAT_EQ(buffer.Vertices[18 + 6].Pos.getDistanceFrom(buffer.Vertices[18 + 6 + 1].Pos), 0.f);
}

TEST_F(TreeGeneratorTest, SameSeedIsByteEqualAndLeavesMoveNoBranch)
{
    CTreeGenerator* generator = load(kGoldenDesign);
    // first and again share seed and flags; bare differs only in having leaves off, and other only
    // in its seed.
    Grown first(generator->generateTree(8, 77, true, 0));
    Grown again(generator->generateTree(8, 77, true, 0));
    Grown bare(generator->generateTree(8, 77, false, 0));
    Grown other(generator->generateTree(8, 78, true, 0));
    const scene::SMeshBuffer& a = *first->MeshBuffer;
    const scene::SMeshBuffer& b = *again->MeshBuffer;
    ASSERT_EQ(a.getVertexCount(), b.getVertexCount());
    EXPECT_EQ(std::memcmp(a.Vertices.const_pointer(), b.Vertices.const_pointer(),
                          a.getVertexCount() * sizeof(video::S3DVertex)),
              0);
    ASSERT_EQ(first->Leaves.size(), again->Leaves.size());
    for (u32 i = 0; i < first->Leaves.size(); ++i)
        EXPECT_EQ(first->Leaves[i].Position, again->Leaves[i].Position);
    // Grown without leaves, the branch vertices are byte-equal to those grown with them, and the
    // leaf list is empty.
    ASSERT_EQ(bare->MeshBuffer->getVertexCount(), a.getVertexCount());
    EXPECT_TRUE(bare->Leaves.empty());
    EXPECT_EQ(std::memcmp(a.Vertices.const_pointer(), bare->MeshBuffer->Vertices.const_pointer(),
                          a.getVertexCount() * sizeof(video::S3DVertex)),
              0);
    EXPECT_NE(other->MeshBuffer->Vertices[0].Pos, a.Vertices[0].Pos) << "another seed, another tree";
}

TEST_F(TreeGeneratorTest, CutoffLevelLeavesOutTheFinestBranches)
{
    CTreeGenerator* generator = load(kGoldenDesign);
    // Leaves are off in this call, so the empty leaf list follows from that flag as well as from
    // the cutoff.
    Grown reduced(generator->generateTree(4, 1234, false, 1));
    // Only the level-2 trunk: ((4 - 3) * 2 / 2) + 3 = 4 sides, two rings of 5.
    EXPECT_EQ(reduced->MeshBuffer->getVertexCount(), 10u);
    EXPECT_TRUE(reduced->Leaves.empty());
}

// Element contexts: a single value against a range, an element that ends without its end
// tag, a root naming no branch.
TEST_F(TreeGeneratorTest, DesignReaderFollowsItsContexts)
{
    // Branch 3 has a single length and a radius range. Its one child's level attribute is read as
    // a single relative level, and its count gives only a min.
    CTreeGenerator* ranges = load(R"(<tree><branch id="3"><length value="7" /><radius min="1" max="2" />
        <child ref="3" level="-2"><count min="4" /></child></branch><root ref="3" levels="5" /></tree>)");
    ASSERT_EQ(ranges->getBranches().size(), 1u);
    const CTreeGenerator::SBranch& branch = **ranges->getBranches().begin();
    EXPECT_EQ(branch.Id, 3);
    EXPECT_TRUE(branch.Length.Single);
    EXPECT_FLOAT_EQ(branch.Length.Min, 7.f);
    EXPECT_FALSE(branch.Radius.Single);
    EXPECT_FLOAT_EQ(branch.Radius.Max, 2.f);
    ASSERT_EQ(branch.Children.size(), 1u);
    const CTreeGenerator::SBranchChild& child = *branch.Children.begin();
    EXPECT_TRUE(child.RelativeLevel.Single);
    EXPECT_EQ(child.RelativeLevel.Min, -2);
    EXPECT_FALSE(child.Count.Single);
    EXPECT_EQ(child.Count.Min, 4);
    EXPECT_EQ(child.Count.Max, 0) << "a missing max reads 0";
    EXPECT_EQ(ranges->getRootBranch(), 3);
    EXPECT_EQ(ranges->getLevels(), 5);

    // The empty-element child never ends: it swallows the leaf and is dropped at the end.
    CTreeGenerator* open = load(R"(<tree><branch id="1"><child ref="1" /><leaf></leaf></branch>
        <root ref="1" /></tree>)");
    ASSERT_EQ(open->getBranches().size(), 1u);
    EXPECT_TRUE((*open->getBranches().begin())->Children.empty());
    EXPECT_TRUE((*open->getBranches().begin())->Leaves.empty());

    // Root 9 names no branch, so growing yields an empty buffer and no leaves, not a failure.
    CTreeGenerator* rootless = load(R"(<tree><branch id="1"><length value="5" /></branch><root ref="9" /></tree>)");
    Grown nothing(rootless->generateTree(8, 1, true, 0));
    EXPECT_EQ(nothing->MeshBuffer->getVertexCount(), 0u);
    EXPECT_TRUE(nothing->Leaves.empty());
}

TEST_F(TreeGeneratorTest, AxisReadsAnySeparatorAndIsNormalised)
{
    // Commas, spaces, semicolons and tabs all separate the numbers. Lengths 1, 2 and 3 along Y all
    // come out as the unit Y axis.
    for (const char* axis : {"0,1,0", "0 2 0", "0;\t3 ,0"})
    {
        CTreeGenerator* generator =
            load(std::string("<tree><branch id=\"1\"><leaf><axis value=\"") + axis +
                 "\" /><anchor value=\"1\" /></leaf></branch><root ref=\"1\" levels=\"1\" /></tree>");
        Grown tree(generator->generateTree(8, 1, true, 0));
        ASSERT_EQ(tree->Leaves.size(), 1u) << axis;
        EXPECT_TRUE(tree->Leaves[0].HasAxis);
        EXPECT_EQ(tree->Leaves[0].Axis, core::vector3df(0.f, 1.f, 0.f)) << axis;
        // Hung from its anchor: the base at the branch's end plus half the leaf's height.
        EXPECT_FLOAT_EQ(tree->Leaves[0].Position.Y, 10.f + 5.f) << axis;
    }
}

// A child that does not lower the level, a count beyond reason and a buffer that would
// overflow its 16-bit indices: the tree stops growing, the program goes on.
TEST_F(TreeGeneratorTest, RunawayDesignsStopGrowing)
{
    // Branch 1 names itself at relative level 0, and branch 2, which the root never reaches, does
    // the same through a relativeLevel element. With 3 levels and 8 sides the trunk has rings of
    // 9, so 18 vertices means no child grew.
    CTreeGenerator* looping = load(R"(<tree><branch id="1"><length value="2" /><radius value="1" />
        <child ref="1" level="0" /></branch><branch id="2"><child ref="1"><relativeLevel value="0" /></child>
        </branch><root ref="1" levels="3" /></tree>)");
    Grown once(looping->generateTree(8, 1, true, 0));
    EXPECT_EQ(once->MeshBuffer->getVertexCount(), 18u) << "the trunk alone";

    // Asking for 100000 self-children fills the buffer past 60000 vertices but not past
    // MaxVertices, and every index written stays below the vertex count.
    CTreeGenerator* bushy = load(R"(<tree><branch id="1"><length value="2" /><radius value="1" />
        <child ref="1"><count value="100000" /></child></branch><root ref="1" levels="3" /></tree>)");
    Grown full(bushy->generateTree(8, 1, false, 0));
    EXPECT_LE(full->MeshBuffer->getVertexCount(), CTreeGenerator::MaxVertices);
    EXPECT_GT(full->MeshBuffer->getVertexCount(), 60000u);
    for (u32 i = 0; i < full->MeshBuffer->getIndexCount(); ++i)
        ASSERT_LT(full->MeshBuffer->Indices[i], full->MeshBuffer->getVertexCount());
}

} // namespace
