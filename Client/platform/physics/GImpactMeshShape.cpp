/*
 * Builds a movable concave shape in a fixed order. trianglesOf copies the mesh, btGImpactMeshShape
 * wraps those triangles, and the bounding tree is built before the node's world scale is applied.
 * Every later scale change refits that tree, so the bounds keep matching the scaled triangles.
 */
#include "platform/physics/GImpactMeshShape.h"

#include "platform/physics/MeshTriangles.h"
#include "platform/physics/TransformConversion.h"

#include <BulletCollision/Gimpact/btGImpactShape.h>

namespace physics
{

std::unique_ptr<GImpactMeshShape> GImpactMeshShape::create(irr::scene::ISceneNode* node, const irr::scene::IMesh* mesh,
                                                           float mass)
{
    // The node's name labels the log lines; without a node a generic label is used.
    std::unique_ptr<btTriangleMesh> triangles = trianglesOf(mesh, node ? node->getName() : "a GImpact shape");
    if (!triangles)
        return nullptr;
    auto gimpact = std::make_unique<btGImpactMeshShape>(triangles.get());
    // Builds the bounds once here, so a shape without a node to scale it by is still usable.
    gimpact->updateBound();
    std::unique_ptr<GImpactMeshShape> shape(new GImpactMeshShape(node, mass, std::move(gimpact), std::move(triangles)));
    if (node)
        shape->setLocalScaling(worldScaleOf(node));
    return shape;
}

GImpactMeshShape::GImpactMeshShape(irr::scene::ISceneNode* node, float mass, std::unique_ptr<btCollisionShape> shape,
                                   std::unique_ptr<btTriangleMesh> triangles)
    : CollisionShape(node, mass, std::move(shape), std::move(triangles))
{
}

void GImpactMeshShape::setLocalScaling(const irr::core::vector3df& scaling)
{
    CollisionShape::setLocalScaling(scaling);
    // The cast holds because create is the only caller of the private constructor and always
    // passes a btGImpactMeshShape.
    static_cast<btGImpactMeshShape*>(getBulletShape())->updateBound();
}

} // namespace physics
