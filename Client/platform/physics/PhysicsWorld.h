#pragma once

#include "core/EngineRef.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"

#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace physics
{

// The closest body a ray meets.
struct RayHit
{
    RigidBody* body = nullptr;
    irr::core::vector3df point;
    irr::core::vector3df normal;
    float fraction = 1.f; // along the ray, 0 at its start and 1 at its end

    bool hit() const { return body != nullptr; }
};

// One Bullet dynamics world with the rigid bodies in it, made for the engine device.
// GImpact's collision algorithm is registered, so GImpact shapes collide with every
// other shape. Gravity is Bullet's default, (0, -10, 0).
//
// Lifetime: one per match (the game replaces it when a map loads or the link drops).
// It owns every body added to it, and each body its shape and vehicle. Destroying the
// world destroys them all and releases their nodes; the nodes stay in the scene, which
// belongs to its owner. Holders of bodies that may outlive the world keep a BodyRef.
//
// Deletion: addToDeletionQueue only marks a body; updateCollisionObjects deletes the
// marked ones and removes their nodes from the scene. So a body may be queued from
// anywhere (a destructor, a collision handler) without invalidating what is running.
//
// Main thread only. Not copyable.
class PhysicsWorld
{
public:
    // Sub-steps and their length of one frame, as the frame controller runs them.
    static constexpr int kMaxSubSteps = 7;
    static constexpr float kFixedStepSec = 1.f / 60.f;

    explicit PhysicsWorld(irr::IrrlichtDevice* device);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bullet's step: fixed sub-steps of fixedStepSec, at most maxSubSteps, the rest
    // interpolated. A negative or non-finite time or a step length that is not positive
    // is refused with a log line. Returns the number of sub-steps taken. Steps even
    // when paused: the pause is the caller's (see update).
    int stepSimulation(float seconds, int maxSubSteps = kMaxSubSteps, float fixedStepSec = kFixedStepSec);
    // One frame of physics: unless paused, stepSimulation(frameMs x 0.001, 7, 1/60),
    // updateCollisionObjects and updateLiquidBody. Returns false when paused.
    bool update(float frameMs);
    bool isPaused() const { return paused; }
    void setPaused(bool pause) { paused = pause; }

    // Makes a body of the shape (its node and mass come with it) and adds it with
    // Bullet's default group and mask, or with the given group and mask. From then on
    // the body moves the node. Null, with a log line, for a null shape.
    RigidBody* addRigidBody(std::unique_ptr<CollisionShape> shape);
    RigidBody* addRigidBody(std::unique_ptr<CollisionShape> shape, int group, int mask);

    // Deletes the body now (and its vehicle); with deleteNode its node is removed from
    // the scene too. False, with a log line, for a body this world does not hold.
    bool removeCollisionObject(RigidBody* body, bool deleteNode = true);
    // Marks the body for deletion at the next updateCollisionObjects, node included.
    // Queuing a queued body again, or a null body, does nothing; a body of another
    // world is refused with a log line. A queued body is no longer found by name.
    void addToDeletionQueue(RigidBody* body);
    // Deletes the queued bodies and removes their nodes from the scene. (Nodes follow
    // their bodies during stepSimulation already, and there are no affectors.)
    void updateCollisionObjects();
    // No liquid bodies exist in this game; the frame loop still makes its three calls.
    void updateLiquidBody() {}

    // The first body, in the order they were added, with that name that is not queued
    // for deletion; null when there is none.
    RigidBody* getCollisionObjectByName(const std::string& name) const;
    bool holds(const RigidBody* body) const;
    // Every body held, queued ones included (they are still in the Bullet world).
    int getNumCollisionObjects() const { return int(bodies.size()); }

    // A raycast vehicle on the body (axes: 0 x, 1 y, 2 z), owned by the body from now
    // on. Null, with a log line, for a body this world does not hold, a queued or static
    // body, or one that has a vehicle already.
    RaycastVehicle* addRaycastVehicle(RigidBody* body, int rightAxis = 0, int upAxis = 1, int forwardAxis = 2);

    // The closest body on the segment whose group is in the mask and whose mask holds
    // the group.
    RayHit rayTest(const irr::core::vector3df& from, const irr::core::vector3df& to, int group = 1,
                   int mask = -1) const;

    void setGravity(const irr::core::vector3df& gravity);
    irr::core::vector3df getGravity() const;

    btDiscreteDynamicsWorld* getBulletWorld() const { return world.get(); }
    irr::IrrlichtDevice* getDevice() const { return device.get(); }

private:
    RigidBody* add(std::unique_ptr<CollisionShape> shape, std::optional<CollisionFilter> filter);
    void refuse(const char* operation, const RigidBody* body) const;

    EngineRef<irr::IrrlichtDevice> device;
    // Bullet's parts, in the order the dynamics world needs them; destroyed in reverse.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // Declared after the world: bodies leave it before it goes.
    std::vector<std::unique_ptr<RigidBody>> bodies;
    // Most frames queue nothing: they skip the pass over all bodies.
    bool anyQueued = false;
    bool paused = false;
};

} // namespace physics
