#include "view/KillCameraAnimator.h"

namespace irr::scene
{
KillCameraAnimator::KillCameraAnimator(IMatchView& viewIn, u32 durationSec, core::vector3df start,
                                       core::vector3df lookAt)
    : view(viewIn), duration(durationSec), startPoint(start), lookAtPoint(lookAt)
{
}

void KillCameraAnimator::animateNode(ISceneNode*, u32) {}

ISceneNodeAnimator* KillCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new KillCameraAnimator(view, duration, startPoint, lookAtPoint);
}
} // namespace irr::scene
