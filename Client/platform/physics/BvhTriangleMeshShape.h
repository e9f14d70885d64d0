#pragma once

#include "platform/physics/CollisionShape.h"
#include "platform/physics/TriangleBvh.h"

#include <memory>

namespace physics
{

// A static triangle mesh with a bounding-volume hierarchy (quantized boxes): terrain,
// scenery and walls. Bullet cannot move such a shape, so its bodies are always static:
// a positive mass is refused with a log line and the shape gets mass 0.
class BvhTriangleMeshShape : public CollisionShape
{
public:
    // From the real triangles of the node's mesh; the local scaling starts at the
    // node's absolute scale. Null, with a log line, when the mesh is missing or has no
    // usable triangle.
    static std::unique_ptr<BvhTriangleMeshShape> create(irr::scene::ISceneNode* node, const irr::scene::IMesh* mesh,
                                                        float mass = 0.f);

    // From triangles the caller has gathered itself, already in world scale (the
    // terrain scales its vertices by the node's scale): local scaling stays (1, 1, 1).
    // Null, with a log line, for no triangles.
    static std::unique_ptr<BvhTriangleMeshShape> fromTriangles(irr::scene::ISceneNode* node,
                                                               std::unique_ptr<btTriangleMesh> triangles);

    // From triangles and a hierarchy built before, shared with the other shapes made from
    // them; as fromTriangles otherwise. Null, with a log line, for no hierarchy.
    static std::unique_ptr<BvhTriangleMeshShape> fromBvh(irr::scene::ISceneNode* node,
                                                         std::shared_ptr<const TriangleBvh> bvh);

private:
    BvhTriangleMeshShape(irr::scene::ISceneNode* node, std::unique_ptr<btCollisionShape> shape,
                         std::unique_ptr<btTriangleMesh> triangles, std::shared_ptr<const TriangleBvh> bvh = nullptr);
};

} // namespace physics
