#include "view/KillCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "core/GameRandom.h"
#include "ui/UserInterface.h"

#include <ICameraSceneNode.h>
#include <ITerrainSceneNode.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
constexpr f32 kLookDistance = 15.f;
constexpr f32 kTargetShake = 1.f; // the target moves up to half a unit either way
constexpr f32 kPositionShake = 0.4f; // the eye moves up to 0.2 either way

// One axis of a shake: a fresh draw of the game's generator, centred on 0.
f32 jitter(f32 span)
{
    return span * gameRandUnit() - span * 0.5f;
}

core::vector3df jitterVector(f32 span)
{
    // Drawn x, y, z in this order (one statement each: argument order is unspecified).
    const f32 x = jitter(span);
    const f32 y = jitter(span);
    const f32 z = jitter(span);
    return core::vector3df(x, y, z);
}
} // namespace

KillCameraAnimator::KillCameraAnimator(ICameraDirector& view, u32 durationSec, const core::vector3df& start,
                                       const core::vector3df& lookAt, ITerrainSceneNode* terrain)
    : FinishingAnimator(std::min(durationSec, kMaxDurationSec)), Cameras(view), Terrain(shareRef(terrain)),
      BaseTarget(start + core::vector3df(lookAt - start).normalize() * kLookDistance), BasePosition(start)
{
}

void KillCameraAnimator::animateNode(ISceneNode* node, u32 timeMs)
{
    ICameraSceneNode* camera = cameraplacement::asCamera(node);
    if (!camera)
        return;
    if (!Started)
    {
        Started = true;
        StartTimeMs = timeMs;
    }
    const u32 elapsedMs = timeMs - StartTimeMs;
    if (elapsedMs <= kShakeMs && static_cast<u64>(timeMs) >= static_cast<u64>(LastShakeTimeMs) + kShakeIntervalMs)
        shake(camera, timeMs);
    if (!HasFinished && static_cast<u64>(elapsedMs) >= static_cast<u64>(FinishTime) * 1000u)
        finish(node);
}

void KillCameraAnimator::shake(ICameraSceneNode* camera, u32 timeMs)
{
    LastShakeTimeMs = timeMs;
    const core::vector3df target = BaseTarget + jitterVector(kTargetShake);
    const core::vector3df position = BasePosition + jitterVector(kPositionShake);
    const core::vector3df lift(0.f, liftOverGround(position), 0.f);
    camera->setTarget(target + lift);
    camera->setPosition(position + lift);
}

f32 KillCameraAnimator::liftOverGround(const core::vector3df& point) const
{
    if (!Terrain)
        return 0.f;
    const f32 ground = Terrain->getHeight(point.X, point.Z);
    // Off the terrain the height query has no answer.
    if (ground == -FLT_MAX || !std::isfinite(ground))
        return 0.f;
    return std::max(ground + kGroundClearance - point.Y, 0.f);
}

void KillCameraAnimator::finish(ISceneNode* node)
{
    HasFinished = true;
    if (Cameras.getCameraMode() == kCameraNone)
        Cameras.setCameraMode(kCameraSpectator);
    // The engine lets an animator remove itself while it runs; this may delete it, so
    // nothing of it is touched afterwards.
    node->removeAnimator(this);
}

ISceneNodeAnimator* KillCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new KillCameraAnimator(Cameras, FinishTime, BasePosition, BaseTarget, Terrain.get());
}

} // namespace scene
} // namespace irr
