// Golden results worked out by hand from the collapse rules, and malformed input.
#include "MeshFixtures.h"

#include "scene/ProgressiveMeshBuffer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace irr;

namespace
{

// Reads positions through getPosition, so it works for any vertex type.
std::vector<core::vector3df> positionsOf(scene::IMeshBuffer* buffer)
{
    std::vector<core::vector3df> result;
    for (u32 v = 0; v < buffer->getVertexCount(); ++v)
        result.push_back(buffer->getPosition(v));
    return result;
}

// Widens every index to u32. A 32-bit buffer is read through a u32 view of getIndices and a 16-bit
// one directly, so results of both widths compare as plain vectors.
std::vector<u32> indicesOf(scene::IMeshBuffer* buffer)
{
    std::vector<u32> result;
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        result.push_back(buffer->getIndexType() == video::EIT_32BIT
                             ? reinterpret_cast<const u32*>(buffer->getIndices())[i]
                             : buffer->getIndices()[i]);
    return result;
}

} // namespace

// All four border edges of the flat quad cost 1000 except 0->1: its own penalty plane
// x = 0 holds both ends. It collapses first: vertex 0 goes, vertex 1 moves to (0, 0, 0.5)
// and takes the mean texture coordinates; triangle (0,1,2) dies, (0,2,3) becomes (1,2,3).
TEST(ProgressiveMeshBuffer, QuadCollapsesItsFirstBorderEdgeToTheMidpoint)
{
    EngineRef<scene::SMeshBuffer> quad = fixtures::makeQuad();
    scene::ProgressiveMeshBuffer simplifier(quad.get());
    // Four border edges plus the diagonal 0-2 that both triangles share.
    EXPECT_EQ(simplifier.getEdgeCount(), 5u);

    // The target equals the current two triangles, so nothing collapses and the indices stay as
    // built.
    simplifier.contract(2);
    EngineRef<scene::IMeshBuffer> unchanged = simplifier.getMeshBuffer();
    EXPECT_EQ(indicesOf(unchanged.get()), (std::vector<u32>{0, 1, 2, 0, 2, 3}));

    // One collapse of edge 0->1 removes triangle (0,1,2) and reaches the target of 1.
    simplifier.contract(1);
    EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
    // Vertex 0 is gone, and the survivors keep their order under new numbers 0, 1, 2. So the
    // surviving triangle (1,2,3) reads 0, 1, 2.
    EXPECT_EQ(positionsOf(result.get()), (std::vector<core::vector3df>{{0, 0, 0.5f}, {1, 0, 1}, {1, 0, 0}}));
    // The texture coordinates are the x and z of (0,0,0) and (0,0,1), so their mean is (0, 0.5).
    EXPECT_EQ(result->getTCoords(0), core::vector2df(0, 0.5f));
    EXPECT_EQ(indicesOf(result.get()), (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(result->getIndexType(), video::EIT_16BIT);
}

// In the closed cube a side edge costs 128 for each triangle of `from` whose plane misses
// `to` by 2 (32 x 2^2); the cheapest edges cost 128 and the earliest made is 4->6 (from
// the first triangle). Contracted to 10 it removes exactly that edge's two triangles.
TEST(ProgressiveMeshBuffer, CubeToTenRemovesTheEarliestCheapestEdge)
{
    EngineRef<scene::SMeshBuffer> cube = fixtures::makeCube();
    scene::ProgressiveMeshBuffer simplifier(cube.get());
    // 12 triangles have 36 sides, and in a closed mesh each edge is shared by two of them, giving
    // 18.
    EXPECT_EQ(simplifier.getEdgeCount(), 18u);

    simplifier.contract(12);
    EXPECT_EQ(simplifier.getTriangleCount(), 12u);

    simplifier.contract(10);
    EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
    // Corner 4 at (-1,-1,1) is gone and corner 6 now sits at the midpoint (-1,0,1). Old corners 5,
    // 6 and 7 shift down to 4, 5 and 6.
    EXPECT_EQ(positionsOf(result.get()),
              (std::vector<core::vector3df>{
                  {-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, 1}, {-1, 0, 1}, {1, 1, 1}}));
    // Triangles (0,4,6) and (4,7,6) are gone, and the rest keep their order. Each 4 becomes 6
    // before renumbering, so (0,5,4) reads 0, 4, 5 and (4,5,7) reads 5, 4, 6.
    EXPECT_EQ(indicesOf(result.get()), (std::vector<u32>{0, 5, 2, 1, 3, 6, 1, 6, 4, 0, 1, 4, 0, 4, 5,
                                                         2, 5, 6, 2, 6, 3, 0, 2, 3, 0, 3, 1, 5, 4, 6}));
}

TEST(ProgressiveMeshBuffer, SingleTriangleToZeroLeavesAnEmptyBuffer)
{
    EngineRef<scene::SMeshBuffer> triangle = fixtures::makeBuffer({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    scene::ProgressiveMeshBuffer simplifier(triangle.get());
    EXPECT_EQ(simplifier.getEdgeCount(), 3u);
    // Once the only triangle is gone, no vertex is referenced, so none is kept.
    simplifier.contract(0);
    EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
    EXPECT_EQ(result->getVertexCount(), 0u);
    EXPECT_EQ(result->getIndexCount(), 0u);
}

// Tangents, binormals, colours and the material ride along unchanged.
TEST(ProgressiveMeshBuffer, ResultCarriesTheWholeVertexOfItsType)
{
    EngineRef<scene::SMeshBufferTangents> source = adoptRef(new scene::SMeshBufferTangents());
    // Bit 0 of i gives x and the higher bit gives z, so vertex 3 is at (1, 0, 1).
    for (int i = 0; i < 4; ++i)
        source->Vertices.push_back(video::S3DVertexTangents(core::vector3df(f32(i & 1), 0, f32(i >> 1)),
                                                            core::vector3df(0, 1, 0), video::SColor(255, 10, 20, 30),
                                                            core::vector2df(0, 0), core::vector3df(1, 0, 0),
                                                            core::vector3df(0, 0, 1)));
    for (u16 i : {0, 2, 1, 1, 2, 3})
        source->Indices.push_back(i);
    source->getMaterial().Shininess = 7.0f;
    scene::ProgressiveMeshBuffer simplifier(source.get());
    // One collapse removes one of the two triangles and leaves three vertices.
    simplifier.contract(1);
    EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
    ASSERT_EQ(result->getVertexType(), video::EVT_TANGENTS);
    ASSERT_EQ(result->getVertexCount(), 3u);
    // This cast is valid only because the vertex type was asserted above.
    const video::S3DVertexTangents* v = static_cast<const video::S3DVertexTangents*>(result->getVertices());
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(v[i].Tangent, core::vector3df(1, 0, 0));
        EXPECT_EQ(v[i].Binormal, core::vector3df(0, 0, 1));
        EXPECT_EQ(v[i].Color, video::SColor(255, 10, 20, 30));
    }
    EXPECT_EQ(result->getMaterial().Shininess, 7.0f);
}

// Malformed buffers: nothing reads outside the source, and the bad triangles are left out
// with a log line.
TEST(ProgressiveMeshBuffer, MalformedTrianglesAreLeftOutWithALogLine)
{
    struct Case
    {
        const char* name;
        std::vector<u16> indices;
        u32 keptTriangles;
    };
    // The quad has 4 vertices, so 900 is out of range. (0,1,1) repeats a corner. Five indices
    // leave two over. The empty list has nothing to drop.
    const std::vector<Case> cases = {
        {"index beyond the vertices", {0, 1, 2, 0, 2, 900}, 1},
        {"repeated corner", {0, 1, 1, 0, 2, 3}, 1},
        {"trailing partial triangle", {0, 1, 2, 0, 2}, 1},
        {"no indices at all", {}, 0},
    };
    for (const Case& c : cases)
    {
        EngineRef<scene::SMeshBuffer> buffer =
            fixtures::makeBuffer({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, c.indices);
        LogCapture log;
        scene::ProgressiveMeshBuffer simplifier(buffer.get());
        EXPECT_EQ(simplifier.getTriangleCount(), c.keptTriangles) << c.name;
        // The log check follows the dropped count both ways: a log line without drops, or drops
        // without a log line, both fail.
        EXPECT_EQ(log.contains("malformed triangles"), simplifier.getDroppedTriangleCount() > 0) << c.name;
        simplifier.contract(0);
        EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
        // Every output index must address a vertex of the output itself.
        for (u32 index : indicesOf(result.get()))
            EXPECT_LT(index, result->getVertexCount()) << c.name;
    }
}

TEST(ProgressiveMeshBuffer, ReadsThirtyTwoBitIndicesAsSuch)
{
    // A 6 x 6 grid with no holes has 25 cells, so it has 50 triangles.
    EngineRef<scene::SMeshBuffer> grid16 = fixtures::makeGrid(6, 3, 0.3f, 0);
    EngineRef<scene::CDynamicMeshBuffer> grid32 =
        adoptRef(new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT));
    // The same vertices and indices go into a buffer that stores 32-bit indices, so only the index
    // width differs.
    for (u32 v = 0; v < grid16->getVertexCount(); ++v)
        grid32->getVertexBuffer().push_back(grid16->Vertices[v]);
    for (u32 i = 0; i < grid16->getIndexCount(); ++i)
        grid32->getIndexBuffer().push_back(grid16->Indices[i]);

    scene::ProgressiveMeshBuffer from16(grid16.get());
    scene::ProgressiveMeshBuffer from32(grid32.get());
    from16.contract(20);
    from32.contract(20);
    EngineRef<scene::IMeshBuffer> result16 = from16.getMeshBuffer();
    EngineRef<scene::IMeshBuffer> result32 = from32.getMeshBuffer();
    EXPECT_EQ(from32.getDroppedTriangleCount(), 0u);
    EXPECT_EQ(positionsOf(result16.get()), positionsOf(result32.get()));
    // The same input must give the same positions and indices whatever its index width.
    EXPECT_EQ(indicesOf(result16.get()), indicesOf(result32.get()));
}

// NaN positions give NaN costs; those edges sort last and contraction still ends.
TEST(ProgressiveMeshBuffer, NaNPositionsDoNotBreakContraction)
{
    EngineRef<scene::SMeshBuffer> grid = fixtures::makeGrid(5, 4, 0.2f, 0);
    // In a 5-wide grid, vertex 7 is x = 2, z = 1 (7 = 1 * 5 + 2).
    grid->Vertices[7].Pos.Y = std::nanf("");
    scene::ProgressiveMeshBuffer simplifier(grid.get());
    const u32 before = simplifier.getTriangleCount();
    // The 4 x 4 cells give 32 triangles, so the target is 16. The check allows overshoot, because
    // one collapse can remove two triangles.
    simplifier.contract(before / 2);
    EXPECT_LE(simplifier.getTriangleCount(), before / 2);
    simplifier.contract(0);
    EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
    for (u32 index : indicesOf(result.get()))
        EXPECT_LT(index, result->getVertexCount());
}

TEST(ProgressiveMeshBuffer, NullSourceGivesAnEmptyResult)
{
    // Even with a null source, getMeshBuffer must return a buffer that can be queried.
    scene::ProgressiveMeshBuffer simplifier(nullptr);
    simplifier.contract(0);
    EngineRef<scene::IMeshBuffer> result = simplifier.getMeshBuffer();
    EXPECT_EQ(result->getIndexCount(), 0u);
}
