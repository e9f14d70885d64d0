#include "platform/physics/WheelRaycaster.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace physics
{
namespace
{

// The closest hit that passes the group and mask test and is not the excluded body.
class ClosestHitExcept : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ClosestHitExcept(const btVector3& from, const btVector3& to, const btCollisionObject& excluded)
        : ClosestRayResultCallback(from, to), excluded(excluded)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return proxy->m_clientObject != &excluded && ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject& excluded;
};

} // namespace

WheelRaycaster::WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
    : world(world), chassis(chassis)
{
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result)
{
    ClosestHitExcept callback(from, to, chassis);
    if (filterEnabled)
    {
        callback.m_collisionFilterGroup = filterGroup;
        callback.m_collisionFilterMask = filterMask;
    }
    world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return nullptr;
    const btRigidBody* hit = btRigidBody::upcast(callback.m_collisionObject);
    if (!hit || !hit->hasContactResponse())
        return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld;
    // A degenerate triangle gives a zero normal; never hand Bullet a NaN.
    result.m_hitNormalInWorld.safeNormalize();
    result.m_distFraction = callback.m_closestHitFraction;
    // The vehicle reads the hit object as the rigid body its wheel stands on.
    return const_cast<btRigidBody*>(hit);
}

} // namespace physics
