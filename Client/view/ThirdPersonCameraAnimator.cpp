#include "view/ThirdPersonCameraAnimator.h"

namespace irr::scene
{
ThirdPersonCameraAnimator::ThirdPersonCameraAnimator(World* worldIn, IHud& hudIn) : world(worldIn), hud(hudIn) {}

void ThirdPersonCameraAnimator::animateNode(ISceneNode*, u32) {}

ISceneNodeAnimator* ThirdPersonCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new ThirdPersonCameraAnimator(world, hud);
}
} // namespace irr::scene
