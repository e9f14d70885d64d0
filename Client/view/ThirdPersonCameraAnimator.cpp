#include "view/ThirdPersonCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "world/Tank.h"

#include <ICameraSceneNode.h>

namespace irr
{
namespace scene
{

ThirdPersonCameraAnimator::ThirdPersonCameraAnimator(World* world, IHud& hud) : GameWorld(world), Hud(hud) {}

void ThirdPersonCameraAnimator::animateNode(ISceneNode* node, u32)
{
    ICameraSceneNode* camera = cameraplacement::asCamera(node);
    Tank* tank = cameraplacement::localLivingTank(GameWorld);
    if (!camera || !tank)
        return;
    ISceneNode* platform = tank->getPlatform()->getNode();
    platform->updateAbsolutePosition();
    const core::vector3df target = cameraplacement::aimPoint(*tank);
    const f32 headingDeg = tank->getBarrelRotation().Y;
    camera->setPosition(cameraplacement::chasePlacement(platform, target, -headingDeg));
    camera->setTarget(target);
    // Crosshair: shown, vertical offset (target.Y - platform's Y) * -1.3 - 15 pixels at a
    // screen height of 720 (the HUD's crosshair is not built yet).
}

ISceneNodeAnimator* ThirdPersonCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new ThirdPersonCameraAnimator(GameWorld, Hud);
}

} // namespace scene
} // namespace irr
