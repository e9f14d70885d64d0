/*
 * Holds no state: livingTank and localLivingTank decide whether a follow camera has a tank at all,
 * aimPoint feeds chasePoint, whose result turnAbout swings round the platform inside
 * chasePlacement, and turretEye refreshes the turret's joints so that the eye's absolute position
 * can be read in the same frame.
 */
#include "view/CameraPlacement.h"

#include "world/PartNodes.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/World.h"

#include <ICameraSceneNode.h>

#include <cmath>

using irr::core::vector3df;

namespace cameraplacement
{

namespace
{
constexpr irr::f32 kAimDistance = 50.f;
constexpr irr::f32 kChaseBehind = 15.f;
constexpr irr::f32 kChaseAbove = 7.f;
constexpr double kDegreesToRadians = 0.017453292519943295;
} // namespace

irr::scene::ICameraSceneNode* asCamera(irr::scene::ISceneNode* node)
{
    if (!node || node->getType() != irr::scene::ESNT_CAMERA)
        return nullptr;
    return static_cast<irr::scene::ICameraSceneNode*>(node);
}

Tank* livingTank(const Player* player)
{
    Tank* tank = player ? player->getTank() : nullptr;
    // Hit points of zero or below count as dead, and a tank whose platform has no node is refused,
    // so a returned tank always has a platform node to place by.
    if (!tank || tank->getArmor()->getHitPoints() <= 0 || !tank->getPlatform()->getNode())
        return nullptr;
    return tank;
}

Tank* localLivingTank(const World* world)
{
    // The world is asked for its local player only while it is active.
    if (!world || !world->isActive())
        return nullptr;
    return livingTank(world->getLocalPlayer());
}

vector3df aimPoint(const Tank& tank)
{
    const vector3df exit = tank.getBarrelExitPosition();
    return exit + tank.getBarrelDirection() * kAimDistance;
}

vector3df chasePoint(const vector3df& platformPosition, const vector3df& aim)
{
    const irr::f32 rise = aim.Y - platformPosition.Y;
    // For a platform at (0, 10, 0) and an aim point at Y 22: rise 12, so Y = 10 - (2 - 7) = 15 and
    // the point is (0, 15, -15).
    return vector3df(platformPosition.X, platformPosition.Y - (rise / 6.f - kChaseAbove),
                     platformPosition.Z - kChaseBehind);
}

vector3df turnAbout(const vector3df& point, const vector3df& pivot, irr::f32 angleDeg)
{
    const double radians = static_cast<double>(angleDeg) * kDegreesToRadians;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double dx = static_cast<double>(point.X) - pivot.X;
    const double dz = static_cast<double>(point.Z) - pivot.Z;
    // Y is kept as it is. For a turn of 90 degrees, point (1, 0, 0) about the origin: c 0, s 1,
    // giving (0, 0, 1).
    return vector3df(static_cast<irr::f32>(pivot.X + (dx * c - dz * s)), point.Y,
                     static_cast<irr::f32>(pivot.Z + (dx * s + dz * c)));
}

vector3df chasePlacement(irr::scene::ISceneNode* platform, const vector3df& aim, irr::f32 angleDeg)
{
    // The chase point comes from the absolute position, while the pivot is getPosition(), the
    // position relative to the platform's parent.
    return turnAbout(chasePoint(platform->getAbsolutePosition(), aim), platform->getPosition(), angleDeg);
}

irr::scene::IBoneSceneNode* turretEye(const Tank& tank)
{
    irr::scene::IAnimatedMeshSceneNode* turret = partnodes::asAnimated(tank.getTurret()->getNode());
    if (!turret)
        return nullptr;
    // The turret's own absolute transform must be current before its joints are read under it.
    turret->updateAbsolutePosition();
    irr::scene::IBoneSceneNode* skeleton = turret->getJointNode("Skeleton");
    // The "camera" joint is looked up only when a "Skeleton" joint exists, since that joint is the
    // one refreshed below.
    irr::scene::IBoneSceneNode* eye = skeleton ? turret->getJointNode("camera") : nullptr;
    if (!eye)
        return nullptr;
    skeleton->updateAbsolutePosition();
    // The eye sits under the skeleton, so refreshing the skeleton and then its children brings the
    // eye's absolute position up to this frame's turret pose.
    skeleton->updateAbsolutePositionOfAllChildren();
    return eye;
}

} // namespace cameraplacement
