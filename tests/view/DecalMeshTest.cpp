/*
 * Checks the geometry of the decal mesh the manager builds from the triangles its selector finds
 * inside the decal's box. Ground triangles reaching into the box are kept whole rather than
 * clipped, and corners shared by triangles are stored once. Each corner is lifted off the ground
 * by 0.01 of the box along its triangle's normal, and its texture coordinates come from the lifted
 * point's place in the box, turned by the rotation. Other tests cover refused sizes, an empty
 * selector, a zero normal, a scaled parent, the 65535-vertex limit of 16-bit indices and the
 * triangle buffer all decals share.
 */
#include "DecalFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

using namespace irr;

namespace
{

// Allowed error for float comparisons of positions and texture coordinates.
const f32 kTolerance = 0.0001f;

// Distinct corner positions, compared exactly: the decal must store a shared corner once.
std::set<std::tuple<f32, f32, f32>> distinctPositions(const std::vector<video::S3DVertex>& vertices)
{
    std::set<std::tuple<f32, f32, f32>> positions;
    for (const video::S3DVertex& v : vertices)
        positions.insert({v.Pos.X, v.Pos.Y, v.Pos.Z});
    return positions;
}

// One texture rotation in degrees and the texture coordinates expected at each corner under it.
struct RotationCase
{
    f32 degrees;
    // Texture coordinates of a corner at (cx, cz) of the box's x-z square, both 0..1.
    core::vector2df (*uv)(f32 cx, f32 cz);
};

} // namespace

// A quarter turn about the normal turns the picture: u follows z and v follows x; half a turn
// mirrors both.
TEST_F(DecalFixture, FlatGroundDecalLiesJustAboveTheGroundWithTheTextureAcrossItsBox)
{
    // At 0 degrees u grows with x and v falls with z; each lambda maps a corner's fractions across
    // the box to its expected (u, v).
    const RotationCase cases[] = {
        {0, [](f32 cx, f32 cz) { return core::vector2df(cx, 1 - cz); }},
        {90, [](f32 cx, f32 cz) { return core::vector2df(cz, cx); }},
        {180, [](f32 cx, f32 cz) { return core::vector2df(1 - cx, cz); }},
    };
    addFlatGround(10, 2);
    // The box spans x from -1 to 3 and z from -3 to 1, while grid lines lie on even values, so the
    // whole cells reached run from -2 to 4 and from -4 to 2; corners fall outside the box and
    // their fractions leave 0..1, e.g. x = -2 gives cx = (-2 + 1) / 4 = -0.25.
    const core::vector3df centre(1, 0, -1), size(4, 4, 4), min = centre - size / 2;
    for (const RotationCase& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        scene::DecalSceneNode* node = decal(centre, size, core::vector3df(0, 1, 0), c.degrees);
        ASSERT_NE(node, nullptr);
        const std::vector<video::S3DVertex> vertices = worldVertices(node);
        // The 3 x 3 cells the box reaches, as 18 whole triangles on 16 shared corners.
        EXPECT_EQ(bufferOf(node)->getIndexCount(), 54u);
        ASSERT_EQ(vertices.size(), 16u);
        EXPECT_EQ(distinctPositions(vertices).size(), 16u);
        for (const video::S3DVertex& v : vertices)
        {
            EXPECT_NEAR(v.Pos.Y, 0.01f * size.Y, kTolerance); // lifted off the ground by 0.01 of the box
            // Grid points lie on even X, so the remainder by 2 is 0.
            EXPECT_NEAR(std::remainder(v.Pos.X, 2.0f), 0, kTolerance); // on the ground's grid
            const core::vector2df expected = c.uv((v.Pos.X - min.X) / size.X, (v.Pos.Z - min.Z) / size.Z);
            EXPECT_NEAR(v.TCoords.X, expected.X, kTolerance) << v.Pos.X << " " << v.Pos.Z;
            EXPECT_NEAR(v.TCoords.Y, expected.Y, kTolerance) << v.Pos.X << " " << v.Pos.Z;
        }
        node->remove();
    }
}

TEST_F(DecalFixture, GroundTriangleReachingPartlyIntoTheBoxStaysWholeWithCoordinatesBeyondTheTexture)
{
    // One ground cell of 100 spans -50 to 50, so the 10-wide box lies inside its two triangles.
    addFlatGround(1, 100);
    scene::DecalSceneNode* node = decal(core::vector3df(0, 0, 0), core::vector3df(10, 10, 10));
    ASSERT_NE(node, nullptr);
    const std::vector<video::S3DVertex> vertices = worldVertices(node);
    // Both triangles are kept whole: 4 shared corners, 6 indices, every corner at ±50 in x and z.
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(bufferOf(node)->getIndexCount(), 6u);
    for (const video::S3DVertex& v : vertices)
    {
        EXPECT_NEAR(std::fabs(v.Pos.X), 50, kTolerance);
        EXPECT_NEAR(std::fabs(v.Pos.Z), 50, kTolerance);
        // Coordinates run from the box's edges, so a corner at x = 50 gets u = (50 + 5) / 10 =
        // 5.5, far past the texture.
        EXPECT_NEAR(v.TCoords.X, (v.Pos.X + 5) / 10, kTolerance);
        EXPECT_NEAR(v.TCoords.Y, 1 - (v.Pos.Z + 5) / 10, kTolerance);
    }
}

// On uneven ground every corner is lifted along the normal of its own triangle, not straight
// up, and its texture coordinates are those of the lifted point.
TEST_F(DecalFixture, BumpyGroundCornersAreLiftedAlongTheirTriangleNormals)
{
    scene::IMeshSceneNode* ground = addBumpyGround();
    // The box spans -4.25 to 4.25 in x and z, past the whole grid from -4 to 4, and -2 to 4 in y,
    // around every bump from 0 to 1.6; so all 32 triangles (96 indices) and all 25 grid points are
    // taken.
    const core::vector3df centre(0, 1, 0), size(8.5f, 6, 8.5f), min = centre - size / 2;
    scene::DecalSceneNode* node = decal(centre, size);
    ASSERT_NE(node, nullptr);
    const std::vector<video::S3DVertex> vertices = worldVertices(node);
    ASSERT_EQ(vertices.size(), 25u);
    EXPECT_EQ(bufferOf(node)->getIndexCount(), 96u);

    scene::IMeshBuffer* groundBuffer = ground->getMesh()->getMeshBuffer(0);
    for (const video::S3DVertex& v : vertices)
    {
        // The batch scaled the normal by the box's size along with the positions.
        const core::vector3df n = (v.Normal / size).normalize();
        // Taking the lift of 0.01 of the box along the normal away again gives the ground corner.
        const core::vector3df corner = v.Pos - n * size * 0.01f;
        // Grid points lie at x = -4 + 2i, so i = (x + 4) / 2, rounded to the nearest whole index.
        const int i = static_cast<int>(std::lround((corner.X + 4) / 2));
        const int j = static_cast<int>(std::lround((corner.Z + 4) / 2));
        SCOPED_TRACE(testing::Message() << "corner " << i << "," << j);
        EXPECT_NEAR(corner.X, -4 + 2 * i, kTolerance);
        EXPECT_NEAR(corner.Z, -4 + 2 * j, kTolerance);
        EXPECT_NEAR(corner.Y, bump(i, j), kTolerance);
        bool normalOfATriangleAtTheCorner = false;
        // Looks through every ground triangle for one that has this corner and whose normal is the
        // one the corner was lifted along.
        for (u32 t = 0; t < groundBuffer->getIndexCount(); t += 3)
        {
            const video::S3DVertex* g = static_cast<const video::S3DVertex*>(groundBuffer->getVertices());
            const core::triangle3df tri(g[groundBuffer->getIndices()[t]].Pos, g[groundBuffer->getIndices()[t + 1]].Pos,
                                        g[groundBuffer->getIndices()[t + 2]].Pos);
            const bool atCorner = tri.pointA.equals(corner, kTolerance) || tri.pointB.equals(corner, kTolerance) ||
                                  tri.pointC.equals(corner, kTolerance);
            normalOfATriangleAtTheCorner |= atCorner && tri.getNormal().normalize().equals(n, kTolerance);
        }
        EXPECT_TRUE(normalOfATriangleAtTheCorner);
        // The lift n * size * 0.01 divided by the box size adds 0.01 * n to the corner's
        // fractions, which is how the lifted point's coordinates differ from the ground corner's.
        EXPECT_NEAR(v.TCoords.X, (corner.X - min.X) / size.X + 0.01f * n.X, kTolerance);
        EXPECT_NEAR(v.TCoords.Y, 1 - ((corner.Z - min.Z) / size.Z + 0.01f * n.Z), kTolerance);
    }
}

TEST_F(DecalFixture, SizeThatIsNotAPositiveFiniteBoxGivesNoDecal)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
    // Zero, negative, not-a-number and infinite extents, each on one axis.
    const core::vector3df sizes[] = {{0, 1, 1}, {1, -2, 1}, {1, 1, 0}, {nan, 1, 1}, {1, inf, 1}};
    addFlatGround(4, 2);
    for (const core::vector3df& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.X << " " << size.Y << " " << size.Z);
        LogCapture log;
        EXPECT_EQ(decal(core::vector3df(0, 0, 0), size), nullptr);
        EXPECT_TRUE(log.contains("Decal refused"));
    }
    EXPECT_EQ(decalCount(), 0u);
}

TEST_F(DecalFixture, EmptySelectorGivesNoDecalButAnEmptyBoxGivesAnEmptyOne)
{
    // With nothing in the selector no decal is made at all.
    EXPECT_EQ(decal(core::vector3df(0, 0, 0), core::vector3df(2, 2, 2)), nullptr);
    addFlatGround(4, 2);
    // With ground present but the box at (100, 100), far off it, the decal exists with an empty
    // buffer.
    scene::DecalSceneNode* away = decal(core::vector3df(100, 0, 100), core::vector3df(2, 2, 2));
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(bufferOf(away)->getVertexCount(), 0u);
}

TEST_F(DecalFixture, ZeroNormalProjectsStraightDown)
{
    addBumpyGround();
    const core::vector3df centre(0.5f, 1, -0.5f), size(5, 5, 5);
    scene::DecalSceneNode* upNode = decal(centre, size, core::vector3df(0, 1, 0));
    // A zero normal must give the same corners and coordinates as straight up, in the same order.
    scene::DecalSceneNode* zeroNode = decal(centre, size, core::vector3df(0, 0, 0));
    ASSERT_NE(upNode, nullptr);
    ASSERT_NE(zeroNode, nullptr);
    const std::vector<video::S3DVertex> up = worldVertices(upNode), zero = worldVertices(zeroNode);
    ASSERT_EQ(zero.size(), up.size());
    ASSERT_FALSE(up.empty());
    for (std::size_t i = 0; i < up.size(); ++i)
    {
        EXPECT_TRUE(zero[i].Pos.equals(up[i].Pos, kTolerance));
        EXPECT_NEAR(zero[i].TCoords.X, up[i].TCoords.X, kTolerance);
        EXPECT_NEAR(zero[i].TCoords.Y, up[i].TCoords.Y, kTolerance);
    }
}

// The node undoes its parent's scale; a flat parent (scale 0 on an axis) is taken as 1 there
// instead of dividing by zero.
TEST_F(DecalFixture, DecalUnderAScaledParentKeepsItsSizeAndAFlatAxisCountsAsOne)
{
    addFlatGround(10, 2);
    scene::ISceneNode* parent = smgr->addEmptySceneNode(nullptr, -1);
    parent->setPosition(core::vector3df(2, 0, 2));
    parent->setScale(core::vector3df(2, 0, 4));
    parent->updateAbsolutePosition();
    scene::DecalSceneNode* node = manager->createDecal(texture, core::vector3df(4, 0, 6), core::vector3df(4, 4, 4),
                                                       core::vector3df(0, 1, 0), 0, parent, 0, 0, false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), parent);
    // The node's scale is the inverse of the parent's, 1/2 on x and 1/4 on z, and 1 on the flat y
    // axis; its position (4 - 2) / 2 = 1 and (6 - 2) / 4 = 1 brings it back to world (4, 0, 6).
    EXPECT_TRUE(node->getScale().equals(core::vector3df(0.5f, 1, 0.25f)));
    EXPECT_TRUE(node->getPosition().equals(core::vector3df(1, 0, 1)));
    node->updateAbsolutePosition();
    EXPECT_TRUE(node->getAbsolutePosition().equals(core::vector3df(4, 0, 6)));
    // No world coordinate becomes infinite or not a number through the flat axis.
    for (const video::S3DVertex& v : worldVertices(node))
        EXPECT_TRUE(std::isfinite(v.Pos.X) && std::isfinite(v.Pos.Y) && std::isfinite(v.Pos.Z));
}

// A box full of separate triangles would need more corners than 16-bit indices reach: the
// triangles that do not fit are left out, and the buffer stays whole and drawable.
TEST_F(DecalFixture, DecalStopsAtTheVerticesOneBufferHolds)
{
    // Two buffers of 10923 separate triangles make 21846 triangles and 65538 corners, three past
    // the 65535 a 16-bit index reaches, while each buffer alone holds 32769 vertices. Triangles
    // stand 0.06 apart, 150 to a row, spanning about 9 x 9, all inside the 10-wide box at (4.5,
    // 4.5).
    const u32 perBuffer = 10923, spacingCells = 150;
    EngineRef<scene::SMesh> mesh = adoptRef(new scene::SMesh());
    for (u32 b = 0; b < 2; ++b)
    {
        EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
        for (u32 t = 0; t < perBuffer; ++t)
        {
            const u32 k = b * perBuffer + t;
            const f32 x = (k % spacingCells) * 0.06f, z = (k / spacingCells) * 0.06f;
            for (const core::vector3df& p :
                 {core::vector3df(x, 0, z), core::vector3df(x, 0, z + 0.02f), core::vector3df(x + 0.02f, 0, z)})
            {
                // Every triangle gets three vertices of its own, so no corner is shared and none
                // can be stored once for two triangles.
                buffer->Indices.push_back(static_cast<u16>(buffer->Vertices.size()));
                buffer->Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 1, 0), 0xFFFFFFFF, {0, 0}));
            }
        }
        mesh->addMeshBuffer(buffer.get());
    }
    scene::ISceneNode* holder = smgr->addEmptySceneNode();
    EngineRef<scene::ITriangleSelector> selector = adoptRef(smgr->createTriangleSelector(mesh.get(), holder));
    manager->getSelector()->addTriangleSelector(selector.get());

    LogCapture log;
    scene::DecalSceneNode* node = decal(core::vector3df(4.5f, 0, 4.5f), core::vector3df(10, 10, 10));
    ASSERT_NE(node, nullptr);
    scene::IMeshBuffer* buffer = bufferOf(node);
    // 21845 triangles of three corners make exactly 65535 vertices, with indices 0 to 65534.
    EXPECT_EQ(buffer->getVertexCount(), 65535u);
    EXPECT_EQ(buffer->getIndexCount(), 65535u);
    u32 highest = 0;
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        highest = core::max_<u32>(highest, buffer->getIndices()[i]);
    EXPECT_EQ(highest, 65534u);
    EXPECT_TRUE(log.contains("Decal mesh full at 65535 vertices: 1 of 21846 triangles left out"));
}

// Bullet holes come many times a second: they share one triangle buffer of the selector's
// size, and a box over the whole ground still gets every triangle.
TEST_F(DecalFixture, DecalsShareOneTriangleBufferThatHoldsEveryTriangleOfTheBox)
{
    addFlatGround(100, 1); // 20,000 triangles
    // Twenty small decals made one after another leave the shared buffer at the selector's
    // triangle count, 20000, without growing.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_NE(decal(core::vector3df(i - 10.5f, 0, 3.5f), core::vector3df(1.4f, 1.4f, 1.4f)), nullptr);
        EXPECT_EQ(manager->triangleCapacity(), 20000u);
    }
    // A box of 101 over ground from -50 to 50 takes all 20000 triangles, 60000 indices on the 101
    // x 101 grid points, within the same capacity.
    scene::DecalSceneNode* whole = decal(core::vector3df(0, 0, 0), core::vector3df(101, 4, 101));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(bufferOf(whole)->getIndexCount(), 60000u);
    EXPECT_EQ(bufferOf(whole)->getVertexCount(), 101u * 101u);
    EXPECT_EQ(manager->triangleCapacity(), 20000u);
}
