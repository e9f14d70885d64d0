/*
 * Each frame puts the camera half a unit behind the followed shell, along its flight direction and
 * raised 0.15. The camera looks at a point the same height above the shell. The shell is looked up
 * by id in the World's match entities. When it cannot be found, or has no node, the director goes
 * back to its previous camera mode.
 */
#include "view/ProjectileCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "ui/UserInterface.h"
#include "world/World.h"

#include <ICameraSceneNode.h>

namespace irr
{
namespace scene
{

namespace
{
constexpr f64 kTrailDistance = 0.5;
constexpr f32 kEyeAbove = 0.15f;
} // namespace

ProjectileCameraAnimator::ProjectileCameraAnimator(World* world, ICameraDirector& view, IHud& hud)
    : GameWorld(world), Cameras(view), Hud(hud)
{
}

void ProjectileCameraAnimator::animateNode(ISceneNode* node, u32)
{
    Hud.setCrosshairVisible(false);
    ICameraSceneNode* camera = cameraplacement::asCamera(node);
    if (!camera)
        return;
    Projectile* projectile = FollowedId != 0 && GameWorld
                                 ? GameWorld->getMatchEntities().getProjectile(static_cast<s32>(FollowedId))
                                 : nullptr;
    if (!projectile)
    {
        // Clearing the id makes every later frame take this same return until a new shell is
        // named.
        FollowedId = 0;
        Cameras.setCameraMode(Cameras.getPreviousCameraMode());
        return;
    }
    ISceneNode* shell = projectile->getNode();
    if (!shell)
    {
        Cameras.setCameraMode(Cameras.getPreviousCameraMode());
        return;
    }
    // Widened to double before normalizing and scaling.
    core::vector3d<f64> trail(projectile->getDirection().X, projectile->getDirection().Y, projectile->getDirection().Z);
    trail.normalize(); // a zero direction stays zero: the camera then sits on the shell
    // Example: a direction of (0, 0, 4) becomes (0, 0, 1) and then (0, 0, 0.5), so the camera sits
    // 0.5 back on Z.
    trail *= kTrailDistance;
    const core::vector3df at = shell->getAbsolutePosition();
    camera->setPosition(core::vector3df(static_cast<f32>(at.X - trail.X), static_cast<f32>(at.Y - trail.Y) + kEyeAbove,
                                        static_cast<f32>(at.Z - trail.Z)));
    camera->setTarget(at + core::vector3df(0.f, kEyeAbove, 0.f));
}

ISceneNodeAnimator* ProjectileCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    return new ProjectileCameraAnimator(GameWorld, Cameras, Hud);
}

} // namespace scene
} // namespace irr
