#pragma once

#include <LinearMath/btMotionState.h>
#include <irrlicht.h>

namespace physics
{

// Carries a body's transform to its scene node. Bullet hands every moving body's
// (interpolated) transform to its motion state at the end of each stepSimulation, so
// nodes follow their bodies without a separate pass over all bodies.
//
// The node is borrowed: the body's collision shape holds the counted reference.
class NodeMotionState : public btMotionState
{
public:
    NodeMotionState(irr::scene::ISceneNode* node, const btTransform& start);

    void getWorldTransform(btTransform& worldTransform) const override;
    void setWorldTransform(const btTransform& worldTransform) override;

private:
    irr::scene::ISceneNode* node;
    btTransform current;
};

} // namespace physics
