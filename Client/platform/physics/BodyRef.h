#pragma once

#include <memory>

namespace physics
{

class RigidBody;

// A borrowed RigidBody pointer that knows when the body is gone: get() turns null once
// the body is deleted, whether by its world's deletion queue, by removeCollisionObject,
// or because the whole PhysicsWorld was destroyed or replaced. Game objects whose
// lifetime is not tied to one physics world (tanks, projectiles) hold their body this
// way, so a new world can never leave them pointing into the old one.
class BodyRef
{
public:
    BodyRef() = default;
    explicit BodyRef(RigidBody* body);

    // The body while it exists (queued for deletion included), else null.
    RigidBody* get() const { return alive.expired() ? nullptr : body; }
    RigidBody* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset();
    // Hands a living body to its own world's deletion queue and forgets it; does
    // nothing for a body that is already gone.
    void queueForDeletion();

private:
    RigidBody* body = nullptr;
    std::weak_ptr<const void> alive;
};

} // namespace physics
