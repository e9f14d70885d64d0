/*
 * Places the camera at the turret's eye joint, looking at the aim point. Absolute positions are
 * refreshed first, so both the eye and the aim point are read from this frame's transforms.
 * Without an eye joint the camera is left where it was, and the crosshair is left unchanged.
 */
#include "view/FirstPersonCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "ui/UserInterface.h"

#include "world/Tank.h"

#include <IBoneSceneNode.h>
#include <ICameraSceneNode.h>

namespace irr
{
namespace scene
{

void FirstPersonCameraAnimator::place(ICameraSceneNode& camera, Tank& tank)
{
    tank.getPlatform()->getNode()->updateAbsolutePosition();
    if (ISceneNode* armor = tank.getArmor()->getNode())
        armor->updateAbsolutePosition();
    const core::vector3df target = cameraplacement::aimPoint(tank);
    IBoneSceneNode* eye = cameraplacement::turretEye(tank);
    if (!eye)
        return;
    camera.setPosition(eye->getAbsolutePosition());
    camera.setTarget(target);
    Hud.setCrosshairVisible(true);
    Hud.setCrosshairVerticalOffset(0.f);
}

ISceneNodeAnimator* FirstPersonCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    // The clone shares the same world and HUD references.
    return new FirstPersonCameraAnimator(GameWorld, Hud);
}

} // namespace scene
} // namespace irr
