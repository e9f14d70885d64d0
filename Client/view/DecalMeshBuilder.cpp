#include "view/DecalMeshBuilder.h"

#include "core/Logger.h"

#include <algorithm>

using namespace irr;

namespace
{

bool beyondOneFace(const core::vector3df (&p)[3])
{
    auto all = [&p](auto beyond) { return beyond(p[0]) && beyond(p[1]) && beyond(p[2]); };
    return all([](const core::vector3df& v) { return v.X > 1; }) ||
           all([](const core::vector3df& v) { return v.Y > 1; }) ||
           all([](const core::vector3df& v) { return v.Z > 1; }) ||
           all([](const core::vector3df& v) { return v.X < 0; }) ||
           all([](const core::vector3df& v) { return v.Y < 0; }) ||
           all([](const core::vector3df& v) { return v.Z < 0; });
}

} // namespace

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

u16 DecalMeshBuilder::vertexFor(const core::vector3df& point, const core::vector3df& normal, scene::SMeshBuffer& buffer)
{
    const auto known = points.lower_bound(point);
    if (known != points.end() && !(point < known->first))
        return known->second;
    const u16 index = static_cast<u16>(buffer.Vertices.size());
    points.emplace_hint(known, point, index);
    const core::vector3df lifted = point + normal * 0.01f;
    buffer.Vertices.push_back(
        video::S3DVertex(lifted, normal, video::SColor(0xFFFFFFFF), core::vector2df(lifted.X, 1 - lifted.Z)));
    return index;
}

bool DecalMeshBuilder::addTriangle(const core::triangle3df& triangle, Cut& cut)
{
    core::vector3df corners[3] = {triangle.pointA, triangle.pointB, triangle.pointC};
    for (core::vector3df& corner : corners)
        cut.intoCube.transformVect(corner);
    // Most triangles a selector hands over lie outside the box: reject them before any other work.
    if (beyondOneFace(corners))
        return true;
    u32 unknown = 0;
    for (const core::vector3df& corner : corners)
        unknown += points.count(corner) == 0 ? 1 : 0;
    if (cut.buffer.Vertices.size() + unknown > MaxVertices || cut.buffer.Indices.size() + 3 > MaxIndices)
        return false;
    const core::vector3df normal =
        (triangle.pointB - triangle.pointA).crossProduct(triangle.pointC - triangle.pointA).normalize();
    for (const core::vector3df& corner : corners)
        cut.buffer.Indices.push_back(vertexFor(corner, normal, cut.buffer));
    return true;
}

EngineRef<scene::CBatchingMesh> DecalMeshBuilder::build(scene::ITriangleSelector* source, const core::aabbox3df& box,
                                                        const core::matrix4& projection)
{
    const s32 count = gather(source, box);
    const core::vector3df size = box.MaxEdge - box.MinEdge;
    core::matrix4 toCube;
    toCube.setScale(core::vector3df(1 / size.X, 1 / size.Y, 1 / size.Z));
    toCube.setTranslation(-box.MinEdge / size);

    EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
    Cut cut{projection * toCube, *buffer}; // the box onto the cube, then turned
    points.clear();
    for (s32 i = 0; i < count; ++i)
        if (!addTriangle(triangles[i], cut))
        {
            Logger::getInstance().logf(1, "Decal mesh full at %u vertices: %d of %d triangles left out",
                                       buffer->getVertexCount(), count - i, count);
            break;
        }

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
