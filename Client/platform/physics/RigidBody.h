#pragma once

#include "platform/physics/CollisionShape.h"
#include "platform/physics/NodeMotionState.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <irrlicht.h>

#include <memory>
#include <optional>
#include <string>

namespace physics
{

class PhysicsWorld;
class RaycastVehicle;

// Bullet's collision filter: two bodies collide only when each one's group is in the
// other's mask.
struct CollisionFilter
{
    int group;
    int mask;
};

// A Bullet rigid body made from a collision shape, living in one PhysicsWorld. It moves
// the shape's scene node with it (absolute position and rotation, see
// TransformConversion.h) and holds a counted reference to that node through its shape
// until it dies.
//
// Made and owned by PhysicsWorld (addRigidBody); everyone else borrows it. The body adds
// itself to the Bullet world when made and takes itself (and its vehicle) out when
// destroyed, so a body is never in a world that outlives it or vice versa.
// Not copyable.
class RigidBody
{
public:
    // Without a filter the body gets Bullet's default group and mask.
    RigidBody(PhysicsWorld& world, std::unique_ptr<CollisionShape> shape, std::optional<CollisionFilter> filter);
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    PhysicsWorld& getWorld() const { return world; }
    CollisionShape* getCollisionShape() const { return shape.get(); }
    irr::scene::ISceneNode* getNode() const { return shape->getNode(); }
    btRigidBody* getBulletBody() const { return body.get(); }
    // The vehicle on this body, or null (PhysicsWorld::addRaycastVehicle).
    RaycastVehicle* getVehicle() const { return vehicle.get(); }

    // The identification name that PhysicsWorld::getCollisionObjectByName looks for.
    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }

    int getCollisionGroup() const;
    int getCollisionMask() const;
    bool isQueuedForDeletion() const { return queuedForDeletion; }

    void setDamping(float linear, float angular) { body->setDamping(linear, angular); }
    void setFriction(float friction) { body->setFriction(friction); }
    float getFriction() const { return float(body->getFriction()); }
    // Bullet's rule: a body whose state is 4 (never deactivate) or 5 keeps it.
    void setActivationState(int state) { body->setActivationState(state); }
    int getActivationState() const { return body->getActivationState(); }
    void setCollisionFlags(int flags) { body->setCollisionFlags(flags); }
    int getCollisionFlags() const { return body->getCollisionFlags(); }
    // Zeroes the accumulated force and torque.
    void clearForces() { body->clearForces(); }
    // The body's own gravity; it stays, since the body is already in its world (adding
    // a body to a Bullet world would give it the world's gravity).
    void setGravity(const irr::core::vector3df& gravity);

    irr::core::vector3df getLinearVelocity() const;
    void setLinearVelocity(const irr::core::vector3df& velocity);
    irr::core::vector3df getAngularVelocity() const;
    void setAngularVelocity(const irr::core::vector3df& velocity);
    void applyCentralImpulse(const irr::core::vector3df& impulse);

    // Transforms are engine matrices holding a rotation and a translation (no scale).
    // They are Bullet's place after the last whole sub-step; the node shows the place
    // interpolated to the end of the frame.
    irr::core::matrix4 getWorldTransform() const;
    irr::core::vector3df getPosition() const;
    // Puts the body there at once (also between sub-steps: no interpolation back to the
    // old place) and moves the node with it.
    void setWorldTransform(const irr::core::matrix4& transform);
    // As setWorldTransform, and Bullet's interpolation velocities are reset too.
    void setCenterOfMassTransform(const irr::core::matrix4& transform);

    // Expires when the body is destroyed: what BodyRef watches.
    std::weak_ptr<const void> lifeToken() const { return life; }

private:
    friend class PhysicsWorld;
    void attachVehicle(std::unique_ptr<RaycastVehicle> newVehicle);
    void markQueuedForDeletion() { queuedForDeletion = true; }
    void place(const btTransform& transform);

    PhysicsWorld& world;
    // Destroyed in reverse order: vehicle, Bullet body, motion state, then the shape.
    std::unique_ptr<CollisionShape> shape;
    std::unique_ptr<NodeMotionState> motionState;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<RaycastVehicle> vehicle;
    std::string name;
    bool queuedForDeletion = false;
    std::shared_ptr<const void> life;
};

} // namespace physics
