/*
 * Each frame hands the camera and the World's local living tank to the subclass's place; without
 * either, the camera stays put.
 */
#include "view/TankCameraAnimator.h"

#include "view/CameraPlacement.h"

namespace irr
{
namespace scene
{

void TankCameraAnimator::animateNode(ISceneNode* node, u32)
{
    ICameraSceneNode* camera = cameraplacement::asCamera(node);
    Tank* tank = cameraplacement::localLivingTank(GameWorld);
    if (camera && tank)
        place(*camera, *tank);
}

} // namespace scene
} // namespace irr
