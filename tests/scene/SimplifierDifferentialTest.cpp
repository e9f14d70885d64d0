// The fast simplifier must give exactly what the plain scan gives: same vertices (bit for
// bit), same triangles in the same order, after every step of a level-of-detail chain.
#include "MeshFixtures.h"
#include "ReferenceSimplifier.h"

#include "scene/ProgressiveMeshBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace irr;

namespace
{

::testing::AssertionResult sameResult(scene::IMeshBuffer* fast, const ReferenceSimplifier::Result& reference)
{
    if (fast->getVertexCount() != reference.positions.size())
        return ::testing::AssertionFailure()
               << "vertex count " << fast->getVertexCount() << " vs " << reference.positions.size();
    if (fast->getIndexCount() != reference.indices.size())
        return ::testing::AssertionFailure()
               << "index count " << fast->getIndexCount() << " vs " << reference.indices.size();
    for (u32 v = 0; v < fast->getVertexCount(); ++v)
    {
        if (std::memcmp(&fast->getPosition(v), &reference.positions[v], sizeof(core::vector3df)) != 0 ||
            std::memcmp(&fast->getTCoords(v), &reference.tcoords[v], sizeof(core::vector2df)) != 0)
            return ::testing::AssertionFailure() << "vertex " << v << " differs";
    }
    const u16* indices = fast->getIndices();
    for (u32 i = 0; i < fast->getIndexCount(); ++i)
        if (indices[i] != reference.indices[i])
            return ::testing::AssertionFailure()
                   << "index " << i << ": " << indices[i] << " vs " << reference.indices[i];
    return ::testing::AssertionSuccess();
}

// Contracts both through the level chain the LOD nodes use (7/8, 6/8, 5/8, 4/8 of the
// triangles) and on to a quarter and to nothing, comparing after every step.
void compareChain(scene::SMeshBuffer* source, const std::string& name)
{
    scene::ProgressiveMeshBuffer fast(source);
    ReferenceSimplifier reference(source);
    ASSERT_EQ(fast.getTriangleCount(), reference.triangleCount()) << name;
    const u32 total = fast.getTriangleCount();
    // Two empty results are the same: a mesh without triangles would prove nothing.
    ASSERT_GT(total, 1u) << name;
    const u32 targets[] = {total * 7 / 8, total * 6 / 8, total * 5 / 8, total / 2, total / 4, 0};
    for (u32 target : targets)
    {
        fast.contract(target);
        reference.contract(target);
        EngineRef<scene::IMeshBuffer> result = fast.getMeshBuffer();
        EXPECT_TRUE(sameResult(result.get(), reference.getResult())) << name << " at target " << target;
    }
    EXPECT_LT(fast.getTriangleCount(), total) << name << ": the chain removed nothing";
}

} // namespace

TEST(SimplifierDifferential, MatchesPlainScanOnRandomGridsWithHolesAndTies)
{
    for (unsigned seed = 1; seed <= 120; ++seed)
    {
        const int n = 3 + static_cast<int>(seed % 10);
        // Every third grid is flat: all interior costs are equal and only the order decides.
        const float jitter = seed % 3 == 0 ? 0.0f : 0.05f * static_cast<float>(seed % 7);
        EngineRef<scene::SMeshBuffer> grid = fixtures::makeGrid(n, seed, jitter, static_cast<int>(seed % 4) * 10);
        compareChain(grid.get(), "grid seed " + std::to_string(seed));
    }
}

TEST(SimplifierDifferential, MatchesPlainScanOnNonManifoldTriangleSoups)
{
    for (unsigned seed = 1; seed <= 80; ++seed)
    {
        EngineRef<scene::SMeshBuffer> soup =
            fixtures::makeSoup(6 + static_cast<int>(seed % 20), 10 + static_cast<int>(seed % 40), seed);
        compareChain(soup.get(), "soup seed " + std::to_string(seed));
    }
}

// Larger meshes: the queue is several levels deep, and vertices collect enough triangles
// and edges that their lists outgrow the room they started with and move.
TEST(SimplifierDifferential, MatchesPlainScanOnLargerGridsAndDenseSoups)
{
    const struct
    {
        int n;
        float jitter;
        int holePercent;
    } grids[] = {{24, 0.3f, 0}, {28, 0.0f, 10}, {32, 0.15f, 25}};
    unsigned seed = 500;
    for (const auto& grid : grids)
    {
        EngineRef<scene::SMeshBuffer> mesh = fixtures::makeGrid(grid.n, ++seed, grid.jitter, grid.holePercent);
        compareChain(mesh.get(), "large grid " + std::to_string(grid.n));
    }
    // Few vertices, many triangles: every vertex is in dozens of triangles.
    for (unsigned soupSeed = 1; soupSeed <= 4; ++soupSeed)
    {
        EngineRef<scene::SMeshBuffer> soup = fixtures::makeSoup(12 + static_cast<int>(soupSeed) * 5, 300, soupSeed);
        compareChain(soup.get(), "dense soup " + std::to_string(soupSeed));
    }
}
