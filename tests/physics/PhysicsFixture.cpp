/*
 * Builds what the physics tests share. SetUp makes a PhysicsWorld on the null device, and TearDown
 * destroys the world before the device goes. The helpers add a flat hill-plane ground as a static
 * BVH body, box scene nodes, and falling GImpact boxes made from those nodes' meshes.
 */
#include "PhysicsFixture.h"

#include "platform/physics/BvhTriangleMeshShape.h"
#include "platform/physics/GImpactMeshShape.h"

void PhysicsFixture::SetUp()
{
    NullDeviceFixture::SetUp();
    world = std::make_unique<physics::PhysicsWorld>(device);
}

void PhysicsFixture::TearDown()
{
    // The world goes first, while the device it was made with still exists.
    world.reset();
    NullDeviceFixture::TearDown();
}

physics::RigidBody* PhysicsFixture::addGround(float y, int group, int mask)
{
    // 20 by 20 tiles of 2 by 2 make the 40 by 40 ground, and a hill height of 0 keeps it flat.
    irr::scene::IMesh* mesh = smgr->getGeometryCreator()->createHillPlaneMesh(
        irr::core::dimension2df(2.f, 2.f), irr::core::dimension2du(20, 20), nullptr, 0.f,
        irr::core::dimension2df(0.f, 0.f), irr::core::dimension2df(1.f, 1.f));
    irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh, nullptr, -1, irr::core::vector3df(0.f, y, 0.f));
    // The node holds its own reference to the mesh, so the creator's reference can go.
    mesh->drop();
    return world->addRigidBody(physics::BvhTriangleMeshShape::create(node, node->getMesh()), group, mask);
}

irr::scene::IMeshSceneNode* PhysicsFixture::addBoxNode(const irr::core::vector3df& size,
                                                       const irr::core::vector3df& position)
{
    irr::scene::IMesh* mesh = smgr->getGeometryCreator()->createCubeMesh(size);
    irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh, nullptr, -1, position);
    mesh->drop();
    return node;
}

physics::RigidBody* PhysicsFixture::addFallingBox(const irr::core::vector3df& size,
                                                  const irr::core::vector3df& position, float mass, int group, int mask)
{
    irr::scene::IMeshSceneNode* node = addBoxNode(size, position);
    return world->addRigidBody(physics::GImpactMeshShape::create(node, node->getMesh(), mass), group, mask);
}

void PhysicsFixture::runFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        world->update(16.f);
}
