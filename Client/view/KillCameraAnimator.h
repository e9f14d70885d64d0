#pragma once

#include "core/EngineRef.h"
#include "scene/FinishingAnimator.h"

#include <vector3d.h>

class ICameraDirector;

namespace irr
{
namespace scene
{
class ICameraSceneNode;
class ITerrainSceneNode;

// The moment after the local tank was destroyed: the camera looks from the start point
// towards the look-at point, shakes for 1500 ms (at most once per 11 ms of engine time),
// rests until the duration has passed and then hands over to the spectator camera and
// removes itself from the camera. FinishTime is the duration in whole seconds, at most 4.
//
// The hand-over happens only while the View is still in mode 4 (the kill camera's): when
// the player respawned in the meantime, the living player keeps the camera of the respawn.
//
// On a slope the start point can lie under the ground (behind a barrel that points downhill
// the ground rises): every point the camera shakes to is lifted to kGroundClearance above
// the terrain under it, its target by as much, so that it still looks the same way.
//
// Made by the message handlers and added to the camera node, which holds the only
// reference; the View is borrowed and outlives it. It holds a reference to the terrain.
class KillCameraAnimator : public FinishingAnimator
{
public:
    static constexpr u32 kMaxDurationSec = 4;
    static constexpr u32 kShakeMs = 1500;
    static constexpr u32 kShakeIntervalMs = 11;
    // More than the camera's collision radius (1), so that its collision keeps off the ground.
    static constexpr f32 kGroundClearance = 1.5f;

    // A duration above kMaxDurationSec is cut to it. Without a terrain nothing is lifted.
    KillCameraAnimator(ICameraDirector& view, u32 durationSec, const core::vector3df& start,
                       const core::vector3df& lookAt, ITerrainSceneNode* terrain = nullptr);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

private:
    void shake(ICameraSceneNode* camera, u32 timeMs);
    // How far the point must rise to stand kGroundClearance above the terrain; 0 off it.
    f32 liftOverGround(const core::vector3df& point) const;
    // Ends the kill camera; the node's reference, possibly the last, is dropped here.
    void finish(ISceneNode* node);

    ICameraDirector& Cameras;
    EngineRef<ITerrainSceneNode> Terrain;
    bool Started = false;
    u32 StartTimeMs = 0;
    u32 LastShakeTimeMs = 0;
    core::vector3df BaseTarget;
    core::vector3df BasePosition;
};

} // namespace scene
} // namespace irr
