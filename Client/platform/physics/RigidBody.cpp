/*
 * Ties one Bullet rigid body to a CollisionShape and a NodeMotionState. The constructor builds the
 * body from the shape's mass, inertia and node transform, stores itself as the Bullet body's user
 * pointer and adds the body to the world. The destructor drops any vehicle first and then takes
 * the body out again. Setters convert engine vectors and matrices and forward them. Transform
 * setters also push the new placement to the node and to the broadphase through place.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/TransformConversion.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace physics
{

RigidBody::RigidBody(PhysicsWorld& world, std::unique_ptr<CollisionShape> bodyShape,
                     std::optional<CollisionFilter> filter)
    : world(world), shape(std::move(bodyShape)), life(std::make_shared<char>(0))
{
    // The motion state starts at the node's world transform, so the body begins where the node
    // already is.
    motionState = std::make_unique<NodeMotionState>(shape->getNode(), worldTransformOf(shape->getNode()));
    // The inertia is read once here; a mass of 0 gives zero inertia and a static body.
    btRigidBody::btRigidBodyConstructionInfo info(shape->getMass(), motionState.get(), shape->getBulletShape(),
                                                  shape->localInertia());
    body = std::make_unique<btRigidBody>(info);
    // PhysicsWorld::rayTest casts this pointer back to RigidBody.
    body->setUserPointer(this);
    // Without a filter, Bullet chooses its own default group and mask, which depend on whether the
    // body is static.
    if (filter)
        world.getBulletWorld()->addRigidBody(body.get(), filter->group, filter->mask);
    else
        world.getBulletWorld()->addRigidBody(body.get());
}

RigidBody::~RigidBody()
{
    // The vehicle acts on the body every step: it leaves the world first.
    vehicle.reset();
    // The body leaves the Bullet world before its members are destroyed, so the world keeps no
    // pointer to a freed body.
    world.getBulletWorld()->removeRigidBody(body.get());
}

void RigidBody::attachVehicle(std::unique_ptr<RaycastVehicle> newVehicle)
{
    // Replaces and destroys any vehicle already attached; addRaycastVehicle refuses a body that
    // has one.
    vehicle = std::move(newVehicle);
}

int RigidBody::getCollisionGroup() const
{
    const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    // A body outside a Bullet world has no broadphase handle and reports group 0 here.
    return proxy ? proxy->m_collisionFilterGroup : 0;
}

int RigidBody::getCollisionMask() const
{
    const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    // Same rule as the group: no handle gives 0.
    return proxy ? proxy->m_collisionFilterMask : 0;
}

void RigidBody::setGravity(const irr::core::vector3df& gravity)
{
    body->setGravity(toBullet(gravity));
}

irr::core::vector3df RigidBody::getLinearVelocity() const
{
    return toEngine(body->getLinearVelocity());
}

void RigidBody::setLinearVelocity(const irr::core::vector3df& velocity)
{
    body->setLinearVelocity(toBullet(velocity));
}

irr::core::vector3df RigidBody::getAngularVelocity() const
{
    return toEngine(body->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const irr::core::vector3df& velocity)
{
    body->setAngularVelocity(toBullet(velocity));
}

void RigidBody::applyCentralImpulse(const irr::core::vector3df& impulse)
{
    body->applyCentralImpulse(toBullet(impulse));
}

irr::core::matrix4 RigidBody::getWorldTransform() const
{
    return toEngine(body->getWorldTransform());
}

irr::core::vector3df RigidBody::getPosition() const
{
    return toEngine(body->getWorldTransform().getOrigin());
}

void RigidBody::setWorldTransform(const irr::core::matrix4& transform)
{
    btTransform t = toBullet(transform);
    body->setWorldTransform(t);
    // Without this, a step with no whole sub-step would interpolate from the old place.
    body->setInterpolationWorldTransform(t);
    // Moves the node at once and updates the bounds, instead of waiting for the next step.
    place(t);
}

void RigidBody::setCenterOfMassTransform(const irr::core::matrix4& transform)
{
    btTransform t = toBullet(transform);
    // Bullet's setCenterOfMassTransform also sets the interpolation transform, so no separate call
    // is needed here.
    body->setCenterOfMassTransform(t);
    place(t);
}

void RigidBody::place(const btTransform& transform)
{
    // Updating through the motion state keeps its stored transform, and the node, in agreement
    // with the body.
    motionState->setWorldTransform(transform);
    // Static bodies get no bounding-box update from the step.
    if (body->getBroadphaseHandle())
        world.getBulletWorld()->updateSingleAabb(body.get());
}

} // namespace physics
