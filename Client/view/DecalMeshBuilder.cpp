#include "view/DecalMeshBuilder.h"

#include "core/Logger.h"

#include <algorithm>

using namespace irr;

DecalMeshBuilder::DecalMeshBuilder(scene::IMeshManipulator* manipulator) : manipulator(manipulator) {}

s32 DecalMeshBuilder::gather(scene::ITriangleSelector* source, const core::aabbox3df& box)
{
    // Room for the whole selector: a selector may skip a block of triangles that does not fit
    // and go on, so a smaller buffer could lose part of the box without telling. The buffer
    // grows only when the selector does and is otherwise reused from decal to decal.
    const std::size_t total = static_cast<std::size_t>(std::max(source->getTriangleCount(), 0));
    if (triangles.size() < total)
        triangles.resize(total);
    s32 count = 0;
    source->getTriangles(triangles.data(), static_cast<s32>(total), count, box, nullptr);
    return count;
}

bool DecalMeshBuilder::intoCube(const core::triangle3df& triangle, const core::matrix4& transform,
                                core::vector3df (&corners)[3])
{
    const f32* m = transform.pointer();
    // One axis of the three corners; false when all three lie beyond the same face on it.
    auto axis = [&triangle, m](int a, f32(&value)[3]) {
        const core::vector3df* points[3] = {&triangle.pointA, &triangle.pointB, &triangle.pointC};
        for (int k = 0; k < 3; ++k)
            value[k] = points[k]->X * m[a] + points[k]->Y * m[4 + a] + points[k]->Z * m[8 + a] + m[12 + a];
        return !((value[0] > 1 && value[1] > 1 && value[2] > 1) || (value[0] < 0 && value[1] < 0 && value[2] < 0));
    };
    // x and z first: most triangles a selector hands over lie beside the box and are dropped
    // before the other axes are worked out.
    f32 x[3], y[3], z[3];
    if (!axis(0, x) || !axis(2, z) || !axis(1, y))
        return false;
    for (int k = 0; k < 3; ++k)
        corners[k].set(x[k], y[k], z[k]);
    return true;
}

bool DecalMeshBuilder::addTriangle(const core::triangle3df& triangle, const core::vector3df (&corners)[3])
{
    // Counting the new corners costs lookups: only worth it once the buffer is nearly full.
    if (vertices.size() + 3 > MaxVertices)
    {
        u32 unknown = 0;
        for (const core::vector3df& corner : corners)
            unknown += points.count(corner) == 0 ? 1 : 0;
        if (vertices.size() + unknown > MaxVertices)
            return false;
    }
    if (indices.size() + 3 > MaxIndices)
        return false;
    const core::vector3df normal =
        (triangle.pointB - triangle.pointA).crossProduct(triangle.pointC - triangle.pointA).normalize();
    for (const core::vector3df& corner : corners)
        indices.push_back(vertexFor(corner, normal));
    return true;
}

u16 DecalMeshBuilder::vertexFor(const core::vector3df& point, const core::vector3df& normal)
{
    const auto known = points.lower_bound(point);
    if (known != points.end() && !(point < known->first))
        return known->second;
    const u16 index = static_cast<u16>(vertices.size());
    points.emplace_hint(known, point, index);
    const core::vector3df lifted = point + normal * 0.01f;
    vertices.push_back(
        video::S3DVertex(lifted, normal, video::SColor(0xFFFFFFFF), core::vector2df(lifted.X, 1 - lifted.Z)));
    return index;
}

EngineRef<scene::CBatchingMesh> DecalMeshBuilder::build(scene::ITriangleSelector* source, const core::aabbox3df& box,
                                                        const core::matrix4& projection)
{
    const s32 count = gather(source, box);
    const core::vector3df size = box.MaxEdge - box.MinEdge;
    core::matrix4 toCube;
    toCube.setScale(core::vector3df(1 / size.X, 1 / size.Y, 1 / size.Z));
    toCube.setTranslation(-box.MinEdge / size);
    const core::matrix4 turnedCube = projection * toCube; // the box onto the cube, then turned

    points.clear();
    vertices.clear();
    indices.clear();
    core::vector3df corners[3];
    for (s32 i = 0; i < count; ++i)
        if (intoCube(triangles[i], turnedCube, corners) && !addTriangle(triangles[i], corners))
        {
            Logger::getInstance().logf(1, "Decal mesh full at %u vertices: %d of %d triangles left out",
                                       static_cast<u32>(vertices.size()), count - i, count);
            break;
        }

    EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
    buffer->append(vertices.data(), static_cast<u32>(vertices.size()), indices.data(),
                   static_cast<u32>(indices.size()));
    core::matrix4 unproject;
    projection.getInverse(unproject);
    manipulator->transform(buffer.get(), unproject);

    // The unit cube onto a box of the decal's size centred on the origin.
    core::matrix4 fromCube;
    toCube.getInverse(fromCube);
    fromCube.setTranslation(-size / 2);
    EngineRef<scene::CBatchingMesh> mesh = adoptRef(new scene::CBatchingMesh());
    mesh->addMeshBuffer(buffer.get(), fromCube);
    mesh->finalize();
    return mesh;
}
