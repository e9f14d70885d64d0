#pragma once

#include <irrlicht.h>

#include <functional>

namespace irr
{
namespace scene
{

// Walks of the scene graph that also see what hangs on the joints of level-of-detail tank
// parts. Such a part keeps its joints and its shadow volume under a level-0 node that is
// not among its children (see AnimatedLODSceneNode), so the engine's own walks
// (getChildren, getSceneNodesFromType) stop at the part: the turret on the platform's
// joint, the barrel's muzzle flash and light, the parts' shadows are never reached.

// The nodes the walks go down into from `node`: its children, and for a level-of-detail
// part also its joints and shadow.
void forEachChild(ISceneNode* node, const std::function<void(ISceneNode*)>& visit);

// Every node below `node` (itself excluded), depth first.
void forEachNodeBelow(ISceneNode* node, const std::function<void(ISceneNode*)>& visit);

// Like ISceneManager::getSceneNodesFromType: `start` itself and every node below it of the
// type (ESNT_ANY: all), appended to `found`.
void collectNodesOfType(ISceneNode* start, ESCENE_NODE_TYPE type, core::array<ISceneNode*>& found);

// The first node of the type below `node` (depth first, node itself excluded); null when
// there is none.
ISceneNode* findFirstBelow(ISceneNode* node, ESCENE_NODE_TYPE type);

} // namespace scene
} // namespace irr
