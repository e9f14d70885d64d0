#pragma once

#include "core/EngineRef.h"

#include <ISceneManager.h>
#include <ISceneNode.h>

namespace irr
{
namespace scene
{

// The engine's copy of a node, hanging under the original's parent, with one reference
// for the caller. clone() leaves its creation reference with the caller only when no
// parent took the copy; a copy under a parent is held by that parent, so one more is
// taken. Empty for a null node or one the engine cannot copy.
EngineRef<ISceneNode> copyNode(ISceneNode* original);

// The frame of a node's clone(): `make(parent, manager)` builds the copy under the parent
// and manager given, or the original's where they are null, and copies into it what the
// node type needs. The copy is returned as clone() promises: with the creation reference
// for the caller when no parent took it, else held by its parent alone.
template <class Make>
auto cloneWith(ISceneNode& original, ISceneNode* newParent, ISceneManager* newManager, Make make)
{
    ISceneNode* parent = newParent ? newParent : original.getParent();
    ISceneManager* manager = newManager ? newManager : original.getSceneManager();
    auto* copy = make(parent, manager);
    return parent ? keptByParent(copy) : copy;
}

} // namespace scene
} // namespace irr
