#pragma once

#include <ISceneNodeAnimator.h>
#include <vector3d.h>

class IMatchView;

namespace irr::scene
{
// Stand-in until the camera animators land: it moves nothing and never finishes. Like the
// real one it reports ESNAT_FLY_STRAIGHT, by which the View finds it on the camera.
class KillCameraAnimator : public ISceneNodeAnimator
{
public:
    KillCameraAnimator(IMatchView& view, u32 durationSec, core::vector3df start, core::vector3df lookAt);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

private:
    IMatchView& view;
    u32 duration;
    core::vector3df startPoint;
    core::vector3df lookAtPoint;
};
} // namespace irr::scene
