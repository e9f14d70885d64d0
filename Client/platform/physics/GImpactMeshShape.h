#pragma once

#include "platform/physics/CollisionShape.h"

namespace physics
{

// A GImpact triangle-mesh shape: concave and movable, for bodies that fall and drive
// (tanks, projectiles, wreck parts). Built from the real triangles of an engine mesh;
// the local scaling starts at the node's absolute scale.
class GImpactMeshShape : public CollisionShape
{
public:
    // Null, with a log line, when the mesh is missing or has no usable triangle.
    static std::unique_ptr<GImpactMeshShape> create(irr::scene::ISceneNode* node, const irr::scene::IMesh* mesh,
                                                    float mass);

    // GImpact keeps a bounding-box tree of its triangles; it is refitted here.
    void setLocalScaling(const irr::core::vector3df& scaling) override;

private:
    GImpactMeshShape(irr::scene::ISceneNode* node, float mass, std::unique_ptr<btCollisionShape> shape,
                     std::unique_ptr<btTriangleMesh> triangles);
};

} // namespace physics
