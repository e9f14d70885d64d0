/*
 * Builds the shared triangle hierarchy once. Empty input gets a log line and null; otherwise a
 * quantized btOptimizedBvh is built over the triangles, inside the bounds that a
 * btBvhTriangleMeshShape computes for them.
 */
#include "platform/physics/TriangleBvh.h"

#include "core/Logger.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace physics
{

std::shared_ptr<TriangleBvh> TriangleBvh::build(std::unique_ptr<btTriangleMesh> triangles, const char* what)
{
    if (!triangles || triangles->getNumTriangles() == 0)
    {
        Logger::getInstance().logf(1, "Physics: no triangles for %s, no collision shape made", what);
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<TriangleBvh> made(new TriangleBvh(std::move(triangles)));
    // Built in the bounds a shape of these triangles would build its own hierarchy in.
    const btBvhTriangleMeshShape bounds(made->triangles.get(), true, false);
    made->hierarchy = std::make_unique<btOptimizedBvh>();
    made->hierarchy->build(made->triangles.get(), true, bounds.getLocalAabbMin(), bounds.getLocalAabbMax());
    return made;
}

TriangleBvh::TriangleBvh(std::unique_ptr<btTriangleMesh> trianglesIn) : triangles(std::move(trianglesIn)) {}

} // namespace physics
