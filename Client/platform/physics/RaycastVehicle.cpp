/*
 * Wraps btRaycastVehicle. The constructor builds it on the chassis' Bullet body with its own
 * WheelRaycaster and the member tuning. It falls back to axes (0, 1, 2) for an invalid axis triple
 * and registers the vehicle as an action of the Bullet world, which the destructor undoes. Every
 * per-wheel call goes through isWheel: a bad index does nothing, returns false or null, or yields
 * an identity matrix.
 */
#include "platform/physics/RaycastVehicle.h"

#include "core/Logger.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TransformConversion.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

namespace physics
{
namespace
{

bool isCoordinateSystem(int right, int up, int forward)
{
    auto isAxis = [](int a) { return a >= 0 && a <= 2; };
    // Each axis must be in 0..2 and all three must differ. (0, 1, 2) and (2, 1, 0) pass; (0, 0, 2)
    // and (0, 1, 3) fail.
    return isAxis(right) && isAxis(up) && isAxis(forward) && right != up && up != forward && right != forward;
}

} // namespace

RaycastVehicle::RaycastVehicle(btDynamicsWorld& world, RigidBody& chassis, int rightAxis, int upAxis, int forwardAxis)
    : world(world), chassis(chassis), raycaster(world, *chassis.getBulletBody())
{
    // The initializer list has already constructed tuning and raycaster, so both can be handed to
    // the vehicle here.
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.getBulletBody(), &raycaster);
    if (!isCoordinateSystem(rightAxis, upAxis, forwardAxis))
    {
        Logger::getInstance().logf(1, "Physics: vehicle axes (%d, %d, %d) refused, (0, 1, 2) taken", rightAxis, upAxis,
                                   forwardAxis);
        // An invalid triple is replaced as a whole, not axis by axis.
        rightAxis = 0, upAxis = 1, forwardAxis = 2;
    }
    vehicle->setCoordinateSystem(rightAxis, upAxis, forwardAxis);
    // Bullet updates registered actions during each step; the destructor has to remove the vehicle
    // before it is freed.
    world.addAction(vehicle.get());
}

RaycastVehicle::~RaycastVehicle()
{
    // The action is removed first; only then are vehicle and raycaster destroyed, in reverse
    // declaration order.
    world.removeAction(vehicle.get());
}

int RaycastVehicle::addWheel(const WheelConstructionInfo& info)
{
    // Every wheel starts from the same member tuning; setWheelTuning changes a single wheel
    // afterwards.
    vehicle->addWheel(toBullet(info.chassisConnectionPoint), toBullet(info.wheelDirection), toBullet(info.wheelAxle),
                      info.suspensionRestLength, info.wheelRadius, tuning, info.isFrontWheel);
    // The new wheel is the last one, so the third wheel added returns index 2.
    return vehicle->getNumWheels() - 1;
}

const btWheelInfo* RaycastVehicle::getWheelInfo(int wheel) const
{
    return isWheel(wheel) ? &vehicle->getWheelInfo(wheel) : nullptr;
}

btWheelInfo* RaycastVehicle::getWheelInfo(int wheel)
{
    return isWheel(wheel) ? &vehicle->getWheelInfo(wheel) : nullptr;
}

bool RaycastVehicle::setWheelTuning(int wheel, const WheelTuning& values)
{
    btWheelInfo* info = getWheelInfo(wheel);
    // An out-of-range index changes nothing and reports false.
    if (!info)
        return false;
    info->m_suspensionStiffness = values.suspensionStiffness;
    info->m_wheelsDampingRelaxation = values.dampingRelaxation;
    info->m_wheelsDampingCompression = values.dampingCompression;
    info->m_frictionSlip = values.frictionSlip;
    info->m_rollInfluence = values.rollInfluence;
    info->m_maxSuspensionTravelCm = values.maxSuspensionTravelCm;
    info->m_maxSuspensionForce = values.maxSuspensionForce;
    return true;
}

void RaycastVehicle::applyEngineForce(float force, int wheel)
{
    if (isWheel(wheel))
        vehicle->applyEngineForce(force, wheel);
}

void RaycastVehicle::setBrake(float brake, int wheel)
{
    if (isWheel(wheel))
        vehicle->setBrake(brake, wheel);
}

void RaycastVehicle::setSteeringValue(float steering, int wheel)
{
    if (isWheel(wheel))
        vehicle->setSteeringValue(steering, wheel);
}

void RaycastVehicle::updateWheelTransform(int wheel, bool interpolated)
{
    if (isWheel(wheel))
        vehicle->updateWheelTransform(wheel, interpolated);
}

irr::core::matrix4 RaycastVehicle::getWheelTransform(int wheel) const
{
    // The default engine matrix is the identity.
    if (!isWheel(wheel))
        return irr::core::matrix4();
    // Returns what Bullet last computed for the wheel; updateWheelTransform refreshes it.
    return toEngine(vehicle->getWheelTransformWS(wheel));
}

} // namespace physics
