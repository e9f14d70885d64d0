#pragma once

#include <irrString.h>
#include <irrTypes.h>

namespace irr::scene
{
class IAnimatedMeshSceneNode;
class IMesh;
class ISceneManager;
} // namespace irr::scene

class CollisionModelStore;

namespace physics
{
class PhysicsWorld;
class RaycastVehicle;
class RigidBody;
struct WheelTuning;
} // namespace physics

class Tank;

// The physics of an assembled tank: one rigid body whose shape is the collision models of
// platform, armor and turret batched into one mesh (cached per part combination under
// "collision_mesh_<platform><armor><turret>"), carrying the platform node, and a raycast
// vehicle on it whose wheels hang from the platform model's wheel joints. The physics world
// owns body and vehicle; the tank keeps the body.
class TankBody
{
public:
    static constexpr irr::f32 kMass = 3000.0f;
    static constexpr int kCollisionGroup = 16;
    static constexpr int kCollisionMask = 1502; // scenery, terrain, wrecks, tanks, 64, 128, walls, 1024
    static constexpr int kWheelRayGroup = 32;
    static constexpr int kWheelRayMask = 6; // scenery and terrain only
    static constexpr int kNeverDeactivate = 4;
    static constexpr irr::f32 kDamping = 0.45f;
    static constexpr irr::f32 kFriction = 7.0f;
    static constexpr const char* kBodyName = "TANK_RigidBody";

    // The collision models come from the device's store.
    TankBody(irr::scene::ISceneManager* sceneManager, CollisionModelStore& collisionModels,
             physics::PhysicsWorld& physicsWorld);

    // Body and vehicle for a tank whose platform, armor and turret are built; the tank
    // keeps the body. Null, with a log line, when the platform has no node or no collision
    // model gives a triangle (the tank then has no body).
    physics::RigidBody* build(Tank& tank);

    // The vehicle on the body with the wheels of the platform node's joints whose third
    // letter is 'W' (see the .cpp for the extra front wheel); wheel size by platform index.
    physics::RaycastVehicle* createVehicle(irr::scene::IAnimatedMeshSceneNode* platformNode, physics::RigidBody* body,
                                           irr::s32 platformIndex);

    // The batched collision mesh of the combination, from the mesh cache when it is there;
    // null when none of the three models can be loaded.
    irr::scene::IMesh* collisionMesh(const Tank& tank);

    static irr::core::stringc cacheName(irr::s32 platform, irr::s32 armor, irr::s32 turret);
    // The platform's collision model shrinks a little under lighter armor.
    static irr::f32 platformCollisionScale(irr::s32 platform, irr::s32 armor);
    // The values every tank wheel gets after it was added.
    static physics::WheelTuning wheelTuning();

private:
    irr::scene::IMesh* batchCollisionMesh(const Tank& tank, const irr::core::stringc& name);
    void addWheels(physics::RaycastVehicle& vehicle, irr::scene::IAnimatedMeshSceneNode* platformNode,
                   irr::s32 platformIndex);

    irr::scene::ISceneManager* sceneManager;
    CollisionModelStore& collisionModels;
    physics::PhysicsWorld& physicsWorld;
};
