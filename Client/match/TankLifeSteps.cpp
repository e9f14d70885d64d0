#include "match/TankLifeSteps.h"

#include "platform/physics/RigidBody.h"
#include "ui/UserInterface.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <matrix4.h>

#include <algorithm>

namespace
{
// However long the game's respawn delay, the own death is shown no longer than this.
constexpr irr::u32 kLongestDeathCameraSec = 4;
} // namespace

void recordDeath(Player& player, irr::u32 nowSec)
{
    player.getStats()->addDeath(nowSec);
    player.setDeathTime(nowSec);
}

KillCameraPlacement killCameraPlacement(const Tank& tank)
{
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (platform)
        platform->updateAbsolutePosition();
    if (irr::scene::ISceneNode* armor = tank.getArmor()->getNode())
        armor->updateAbsolutePosition();
    KillCameraPlacement placement;
    placement.lookAt = tank.getBarrelExitPosition() + tank.getBarrelDirection() * 50.f;
    if (!platform)
        return placement;
    // Behind and above the platform, lowered by a sixth of the barrel's rise towards the
    // aim point, then swung round to the barrel's heading.
    irr::core::vector3df start = platform->getAbsolutePosition();
    start.Y = start.Y - ((placement.lookAt.Y - start.Y) / 6.f - 7.f);
    start.Z -= 15.f;
    start.rotateXZBy(-tank.getBarrelRotation().Y, platform->getPosition());
    placement.start = start;
    return placement;
}

void startDeathCamera(const Tank& tank, const Game& game, ICameraDirector& view, Player* killer)
{
    const KillCameraPlacement placement = killCameraPlacement(tank);
    // Whatever the mode was, the death ends in the spectator camera, which the kill camera
    // hands over to. A menu opened meanwhile returns to the previous mode: mode 4 itself,
    // so that the kill camera goes on.
    view.setPreviousCameraMode(kCameraNone);
    view.setCameraMode(kCameraNone);
    view.setPreviousCameraMode(kCameraNone);
    // The spectator camera that takes over afterwards shows who did it.
    if (killer)
        view.updateCaption(killer, false);
    const irr::u32 delaySec = static_cast<irr::u32>(std::max(game.getRespawnDelay(), 0));
    view.startKillCamera(std::min(delaySec, kLongestDeathCameraSec), placement.start, placement.lookAt);
}

void faceTerrainCentre(Tank& tank, const irr::core::aabbox3df& terrainBounds)
{
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!platform)
        return;
    irr::core::vector3df toCentre = terrainBounds.getCenter() - platform->getPosition();
    toCentre.Y = 0.f;
    const irr::f32 headingDeg = toCentre.getHorizontalAngle().Y;
    platform->setRotation(irr::core::vector3df(0.f, headingDeg, 0.f));
    physics::RigidBody* body = tank.getBody();
    if (!body)
        return;
    irr::core::matrix4 turned;
    turned.setRotationDegrees(irr::core::vector3df(0.f, headingDeg, 0.f));
    turned.setTranslation(body->getWorldTransform().getTranslation());
    body->setCenterOfMassTransform(turned);
}
