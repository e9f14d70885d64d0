/*
 * Builds Bullet's pipeline (configuration, dispatcher, broadphase, solver and world) and owns the
 * RigidBody objects in a vector. Each RigidBody adds itself to the Bullet world and removes itself
 * again, so erasing it from the vector is what deletes a body. A frame goes through update: it
 * steps Bullet, then deletes the bodies marked by addToDeletionQueue in one stable-partition pass.
 * Bodies are looked up by pointer comparison over the vector. Ray hits are mapped back to a
 * RigidBody through the Bullet object's user pointer.
 */
#include "platform/physics/PhysicsWorld.h"

#include "core/Logger.h"
#include "platform/physics/TransformConversion.h"

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace physics
{

namespace
{
// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, about
// 4.4 MiB written at construction, for every physics world (the menu's included). A match
// has a few hundred touching pairs at most; past the pools Bullet allocates from the heap,
// so smaller pools change nothing but the memory held.
constexpr int kManifoldPoolSize = 1024;
constexpr int kAlgorithmPoolSize = 1024;

// Only the two pool sizes change; every other construction setting keeps Bullet's default.
btDefaultCollisionConstructionInfo poolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    return info;
}
} // namespace

PhysicsWorld::PhysicsWorld(irr::IrrlichtDevice* device)
    : device(shareRef(device)),
      configuration(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get()))
{
    // Without this registration the dispatcher has no algorithm for pairs that involve a GImpact
    // shape.
    btGImpactCollisionAlgorithm::registerAlgorithm(dispatcher.get());
}

PhysicsWorld::~PhysicsWorld()
{
    // Bodies are cleared while the world, solver and dispatcher still exist, because each
    // RigidBody destructor calls removeRigidBody on the Bullet world.
    bodies.clear();
}

int PhysicsWorld::stepSimulation(float seconds, int maxSubSteps, float fixedStepSec)
{
    // A NaN or negative time, or a step length of zero, is stopped here before it reaches Bullet.
    if (!std::isfinite(seconds) || seconds < 0.f || !std::isfinite(fixedStepSec) || fixedStepSec <= 0.f)
    {
        Logger::getInstance().logf(1, "Physics: step of %f s in sub-steps of %f s refused", seconds, fixedStepSec);
        return 0;
    }
    return world->stepSimulation(seconds, maxSubSteps, fixedStepSec);
}

bool PhysicsWorld::update(float frameMs)
{
    if (paused)
        return false;
    // For example, frameMs 50 gives 0.05 s, three whole sub-steps of 1/60 s. A 200 ms frame would
    // need 12, but Bullet caps them at 7 and the remaining time is lost. Deletions run after the
    // step, so bodies queued during it go this frame.
    stepSimulation(frameMs * 0.001f, kMaxSubSteps, kFixedStepSec);
    updateCollisionObjects();
    updateLiquidBody();
    return true;
}

RigidBody* PhysicsWorld::addRigidBody(std::unique_ptr<CollisionShape> shape)
{
    return add(std::move(shape), std::nullopt);
}

RigidBody* PhysicsWorld::addRigidBody(std::unique_ptr<CollisionShape> shape, int group, int mask)
{
    return add(std::move(shape), CollisionFilter {group, mask});
}

RigidBody* PhysicsWorld::add(std::unique_ptr<CollisionShape> shape, std::optional<CollisionFilter> filter)
{
    if (!shape)
    {
        Logger::getInstance().log(1, "Physics: no collision shape, no body made");
        return nullptr;
    }
    // The RigidBody constructor creates the Bullet body and adds it to the Bullet world. The
    // returned pointer stays valid until the body is removed or the world is destroyed.
    bodies.push_back(std::make_unique<RigidBody>(*this, std::move(shape), filter));
    return bodies.back().get();
}

bool PhysicsWorld::removeCollisionObject(RigidBody* body, bool deleteNode)
{
    // Linear search by pointer. A pointer that is not held, null included, is refused without
    // being dereferenced.
    auto found = std::find_if(bodies.begin(), bodies.end(), [body](const auto& held) { return held.get() == body; });
    if (found == bodies.end())
    {
        refuse("remove", body);
        return false;
    }
    // The body is moved out before the erase, so it outlives the vector update and is destroyed
    // when this function returns.
    std::unique_ptr<RigidBody> removed = std::move(*found);
    bodies.erase(found);
    // The node leaves the scene here, but the body's counted reference keeps it alive until
    // removed goes out of scope.
    if (deleteNode && removed->getNode())
        removed->getNode()->remove();
    return true;
}

void PhysicsWorld::addToDeletionQueue(RigidBody* body)
{
    // An early return for an already queued body keeps anyQueued and the mark from being set
    // twice; the body is still deleted only once.
    if (!body || body->isQueuedForDeletion())
        return;
    if (!holds(body))
    {
        refuse("queue for deletion", body);
        return;
    }
    body->markQueuedForDeletion();
    // Lets updateCollisionObjects skip its scan on frames where nothing was queued.
    anyQueued = true;
}

void PhysicsWorld::updateCollisionObjects()
{
    if (!anyQueued)
        return;
    // Cleared before the pass; anything queued afterwards sets it again.
    anyQueued = false;
    // Keeps unqueued bodies first, in their original order, which the first-added rule of
    // getCollisionObjectByName depends on. For example, A, B*, C, D* becomes A, C, B*, D*, with
    // queued pointing at B*.
    auto queued = std::stable_partition(bodies.begin(), bodies.end(),
                                        [](const auto& body) { return !body->isQueuedForDeletion(); });
    for (auto it = queued; it != bodies.end(); ++it)
    {
        if (irr::scene::ISceneNode* node = (*it)->getNode())
            node->remove();
    }
    // The bodies' own references keep the removed nodes alive until this erase.
    bodies.erase(queued, bodies.end());
}

RigidBody* PhysicsWorld::getCollisionObjectByName(const std::string& name) const
{
    for (const auto& body : bodies)
    {
        if (!body->isQueuedForDeletion() && body->getName() == name)
            return body.get();
    }
    return nullptr;
}

bool PhysicsWorld::holds(const RigidBody* body) const
{
    return body && std::any_of(bodies.begin(), bodies.end(), [body](const auto& held) { return held.get() == body; });
}

RaycastVehicle* PhysicsWorld::addRaycastVehicle(RigidBody* body, int rightAxis, int upAxis, int forwardAxis)
{
    // Each body carries at most one vehicle, since attachVehicle would replace and destroy an
    // existing one.
    if (!holds(body) || body->isQueuedForDeletion() || body->getVehicle() ||
        body->getBulletBody()->isStaticOrKinematicObject())
    {
        refuse("put a vehicle on", body);
        return nullptr;
    }
    // The vehicle registers itself as an action of the Bullet world, and the body takes ownership
    // of it.
    body->attachVehicle(std::make_unique<RaycastVehicle>(*world, *body, rightAxis, upAxis, forwardAxis));
    return body->getVehicle();
}

RayHit PhysicsWorld::rayTest(const irr::core::vector3df& from, const irr::core::vector3df& to, int group,
                             int mask) const
{
    // This callback keeps only the nearest hit between from and to.
    btCollisionWorld::ClosestRayResultCallback callback(toBullet(from), toBullet(to));
    callback.m_collisionFilterGroup = group;
    callback.m_collisionFilterMask = mask;
    // Passes the endpoints already converted inside the callback, so they are converted only once.
    world->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    RayHit hit;
    if (!callback.hasHit())
        return hit;
    // Relies on each RigidBody setting itself as its Bullet body's user pointer.
    hit.body = static_cast<RigidBody*>(callback.m_collisionObject->getUserPointer());
    hit.point = toEngine(callback.m_hitPointWorld);
    hit.normal = toEngine(callback.m_hitNormalWorld);
    // For example, 0.25 means the hit lies a quarter of the way from from to to.
    hit.fraction = float(callback.m_closestHitFraction);
    return hit;
}

void PhysicsWorld::setGravity(const irr::core::vector3df& gravity)
{
    world->setGravity(toBullet(gravity));
}

irr::core::vector3df PhysicsWorld::getGravity() const
{
    return toEngine(world->getGravity());
}

void PhysicsWorld::refuse(const char* operation, const RigidBody* body) const
{
    // holds is checked first, so the name of a pointer this world does not own is never read.
    Logger::getInstance().logf(1, "Physics: cannot %s body '%s': not usable in this world", operation,
                               body && holds(body) ? body->getName().c_str() : "(unknown)");
}

} // namespace physics
