/*
 * Checks how a PhysicsWorld gets rid of bodies. addToDeletionQueue only marks a body and hides it
 * from name lookups; the body and its scene node stay in place until updateCollisionObjects
 * deletes them. removeCollisionObject takes a body out at once and removes its node only when
 * asked. Bodies of another world are refused with a log line, and a BodyRef reads as empty once
 * the queue or the destruction of its world has deleted its body.
 */
#include "PhysicsFixture.h"

#include "platform/physics/BodyRef.h"
#include "platform/physics/GImpactMeshShape.h"
#include "support/LogCapture.h"

namespace
{

using irr::core::vector3df;

class DeletionQueueTest : public PhysicsFixture
{
protected:
    // Names both the body and its node, so getCollisionObjectByName and getSceneNodeFromName can
    // each find it.
    physics::RigidBody* addNamedBox(const char* name, const vector3df& position)
    {
        physics::RigidBody* body = addFallingBox(vector3df(1.f, 1.f, 1.f), position, 100.f, 8, 350);
        body->setName(name);
        body->getNode()->setName(name);
        return body;
    }
};

TEST_F(DeletionQueueTest, BodyQueuedTwiceGoesWithItsNodeAtTheNextUpdateAndNotBefore)
{
    addGround(0.f, 4, 120);
    physics::RigidBody* husk = addNamedBox("HUSK_ARMOR_7", vector3df(0.f, 3.f, 0.f));
    irr::scene::ISceneNode* node = husk->getNode();
    node->grab(); // to watch the node after the body let it go

    world->addToDeletionQueue(husk);
    world->addToDeletionQueue(husk);

    EXPECT_EQ(world->getCollisionObjectByName("HUSK_ARMOR_7"), nullptr) << "queued bodies are not found by name";
    // Two objects: the ground and the husk, which was queued twice but is counted once.
    EXPECT_EQ(world->getNumCollisionObjects(), 2);
    EXPECT_EQ(smgr->getSceneNodeFromName("HUSK_ARMOR_7"), node) << "the node stays until the update";
    // A simulation step does not empty the queue; the deletion waits for updateCollisionObjects.
    world->stepSimulation(0.1f);
    EXPECT_EQ(smgr->getSceneNodeFromName("HUSK_ARMOR_7"), node);

    world->updateCollisionObjects();

    // Only the ground remains, so the second queueing deleted nothing more.
    EXPECT_EQ(world->getNumCollisionObjects(), 1);
    EXPECT_EQ(smgr->getSceneNodeFromName("HUSK_ARMOR_7"), nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
    // The one remaining reference is the test's own grab, so neither the body nor the scene holds
    // the node any longer.
    EXPECT_EQ(node->getReferenceCount(), 1) << "the body released its node";
    node->drop();
    // A null entry is ignored and the ground stays.
    world->addToDeletionQueue(nullptr);
    world->updateCollisionObjects();
    EXPECT_EQ(world->getNumCollisionObjects(), 1);
}

TEST_F(DeletionQueueTest, NameLookupSkipsQueuedBodiesAndFindsTheFirstOtherwise)
{
    physics::RigidBody* first = addNamedBox("TANK_RigidBody", vector3df(0.f, 3.f, 0.f));
    physics::RigidBody* second = addNamedBox("TANK_RigidBody", vector3df(5.f, 3.f, 0.f));

    // When two bodies share a name, the one added first is found.
    EXPECT_EQ(world->getCollisionObjectByName("TANK_RigidBody"), first);
    world->addToDeletionQueue(first);
    EXPECT_EQ(world->getCollisionObjectByName("TANK_RigidBody"), second);
    EXPECT_EQ(world->getCollisionObjectByName("HUSK_TURRET_7"), nullptr);
}

TEST_F(DeletionQueueTest, NodeRemovedFromTheSceneStaysValidWhileItsBodyLives)
{
    physics::RigidBody* body = addNamedBox("PROJECTILE", vector3df(0.f, 3.f, 0.f));
    body->getNode()->remove(); // what a destroyed tank part does with its node

    // There is no ground here, so the body falls, and the node it still writes to sinks below its
    // starting height of y 3.
    runFrames(10); // the body keeps moving its (now detached) node
    EXPECT_LT(body->getNode()->getPosition().Y, 3.f);

    world->addToDeletionQueue(body);
    world->updateCollisionObjects();
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
}

TEST_F(DeletionQueueTest, RemovingABodyRemovesItsNodeOnlyWhenAsked)
{
    physics::RigidBody* kept = addNamedBox("KEPT", vector3df(0.f, 3.f, 0.f));
    physics::RigidBody* gone = addNamedBox("GONE", vector3df(5.f, 3.f, 0.f));

    // Both removals succeed at once, without the queue; the second argument decides whether the
    // node leaves the scene.
    EXPECT_TRUE(world->removeCollisionObject(kept, false));
    EXPECT_TRUE(world->removeCollisionObject(gone, true));

    EXPECT_NE(smgr->getSceneNodeFromName("KEPT"), nullptr);
    EXPECT_EQ(smgr->getSceneNodeFromName("GONE"), nullptr);
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
}

TEST_F(DeletionQueueTest, BodyOfAnotherWorldIsRefusedWithALogLine)
{
    physics::PhysicsWorld other(device);
    irr::scene::IMeshSceneNode* node = addBoxNode(vector3df(1.f, 1.f, 1.f), vector3df(0.f, 0.f, 0.f));
    // The node lives in the fixture's scene, but its body belongs to other, the world that must
    // keep it.
    physics::RigidBody* foreign = other.addRigidBody(physics::GImpactMeshShape::create(node, node->getMesh(), 1.f));
    LogCapture log;

    world->addToDeletionQueue(foreign);
    EXPECT_FALSE(world->removeCollisionObject(foreign));
    EXPECT_EQ(world->addRaycastVehicle(foreign), nullptr);

    // None of the three calls on the foreign body marked it or took it from its world.
    EXPECT_FALSE(foreign->isQueuedForDeletion());
    EXPECT_EQ(other.getNumCollisionObjects(), 1);
    EXPECT_TRUE(log.contains("not usable in this world"));
}

TEST_F(DeletionQueueTest, BodyRefExpiresWhenTheQueueDeletesTheBody)
{
    physics::BodyRef ref(addNamedBox("HUSK_BARREL_7", vector3df(0.f, 3.f, 0.f)));
    ASSERT_TRUE(ref);

    ref->getWorld().addToDeletionQueue(ref.get());
    EXPECT_TRUE(ref) << "a queued body still exists until the update";
    world->updateCollisionObjects();

    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(DeletionQueueTest, ReplacingTheWorldLeavesNoHolderWithABodyOfTheOldWorld)
{
    physics::BodyRef tankBody(addNamedBox("TANK_RigidBody", vector3df(0.f, 3.f, 0.f)));
    ASSERT_NE(world->addRaycastVehicle(tankBody.get()), nullptr);
    irr::scene::ISceneNode* node = tankBody->getNode();

    // Assigning a new world ends the old one, and the checks below expect the tank's body to go
    // with it.
    world = std::make_unique<physics::PhysicsWorld>(device);

    EXPECT_FALSE(tankBody) << "the body died with its world";
    tankBody.queueForDeletion(); // what the tank's destructor does: harmless now
    runFrames(5);
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
    EXPECT_EQ(smgr->getSceneNodeFromName("TANK_RigidBody"), node) << "the scene is its owner's to clear";
}

TEST_F(DeletionQueueTest, BodyRefQueuesALivingBodyInItsOwnWorld)
{
    physics::BodyRef ref(addNamedBox("PROJECTILE", vector3df(0.f, 3.f, 0.f)));
    physics::RigidBody* body = ref.get();

    // Queueing through the holder marks the body in the world it belongs to and empties the holder
    // in the same call.
    ref.queueForDeletion();

    EXPECT_FALSE(ref) << "the holder forgets the body";
    EXPECT_TRUE(body->isQueuedForDeletion());
    world->updateCollisionObjects();
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
}

} // namespace
