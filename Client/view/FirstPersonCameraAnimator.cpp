#include "view/FirstPersonCameraAnimator.h"

namespace irr::scene
{
FirstPersonCameraAnimator::FirstPersonCameraAnimator(World* worldIn, IHud& hudIn) : world(worldIn), hud(hudIn) {}

void FirstPersonCameraAnimator::animateNode(ISceneNode*, u32) {}

ISceneNodeAnimator* FirstPersonCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new FirstPersonCameraAnimator(world, hud);
}
} // namespace irr::scene
