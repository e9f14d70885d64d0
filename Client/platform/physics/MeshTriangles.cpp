/*
 * Walks every buffer of an engine mesh three indices at a time and copies each triangle whose
 * indices and corners pass the checks into one btTriangleMesh. Added and skipped triangles are
 * counted across all buffers together. The whole mesh therefore gets a single summary log line,
 * and the result is null when nothing usable remains.
 */
#include "platform/physics/MeshTriangles.h"

#include "core/Logger.h"
#include "platform/physics/TransformConversion.h"

#include <cmath>

namespace physics
{
namespace
{

struct TriangleCount
{
    // Shared by every buffer of one mesh, so the totals cover the whole mesh.
    unsigned added = 0;
    unsigned skipped = 0;
};

bool isFinite(const irr::core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

irr::u32 indexAt(const irr::scene::IMeshBuffer& buffer, irr::u32 i)
{
    // Index buffers are either 16- or 32-bit. Only for 32-bit is the raw pointer reread as 32-bit
    // values; otherwise it is read as 16-bit indices.
    if (buffer.getIndexType() == irr::video::EIT_32BIT)
        return reinterpret_cast<const irr::u32*>(buffer.getIndices())[i];
    return buffer.getIndices()[i];
}

void addBuffer(const irr::scene::IMeshBuffer& buffer, btTriangleMesh& triangles, TriangleCount& count)
{
    const irr::u32 vertexCount = buffer.getVertexCount();
    // Drops a trailing partial triangle. For example, 8 indices give an indexCount of 6, so two
    // triangles are read and the last two indices are ignored.
    const irr::u32 indexCount = buffer.getIndexCount() - buffer.getIndexCount() % 3;
    for (irr::u32 i = 0; i < indexCount; i += 3)
    {
        irr::u32 a = indexAt(buffer, i), b = indexAt(buffer, i + 1), c = indexAt(buffer, i + 2);
        // The index checks come first, and the || short-circuits, so getPosition is never called
        // with an index past the vertex count.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount || !isFinite(buffer.getPosition(a)) ||
            !isFinite(buffer.getPosition(b)) || !isFinite(buffer.getPosition(c)))
        {
            ++count.skipped;
            continue;
        }
        // Duplicate vertices are kept: welding them would cost a search per vertex.
        triangles.addTriangle(toBullet(buffer.getPosition(a)), toBullet(buffer.getPosition(b)),
                              toBullet(buffer.getPosition(c)), false);
        ++count.added;
    }
}

} // namespace

std::unique_ptr<btTriangleMesh> trianglesOf(const irr::scene::IMesh* mesh, const char* what)
{
    if (!mesh)
    {
        Logger::getInstance().logf(1, "Physics: no mesh for %s, no collision shape made", what);
        return nullptr;
    }
    // 32-bit indices and 4-component vertices: no limit at 65,536 vertices.
    auto triangles = std::make_unique<btTriangleMesh>(true, true);
    TriangleCount count;
    for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
    {
        // A null buffer is skipped rather than dereferenced.
        if (const irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b))
            addBuffer(*buffer, *triangles, count);
    }
    // One line per mesh, not one per broken triangle.
    if (count.skipped > 0)
        Logger::getInstance().logf(1, "Physics: %u broken triangles of %s left out", count.skipped, what);
    // Both a mesh with no buffers and one whose every triangle was broken end here.
    if (count.added == 0)
    {
        Logger::getInstance().logf(1, "Physics: mesh of %s has no triangles, no collision shape made", what);
        return nullptr;
    }
    return triangles;
}

} // namespace physics
