/*
 * Keeps the last transform Bullet reported, so getWorldTransform can return it, and copies each
 * new transform onto the node through placeNode.
 */
#include "platform/physics/NodeMotionState.h"

#include "platform/physics/TransformConversion.h"

namespace physics
{

NodeMotionState::NodeMotionState(irr::scene::ISceneNode* node, const btTransform& start) : node(node), current(start) {}

void NodeMotionState::getWorldTransform(btTransform& worldTransform) const
{
    worldTransform = current;
}

void NodeMotionState::setWorldTransform(const btTransform& worldTransform)
{
    current = worldTransform;
    placeNode(node, worldTransform);
}

} // namespace physics
