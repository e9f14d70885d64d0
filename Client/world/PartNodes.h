#pragma once

#include "core/Logger.h"

#include <IAnimatedMeshSceneNode.h>
#include <IBoneSceneNode.h>

// Joint lookups on tank part nodes. The part nodes are the engine's animated mesh nodes or
// our level-of-detail variant of them; any other node has no joints.
namespace partnodes
{

inline irr::scene::IAnimatedMeshSceneNode* asAnimated(irr::scene::ISceneNode* node)
{
    if (!node)
        return nullptr;
    const irr::scene::ESCENE_NODE_TYPE type = node->getType();
    if (type == irr::scene::ESNT_ANIMATED_MESH || type == MAKE_IRR_ID('a', 'l', 'o', 'd'))
        return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node);
    return nullptr;
}

// The joint's position relative to its parent joint as the model was built (the parts'
// joints hang from a "Skeleton" joint at the node's origin, so this is the position in the
// part node's own space). A node or joint that is not there gives (0, 0, 0) and a log line
// naming the missing joint.
inline irr::core::vector3df jointPosition(irr::scene::ISceneNode* node, const char* joint)
{
    irr::scene::IAnimatedMeshSceneNode* animated = asAnimated(node);
    irr::scene::IBoneSceneNode* bone = animated ? animated->getJointNode(joint) : nullptr;
    if (!bone)
    {
        Logger::getInstance().logf(1, "Joint \"%s\" not found in %s", joint, node ? node->getName() : "a missing part");
        return irr::core::vector3df(0.f, 0.f, 0.f);
    }
    return bone->getPosition();
}

} // namespace partnodes
