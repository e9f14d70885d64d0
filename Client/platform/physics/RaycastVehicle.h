#pragma once

#include "platform/physics/WheelRaycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <irrlicht.h>

#include <memory>

class btDynamicsWorld;

namespace physics
{

class RigidBody;

// A wheel as it is added: where it hangs on the chassis and how it is shaped, in the
// chassis' own coordinates.
struct WheelConstructionInfo
{
    irr::core::vector3df chassisConnectionPoint;
    irr::core::vector3df wheelDirection{0.f, -1.f, 0.f};
    irr::core::vector3df wheelAxle{-1.f, 0.f, 0.f};
    float suspensionRestLength = 0.6f;
    float wheelRadius = 0.5f;
    bool isFrontWheel = false;
};

// The suspension and friction values of one wheel (btWheelInfo's fields of the same
// names). A new wheel takes them from the vehicle's tuning, Bullet's defaults.
struct WheelTuning
{
    float suspensionStiffness = 5.88f;
    float dampingRelaxation = 0.88f; // m_wheelsDampingRelaxation
    float dampingCompression = 0.83f; // m_wheelsDampingCompression
    float frictionSlip = 10.5f;
    float rollInfluence = 0.1f;
    float maxSuspensionTravelCm = 500.f;
    float maxSuspensionForce = 6000.f;
};

// Bullet's raycast vehicle on a rigid body, with its own wheel raycaster. Made by
// PhysicsWorld::addRaycastVehicle and owned by its chassis body, which destroys it
// before itself; the vehicle takes itself out of the Bullet world when destroyed.
//
// Wheel indices are checked: an index outside 0..getNumWheels()-1 changes nothing
// (Bullet itself would write past its wheel array).
class RaycastVehicle
{
public:
    // Axis indices (0 x, 1 y, 2 z) of the chassis' right, up and forward directions.
    RaycastVehicle(btDynamicsWorld& world, RigidBody& chassis, int rightAxis, int upAxis, int forwardAxis);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Adds a wheel with the vehicle's tuning; returns its index.
    int addWheel(const WheelConstructionInfo& info);
    int getNumWheels() const { return vehicle->getNumWheels(); }
    // Bullet's wheel record, or null for an index out of range.
    const btWheelInfo* getWheelInfo(int wheel) const;
    btWheelInfo* getWheelInfo(int wheel);
    bool setWheelTuning(int wheel, const WheelTuning& tuning);

    void applyEngineForce(float force, int wheel);
    void setBrake(float brake, int wheel);
    void setSteeringValue(float steering, int wheel);
    float getCurrentSpeedKmHour() const { return float(vehicle->getCurrentSpeedKmHour()); }
    // Recomputes the wheel's world transform (Bullet keeps it for the last step).
    void updateWheelTransform(int wheel, bool interpolated = true);
    // The wheel's world transform as an engine matrix (rotation and translation).
    irr::core::matrix4 getWheelTransform(int wheel) const;
    void resetSuspension() { vehicle->resetSuspension(); }

    RigidBody& getChassis() const { return chassis; }
    WheelRaycaster& getRaycaster() { return raycaster; }
    btRaycastVehicle* getBulletVehicle() const { return vehicle.get(); }

private:
    bool isWheel(int wheel) const { return wheel >= 0 && wheel < vehicle->getNumWheels(); }

    btDynamicsWorld& world;
    RigidBody& chassis;
    btRaycastVehicle::btVehicleTuning tuning;
    // Declared before the vehicle, which casts through it until it is destroyed.
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

} // namespace physics
