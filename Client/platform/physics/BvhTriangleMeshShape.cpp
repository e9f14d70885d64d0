/*
 * Makes static triangle-mesh collision shapes in three ways: from a node's mesh, from triangles
 * already gathered, or from a prebuilt hierarchy that is shared. Each path keeps alive the
 * triangle data that its Bullet shape reads, and each yields null on empty input.
 */
#include "platform/physics/BvhTriangleMeshShape.h"

#include "core/Logger.h"
#include "platform/physics/MeshTriangles.h"
#include "platform/physics/TransformConversion.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace physics
{

std::unique_ptr<BvhTriangleMeshShape> BvhTriangleMeshShape::create(irr::scene::ISceneNode* node,
                                                                   const irr::scene::IMesh* mesh, float mass)
{
    // The node's name if there is one, used only to label log lines.
    const char* what = node ? node->getName() : "a BVH shape";
    // The mass is only reported; the constructor passes 0 whatever the caller asked for.
    if (mass != 0.f)
        Logger::getInstance().logf(1, "Physics: a triangle mesh of %s cannot move, mass %f ignored", what, mass);
    // A missing mesh or a mesh with no triangles gives null here, and fromTriangles has already
    // logged why.
    std::unique_ptr<BvhTriangleMeshShape> shape = fromTriangles(node, trianglesOf(mesh, what));
    // With no node there is no scale to read, so the scaling stays at (1, 1, 1).
    if (shape && node)
        shape->setLocalScaling(worldScaleOf(node));
    return shape;
}

std::unique_ptr<BvhTriangleMeshShape> BvhTriangleMeshShape::fromTriangles(irr::scene::ISceneNode* node,
                                                                          std::unique_ptr<btTriangleMesh> triangles)
{
    // A null mesh and a mesh with zero triangles are both refused, since Bullet cannot build a
    // hierarchy over nothing.
    if (!triangles || triangles->getNumTriangles() == 0)
    {
        Logger::getInstance().logf(1, "Physics: no triangles for %s, no collision shape made",
                                   node ? node->getName() : "a BVH shape");
        return nullptr;
    }
    // The arguments are quantized bounding boxes and building the hierarchy now. The Bullet shape
    // reads the triangles in place, so they move into the wrapper with it.
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
    return std::unique_ptr<BvhTriangleMeshShape>(new BvhTriangleMeshShape(node, std::move(bvh), std::move(triangles)));
}

std::unique_ptr<BvhTriangleMeshShape> BvhTriangleMeshShape::fromBvh(irr::scene::ISceneNode* node,
                                                                    std::shared_ptr<const TriangleBvh> bvh)
{
    if (!bvh)
    {
        Logger::getInstance().logf(1, "Physics: no triangles for %s, no collision shape made",
                                   node ? node->getName() : "a BVH shape");
        return nullptr;
    }
    // Not built: the shape reads the shared hierarchy, which it does not own.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(bvh->getTriangles(), true, false);
    // The wrapper keeps the shared_ptr, so the hierarchy and its triangles outlive this shape even
    // if every other holder lets go.
    shape->setOptimizedBvh(bvh->getHierarchy());
    return std::unique_ptr<BvhTriangleMeshShape>(
        new BvhTriangleMeshShape(node, std::move(shape), nullptr, std::move(bvh)));
}

// Mass is fixed at 0, which makes every body built on this shape static.
BvhTriangleMeshShape::BvhTriangleMeshShape(irr::scene::ISceneNode* node, std::unique_ptr<btCollisionShape> shape,
                                           std::unique_ptr<btTriangleMesh> triangles,
                                           std::shared_ptr<const TriangleBvh> bvh)
    : CollisionShape(node, 0.f, std::move(shape), std::move(triangles), nullptr, std::move(bvh))
{
}

} // namespace physics
