#pragma once
// TEMPORARY stand-in until the animator branch merges.
#include <ISceneNodeAnimator.h>
namespace irr::scene
{
class FadeLightAnimator : public ISceneNodeAnimator
{
public:
    FadeLightAnimator(ISceneManager*, u32);
    void animateNode(ISceneNode*, u32) override;
    ISceneNodeAnimator* createClone(ISceneNode*, ISceneManager*) override;
};
} // namespace irr::scene
