/*
 * Turns an assembled tank into physics. collisionMesh finds or builds one mesh from the platform,
 * armor and turret collision models. build wraps that mesh in a GImpact shape scaled by the
 * platform node, adds it to the physics world as a rigid body, and has createVehicle put a raycast
 * vehicle with the platform's wheels on that body. Batched meshes go into the scene manager's mesh
 * cache under a name made of the three part indices, so later tanks with the same parts reuse
 * them. build needs the part nodes already placed, because mount positions and the shape's scale
 * are read from them.
 */
#include "world/TankBody.h"

#include "world/CollisionModelStore.h"
#include "world/PartNodes.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"

#include "core/Logger.h"
#include "platform/physics/GImpactMeshShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "scene/CBatchingMesh.h"

#include <irrlicht.h>

#include <cstring>

using irr::core::stringc;
using irr::core::vector3df;

namespace
{
// The heavy platform sits lower, on smaller wheels.
constexpr irr::s32 kLowPlatform = 2;

// Characters past the end of a name match nothing.
char charAt(const char* name, size_t length, size_t index)
{
    // Returning '\0' lets the callers compare fixed positions without checking length first. '\0'
    // never equals 'W', 'L' or '1', and always differs from '0'.
    return index < length ? name[index] : '\0';
}
} // namespace

TankBody::TankBody(irr::scene::ISceneManager* sceneManager, CollisionModelStore& collisionModels,
                   physics::PhysicsWorld& physicsWorld)
    : sceneManager(sceneManager), collisionModels(collisionModels), physicsWorld(physicsWorld)
{
}

stringc TankBody::cacheName(irr::s32 platform, irr::s32 armor, irr::s32 turret)
{
    // Each index is appended in decimal with no separator. For example, platform 1, armor 2 and
    // turret 0 give "collision_mesh_120".
    stringc name("collision_mesh_");
    name += platform;
    name += armor;
    name += turret;
    return name;
}

irr::f32 TankBody::platformCollisionScale(irr::s32 platform, irr::s32 armor)
{
    // Platform 2 under armor 1 gives 0.95, and so do platform 0 with armor 0. Platform 1 with
    // armor 1, or any platform below its armor, keeps 1.0.
    return (platform > armor || (platform == 0 && armor == 0)) ? 0.95f : 1.0f;
}

physics::WheelTuning TankBody::wheelTuning()
{
    physics::WheelTuning tuning; // the maximum suspension force stays Bullet's
    tuning.suspensionStiffness = 10000.0f;
    tuning.dampingRelaxation = 10000.5f;
    tuning.dampingCompression = 10000.5f;
    tuning.frictionSlip = 0.8f;
    tuning.rollInfluence = 0.1f;
    tuning.maxSuspensionTravelCm = 15.0f;
    return tuning;
}

irr::scene::IMesh* TankBody::collisionMesh(const Tank& tank)
{
    // Two tanks with the same three part indices get the same name and so share one batched mesh.
    const stringc name =
        cacheName(tank.getPlatform()->getIndex(), tank.getArmor()->getIndex(), tank.getTurret()->getIndex());
    irr::scene::IMeshCache* cache = sceneManager->getMeshCache();
    // A name can be known to the cache while getMeshByName still yields null; that case falls
    // through to a fresh batch under the same name.
    if (cache->isMeshLoaded(name))
    {
        // A name the cache knows but cannot hand out is batched again.
        if (irr::scene::IAnimatedMesh* cached = cache->getMeshByName(name))
        {
            Logger::getInstance().log(0, "Loaded collision mesh from cache");
            return cached;
        }
    }
    // Can return null, in which case nothing is cached and build gives up on the body.
    return batchCollisionMesh(tank, name);
}

// Platform at the origin, armor on the platform's "armor_mount", turret on the armor's
// "turret_mount": the same places the visible parts take (without their visual scales).
irr::scene::IMesh* TankBody::batchCollisionMesh(const Tank& tank, const stringc& name)
{
    Logger::getInstance().log(0, "Batching meshes..");
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    const irr::s32 p = tank.getPlatform()->getIndex();
    const irr::s32 a = tank.getArmor()->getIndex();
    const irr::s32 t = tank.getTurret()->getIndex();
    const vector3df armorMount = partnodes::jointPosition(tank.getPlatform()->getNode(), "armor_mount");
    // The turret offset is measured from the armor's origin, so the two offsets add. For example,
    // armor_mount (0,1,0) plus turret_mount (0,0.5,0.2) puts the turret at (0,1.5,0.2).
    const vector3df turretMount = armorMount + partnodes::jointPosition(tank.getArmor()->getNode(), "turret_mount");
    // Only the platform piece gets this scale; armor and turret keep 1.
    const irr::f32 s = platformCollisionScale(p, a);

    struct Piece
    {
        stringc path;
        vector3df position;
        vector3df scale;
    };
    const Piece pieces[] = {
        {catalogue->getPlatform(irr::u32(p))->collisionModelPath, vector3df(0, 0, 0), vector3df(s, s, s)},
        {catalogue->getArmor(irr::u32(a))->collisionModelPath, armorMount, vector3df(1, 1, 1)},
        {catalogue->getTurret(irr::u32(t))->collisionModelPath, turretMount, vector3df(1, 1, 1)},
    };
    EngineRef<irr::scene::CBatchingMesh> batch = adoptRef(new irr::scene::CBatchingMesh());
    for (const Piece& piece : pieces)
    {
        // A model that fails to load is left out, and the other pieces are still batched.
        if (irr::scene::IAnimatedMesh* mesh = collisionModels.load(sceneManager, piece.path))
            batch->addMesh(mesh, piece.position, vector3df(0, 0, 0), piece.scale);
    }
    // Both calls run before the buffer count, so the count reflects the meshes actually merged.
    batch->update();
    batch->finalize();
    if (batch->getMeshBufferCount() == 0)
        return nullptr; // nothing worth caching: a later tank tries the files again
    EngineRef<irr::scene::IAnimatedMesh> mesh =
        adoptRef(sceneManager->getMeshManipulator()->createAnimatedMesh(batch.get(), irr::scene::EAMT_UNKNOWN));
    sceneManager->getMeshCache()->addMesh(name, mesh.get());
    Logger::getInstance().log(0, "Added collision mesh to cache");
    return mesh.get(); // the cache holds it
}

physics::RigidBody* TankBody::build(Tank& tank)
{
    Logger::getInstance().log(0, "Building collision body..");
    // Only an animated platform node can carry the body, its scale and the wheel joints.
    irr::scene::IAnimatedMeshSceneNode* platformNode = partnodes::asAnimated(tank.getPlatform()->getNode());
    if (!platformNode)
    {
        Logger::getInstance().log(1, "Tank without platform node: no collision body");
        return nullptr;
    }
    // Null here means no piece had a mesh; the shape step below then reports it.
    irr::scene::IMesh* mesh = collisionMesh(tank);
    // The shape takes the node's scale (the platform's half of the visual scale pair).
    platformNode->updateAbsolutePosition();
    std::unique_ptr<physics::GImpactMeshShape> shape =
        mesh ? physics::GImpactMeshShape::create(platformNode, mesh, kMass) : nullptr;
    if (!shape)
    {
        Logger::getInstance().log(1, "Tank collision mesh has no triangles: no collision body");
        return nullptr;
    }
    // The shape's ownership moves into the physics world; on failure the tank is left without a
    // body.
    physics::RigidBody* body = physicsWorld.addRigidBody(std::move(shape), kCollisionGroup, kCollisionMask);
    if (!body)
        return nullptr;
    body->setName(kBodyName);
    body->setActivationState(kNeverDeactivate);
    body->setDamping(kDamping, kDamping);
    body->setFriction(kFriction);
    // The tank gets its body before the vehicle is made. The vehicle's result is not checked, so
    // the body is returned even when no vehicle could be added.
    tank.setBody(body);
    createVehicle(platformNode, body, tank.getPlatform()->getIndex());
    return body;
}

physics::RaycastVehicle* TankBody::createVehicle(irr::scene::IAnimatedMeshSceneNode* platformNode,
                                                 physics::RigidBody* body, irr::s32 platformIndex)
{
    physics::RaycastVehicle* vehicle = physicsWorld.addRaycastVehicle(body, 0, 1, 2);
    if (!vehicle)
        return nullptr;
    physics::WheelRaycaster& raycaster = vehicle->getRaycaster();
    // With the filter on, wheel rays hit only what kWheelRayMask admits, so they do not land on
    // the tank's own body.
    raycaster.setFilterEnabled(true);
    raycaster.setCollisionFilterGroup(kWheelRayGroup);
    raycaster.setCollisionFilterMask(kWheelRayMask);
    // Without a platform node the vehicle has no wheels, and the tuning loop below does nothing.
    if (platformNode)
        addWheels(*vehicle, platformNode, platformIndex);
    const physics::WheelTuning tuning = wheelTuning();
    // Tuning runs after all wheels exist, so every wheel gets it, including the extra tilted ones.
    for (int i = 0; i < vehicle->getNumWheels(); ++i)
        vehicle->setWheelTuning(i, tuning);
    return vehicle;
}

// Every joint whose third letter is 'W' carries a wheel ("L_Wheel3", "R_Wheel1"); a left
// joint turns its axle the other way. The first wheel of each side ("…1" but not "…10")
// gets a second ray tilted forward, so the tank climbs onto slopes in front of it.
void TankBody::addWheels(physics::RaycastVehicle& vehicle, irr::scene::IAnimatedMeshSceneNode* platformNode,
                         irr::s32 platformIndex)
{
    physics::WheelConstructionInfo wheel;
    // Platform 2 gets rest length 0.55 and radius 0.4; every other platform gets 0.8 and 0.5.
    wheel.suspensionRestLength = platformIndex == kLowPlatform ? 0.55f : 0.8f;
    wheel.wheelRadius = platformIndex == kLowPlatform ? 0.4f : 0.5f;
    wheel.wheelAxle = vector3df(-0.5f, 0.f, 0.f);
    wheel.isFrontWheel = false;
    const irr::u32 joints = platformNode->getJointCount();
    for (irr::u32 j = 0; j < joints; ++j)
    {
        irr::scene::IBoneSceneNode* joint = platformNode->getJointNode(j);
        // A null joint is treated as an empty name, which fails the 'W' test and is skipped.
        const char* name = joint ? joint->getName() : "";
        const size_t length = strlen(name);
        if (charAt(name, length, 2) != 'W')
            continue;
        wheel.chassisConnectionPoint = joint->getPosition();
        // "L_Wheel3" gives axle X 0.5; "R_Wheel1" or any other first letter gives -0.5.
        wheel.wheelAxle.X = charAt(name, length, 0) == 'L' ? 0.5f : -0.5f;
        // "L_Wheel1" has '1' at index 7 and '\0' at index 8, so it qualifies. "R_Wheel10" has '0'
        // at index 8 and gets only the straight ray.
        if (charAt(name, length, 7) == '1' && charAt(name, length, 8) != '0')
        {
            wheel.wheelDirection = vector3df(0.f, -1.f, 1.f);
            vehicle.addWheel(wheel);
        }
        // The direction is reset after the tilted wheel, so every wheel joint also gets one
        // straight-down wheel at the same point.
        wheel.wheelDirection = vector3df(0.f, -1.f, 0.f);
        vehicle.addWheel(wheel);
    }
}
