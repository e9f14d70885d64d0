#pragma once

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>

namespace physics
{

// Static triangles with their bounding-volume hierarchy, built once and shared by every
// shape made from them (`BvhTriangleMeshShape::fromBvh`): the hierarchy is most of what a
// map's terrain body costs, and the same map joined again has the same triangles. Bullet
// only reads the two while it tests collisions. Each shape holds a share, so they outlive
// the last body made from them. Not copyable.
class TriangleBvh
{
public:
    // Null, with a log line naming `what`, for no triangles.
    static std::shared_ptr<TriangleBvh> build(std::unique_ptr<btTriangleMesh> triangles, const char* what);

    TriangleBvh(const TriangleBvh&) = delete;
    TriangleBvh& operator=(const TriangleBvh&) = delete;

    btTriangleMesh* getTriangles() const { return triangles.get(); }
    btOptimizedBvh* getHierarchy() const { return hierarchy.get(); }

private:
    explicit TriangleBvh(std::unique_ptr<btTriangleMesh> triangles);

    // Declared first: the hierarchy is destroyed before the triangles it was built over.
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btOptimizedBvh> hierarchy;
};

} // namespace physics
