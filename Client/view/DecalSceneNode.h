#pragma once
// TEMPORARY stand-in until the decal branch merges.
#include <ISceneNode.h>
namespace irr::scene
{
class DecalSceneNode : public ISceneNode
{
public:
    void setFadeOut(bool, f32);
};
} // namespace irr::scene
