/*
 * Copies a node through the engine's clone and returns it with one reference held for the caller,
 * whether or not a parent also holds it.
 */
#include "scene/NodeCopy.h"

namespace irr
{
namespace scene
{

EngineRef<ISceneNode> copyNode(ISceneNode* original)
{
    if (!original)
        return nullptr;
    ISceneNode* copy = original->clone(nullptr, nullptr);
    if (!copy)
        return nullptr;
    return copy->getParent() ? shareRef(copy) : adoptRef(copy);
}

} // namespace scene
} // namespace irr
