/*
 * Builds small SMeshBuffer meshes in code for the simplifier tests. makeBuffer is the shared end
 * point: it turns a position list and a 16-bit index list into standard vertices with an up
 * normal, opaque white colour and texture coordinates (x, z), then recomputes the box. The quad
 * and cube pass fixed tables to it. The grid and soup seed the game's shared generator first, so
 * the same seed and arguments give the same mesh. makeStrip fills its buffer directly so that it
 * can put a texture in layer 0.
 */
#include "MeshFixtures.h"

#include "core/GameRandom.h"

using namespace irr;

namespace fixtures
{

EngineRef<scene::SMeshBuffer> makeBuffer(const std::vector<core::vector3df>& positions, const std::vector<u16>& indices)
{
    EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
    for (const core::vector3df& p : positions)
        buffer->Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 1, 0), video::SColor(255, 255, 255, 255),
                                                    core::vector2df(p.X, p.Z)));
    for (u16 i : indices)
        buffer->Indices.push_back(i);
    // The box is recomputed only once every vertex is in, so it covers all positions.
    buffer->recalculateBoundingBox();
    return buffer;
}

EngineRef<scene::SMeshBuffer> makeQuad()
{
    return makeBuffer({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3});
}

EngineRef<scene::SMeshBuffer> makeCube()
{
    std::vector<core::vector3df> p;
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z, so corner 5 (binary 101) is (1, -1, 1)
    // and corner 6 (binary 110) is (-1, 1, 1).
    for (int i = 0; i < 8; ++i)
        p.push_back(core::vector3df(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f));
    // Faces -x, +x, -y, +y, -z, +z, each as two triangles.
    return makeBuffer(p, {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                          2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6});
}

EngineRef<scene::SMeshBuffer> makeGrid(int n, unsigned seed, float jitter, int holePercent)
{
    // Seeding first ties heights, holes and diagonals to the seed and to the fixed order of draws
    // below.
    gameSrand(seed);
    std::vector<core::vector3df> p;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            p.push_back(core::vector3df(static_cast<f32>(x), jitter * gameRandUnit(), static_cast<f32>(z)));
    std::vector<u16> idx;
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            // A kept cell takes two draws (hole, then diagonal) and a skipped cell takes one, so
            // holePercent changes every later draw.
            if (gameRand() % 100 < holePercent)
                continue;
            // Vertices are row-major, so a is the cell's low corner, b is +x, c is +z and d is
            // diagonal; with n = 6, x = 1 and z = 2 they are 13, 14, 19 and 20.
            const u16 a = static_cast<u16>(z * n + x), b = static_cast<u16>(a + 1), c = static_cast<u16>(a + n),
                      d = static_cast<u16>(a + n + 1);
            // An odd draw splits the cell along a-d and an even one along b-c.
            if (gameRand() % 2)
                idx.insert(idx.end(), {a, c, d, a, d, b});
            else
                idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    return makeBuffer(p, idx);
}

EngineRef<scene::SMeshBuffer> makeSoup(int vertexCount, int triangleCount, unsigned seed)
{
    gameSrand(seed);
    std::vector<core::vector3df> p;
    for (int i = 0; i < vertexCount; ++i)
        p.push_back(core::vector3df(gameRandUnit() * 4, gameRandUnit() * 4, gameRandUnit() * 4));
    std::vector<u16> idx;
    // Triples with a repeated corner are thrown away and drawn again, so the number of draws
    // depends on the seed.
    while (static_cast<int>(idx.size()) < triangleCount * 3)
    {
        const u16 a = static_cast<u16>(gameRand() % vertexCount), b = static_cast<u16>(gameRand() % vertexCount),
                  c = static_cast<u16>(gameRand() % vertexCount);
        if (a != b && b != c && a != c)
            idx.insert(idx.end(), {a, b, c});
    }
    return makeBuffer(p, idx);
}

EngineRef<scene::SMeshBuffer> makeStrip(u32 vertexCount, u32 indexCount, video::ITexture* texture)
{
    EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
    for (u32 i = 0; i < vertexCount; ++i)
        buffer->Vertices.push_back(video::S3DVertex(static_cast<f32>(i), 0, 0, 0, 1, 0, video::SColor(255, 255, 255, 255),
                                                    0, 0));
    for (u32 i = 0; i < indexCount; ++i)
        buffer->Indices.push_back(static_cast<u16>(i % vertexCount));
    buffer->getMaterial().setTexture(0, texture);
    buffer->recalculateBoundingBox();
    return buffer;
}

} // namespace fixtures
