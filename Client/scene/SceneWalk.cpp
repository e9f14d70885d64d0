/*
 * Visits a scene node's children plus, for an animated level-of-detail part, the children of its
 * level-zero node. forEachChild is the one step every walk is built on. forEachNodeBelow recurses
 * through it depth first. collectNodesOfType runs the same filter on the start node and then on
 * everything below it. findFirstBelow recurses on its own and stops testing once it has a match.
 */
#include "scene/SceneWalk.h"

#include "scene/AnimatedLODSceneNode.h"

namespace irr
{
namespace scene
{

void forEachChild(ISceneNode* node, const std::function<void(ISceneNode*)>& visit)
{
    if (!node)
        return;
    for (ISceneNode* child : node->getChildren())
        visit(child);
    // The static_cast below depends on this type id being reported only by AnimatedLODSceneNode.
    if (node->getType() != ESNT_ANIMATED_LOD)
        return;
    // The level-0 node itself is this part's own drawing; what hangs below it belongs to the
    // part.
    if (ISceneNode* levelZero = static_cast<AnimatedLODSceneNode*>(node)->getLevelZeroNode())
        for (ISceneNode* child : levelZero->getChildren())
            visit(child);
}

void forEachNodeBelow(ISceneNode* node, const std::function<void(ISceneNode*)>& visit)
{
    forEachChild(node, [&visit](ISceneNode* child) {
        visit(child);
        forEachNodeBelow(child, visit);
    });
}

void collectNodesOfType(ISceneNode* start, ESCENE_NODE_TYPE type, core::array<ISceneNode*>& found)
{
    if (!start)
        return;
    auto take = [type, &found](ISceneNode* node) {
        // ESNT_ANY matches every node, so the whole subtree is collected.
        if (type == ESNT_ANY || node->getType() == type)
            found.push_back(node);
    };
    take(start);
    forEachNodeBelow(start, take);
}

ISceneNode* findFirstBelow(ISceneNode* node, ESCENE_NODE_TYPE type)
{
    ISceneNode* first = nullptr;
    forEachChild(node, [&first, type](ISceneNode* child) {
        // Later siblings are still visited but return at once, so the first match in depth-first
        // order is kept.
        if (first)
            return;
        if (child->getType() == type)
            first = child;
        else
            first = findFirstBelow(child, type);
    });
    return first;
}

} // namespace scene
} // namespace irr
