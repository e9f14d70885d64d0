#include "view/ThirdPersonCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "ui/UserInterface.h"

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
