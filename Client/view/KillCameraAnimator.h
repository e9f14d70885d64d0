#pragma once

#include "scene/FinishingAnimator.h"

#include <vector3d.h>

class ICameraDirector;

namespace irr
{
namespace scene
{
class ICameraSceneNode;

// The moment after the local tank was destroyed: the camera looks from the start point
// towards the look-at point, shakes for 1500 ms (at most once per 11 ms of engine time),
// rests until the duration has passed and then hands over to the spectator camera and
// removes itself from the camera. FinishTime is the duration in whole seconds, at most 4.
//
// The hand-over happens only while the View is still in mode 4 (the kill camera's): when
// the player respawned in the meantime, the living player keeps the camera of the respawn.
//
// Made by the message handlers and added to the camera node, which holds the only
// reference; the View is borrowed and outlives it.
class KillCameraAnimator : public FinishingAnimator
{
public:
    static constexpr u32 kMaxDurationSec = 4;
    static constexpr u32 kShakeMs = 1500;
    static constexpr u32 kShakeIntervalMs = 11;

    // A duration above kMaxDurationSec is cut to it.
    KillCameraAnimator(ICameraDirector& view, u32 durationSec, const core::vector3df& start,
                       const core::vector3df& lookAt);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

private:
    void shake(ICameraSceneNode* camera, u32 timeMs);
    // Ends the kill camera; the node's reference, possibly the last, is dropped here.
    void finish(ISceneNode* node);

    ICameraDirector& Cameras;
    bool Started = false;
    u32 StartTimeMs = 0;
    u32 LastShakeTimeMs = 0;
    core::vector3df BaseTarget;
    core::vector3df BasePosition;
};

} // namespace scene
} // namespace irr
