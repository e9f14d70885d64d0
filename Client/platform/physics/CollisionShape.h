#pragma once

#include "core/EngineRef.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <irrlicht.h>

#include <memory>

namespace physics
{

// A Bullet collision shape built on a scene node, with the mass that the body made
// from it will have. The node and the mass travel with the shape into the body
// (`PhysicsWorld::addRigidBody`); the shape holds a counted reference to the node
// (grab) until it dies, so a node removed from the scene stays a valid object for as
// long as its body exists. The node may be null for a body that moves nothing.
//
// The shape owns every Bullet object behind it: the btCollisionShape, the triangle data
// it reads and, for compound shapes, their children. Not copyable.
class CollisionShape
{
public:
    virtual ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;

    irr::scene::ISceneNode* getNode() const { return node.get(); }
    float getMass() const { return mass; }
    btCollisionShape* getBulletShape() const { return shape.get(); }

    // Scales the collision geometry only; the node keeps its own scale. A shape made
    // from a node starts with the node's absolute scale. Set it before the body is
    // made: the body's inertia is computed once from the scaled shape. A component
    // that is zero or not finite is refused with a log line.
    virtual void setLocalScaling(const irr::core::vector3df& scaling);
    irr::core::vector3df getLocalScaling() const;

    // Bullet's local inertia of the shape for its mass (zero for a static shape).
    btVector3 localInertia() const;

protected:
    // `triangles` and `child` are objects that `bulletShape` reads; the shape keeps
    // them alive and destroys them after it. `shared`: what it reads that other shapes
    // read too; the shape holds a share until after it is destroyed.
    CollisionShape(irr::scene::ISceneNode* node, float mass, std::unique_ptr<btCollisionShape> bulletShape,
                   std::unique_ptr<btTriangleMesh> triangles = nullptr,
                   std::unique_ptr<btCollisionShape> child = nullptr, std::shared_ptr<const void> shared = nullptr);

private:
    EngineRef<irr::scene::ISceneNode> node;
    float mass;
    // Declared before `shape` so that they are destroyed after it.
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> child;
    std::shared_ptr<const void> shared;
    std::unique_ptr<btCollisionShape> shape;
};

} // namespace physics
