#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "support/NullDeviceFixture.h"

#include <memory>

// A null device with a physics world for it, and the few bodies the tests build on:
// a flat ground made of many triangles and boxes made of real mesh triangles.
class PhysicsFixture : public NullDeviceFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A flat 40 x 40 ground at height y as a static BVH body.
    physics::RigidBody* addGround(float y, int group, int mask);
    // A mesh node showing a box of the given size centred on its origin, at position.
    irr::scene::IMeshSceneNode* addBoxNode(const irr::core::vector3df& size, const irr::core::vector3df& position);
    // A GImpact box body of that size falling from position.
    physics::RigidBody* addFallingBox(const irr::core::vector3df& size, const irr::core::vector3df& position,
                                      float mass, int group, int mask);
    // Frames of 16 ms through PhysicsWorld::update, as the game's frame loop runs them.
    void runFrames(int frames);

    std::unique_ptr<physics::PhysicsWorld> world;
};
