#include "view/ThirdPersonCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "ui/UserInterface.h"

#include "world/Tank.h"

#include <ICameraSceneNode.h>

namespace irr
{
namespace scene
{

void ThirdPersonCameraAnimator::place(ICameraSceneNode& camera, Tank& tank)
{
    ISceneNode* platform = tank.getPlatform()->getNode();
    platform->updateAbsolutePosition();
    const core::vector3df target = cameraplacement::aimPoint(tank);
    const f32 headingDeg = tank.getBarrelRotation().Y;
    camera.setPosition(cameraplacement::chasePlacement(platform, target, -headingDeg));
    camera.setTarget(target);
    // The crosshair follows the aim point's rise over the platform (pixels of a 720-line
    // screen; a level aim sits 15 above the centre).
    Hud.setCrosshairVisible(true);
    Hud.setCrosshairVerticalOffset((target.Y - platform->getAbsolutePosition().Y) * -1.3f - 15.f);
}

ISceneNodeAnimator* ThirdPersonCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new ThirdPersonCameraAnimator(GameWorld, Hud);
}

} // namespace scene
} // namespace irr
