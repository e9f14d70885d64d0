#pragma once

#include "core/EngineRef.h"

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

} // namespace scene
} // namespace irr
