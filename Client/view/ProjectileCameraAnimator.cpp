#include "view/ProjectileCameraAnimator.h"

namespace irr::scene
{
ProjectileCameraAnimator::ProjectileCameraAnimator(World* worldIn, IMatchView& viewIn, IHud& hudIn)
    : world(worldIn), view(viewIn), hud(hudIn)
{
}

void ProjectileCameraAnimator::animateNode(ISceneNode*, u32) {}

ISceneNodeAnimator* ProjectileCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new ProjectileCameraAnimator(world, view, hud);
}
} // namespace irr::scene
