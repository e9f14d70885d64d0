/*
 * Builds and clears the weak handle to a body, and lets its holder send a living body to that
 * body's own world for deletion.
 */
#include "platform/physics/BodyRef.h"

#include "platform/physics/PhysicsWorld.h"

namespace physics
{

BodyRef::BodyRef(RigidBody* body) : body(body), alive(body ? body->lifeToken() : std::weak_ptr<const void>()) {}

void BodyRef::reset()
{
    body = nullptr;
    alive.reset();
}

void BodyRef::queueForDeletion()
{
    if (RigidBody* living = get())
        living->getWorld().addToDeletionQueue(living);
    // Forgotten even when the body was already gone, so a second call finds nothing and does
    // nothing.
    reset();
}

} // namespace physics
