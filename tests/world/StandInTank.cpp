/*
 * Builds a tank for tests from plain engine nodes: a cube platform, a turret whose skinned mesh
 * carries one joint, and a barrel node under the turret. The box body and four-wheel raycast
 * vehicle are added only when a physics world is given. barrelMountOf relies on the turret node
 * being the animated mesh node made here.
 */
#include "StandInTank.h"

#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsWorld.h"

using irr::core::vector3df;

namespace
{
irr::scene::ISceneNode* makeTurretNode(irr::scene::ISceneManager* smgr)
{
    irr::scene::ISkinnedMesh* mesh = smgr->createSkinnedMesh();
    irr::scene::ISkinnedMesh::SJoint* joint = mesh->addJoint(nullptr);
    joint->Name = "barrel_mount";
    joint->LocalMatrix.setTranslation(vector3df(0, 1, 0.5f));
    mesh->finalize();
    irr::scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
    // The scene node keeps its own reference to the mesh, so the creator's reference is dropped.
    mesh->drop();
    // With joint updates off, the position set on the joint node stays as set instead of being
    // taken from the mesh.
    node->setJointMode(irr::scene::EJUOR_NONE);
    node->getJointNode("barrel_mount")->setPosition(vector3df(0, 1, 0.5f));
    return node;
}

void addWheels(physics::RaycastVehicle& vehicle)
{
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f})
        {
            physics::WheelConstructionInfo wheel;
            wheel.chassisConnectionPoint = vector3df(x, -0.5f, z);
            vehicle.addWheel(wheel);
        }
}
} // namespace

std::unique_ptr<Tank> makeStandInTank(irr::scene::ISceneManager* smgr, physics::PhysicsWorld* world,
                                      const vector3df& position)
{
    auto tank = std::make_unique<Tank>();
    irr::scene::ISceneNode* platform = smgr->addCubeSceneNode(2.f, nullptr, -1, position);
    tank->getPlatform()->setNode(platform);
    irr::scene::ISceneNode* turret = makeTurretNode(smgr);
    tank->getTurret()->setNode(turret);
    tank->getTurret()->getBarrel()->setNode(smgr->addEmptySceneNode(turret));
    if (world)
    {
        physics::RigidBody* body = world->addRigidBody(physics::BoxShape::create(platform, 800.f), 16, 1502);
        body->setActivationState(4); // never sleeps, as a tank's body
        addWheels(*world->addRaycastVehicle(body));
        tank->setBody(body);
    }
    return tank;
}

irr::scene::ISceneNode* barrelMountOf(Tank& tank)
{
    // The cast holds only for turrets built by makeTurretNode.
    return static_cast<irr::scene::IAnimatedMeshSceneNode*>(tank.getTurret()->getNode())->getJointNode("barrel_mount");
}
