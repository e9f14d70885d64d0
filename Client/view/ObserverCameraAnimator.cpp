/*
 * Moves a spectator camera each frame. animateNode finds the followed player by the stored id and
 * places the camera behind that player's living tank, or circles it while orbiting. If that tank
 * is gone, it moves on to another player. switchPlayer picks the next or previous entry from
 * findCandidates, which keeps every player other than the local one whose living tank has a
 * visible platform. updateCaption stores the choice and either shows the caption or sends the
 * director to the free camera. The orbit angle grows with elapsed engine time and goes back to
 * zero whenever orbiting stops.
 */
#include "view/ObserverCameraAnimator.h"

#include "view/CameraPlacement.h"

#include "ui/UserInterface.h"
#include "world/Tank.h"
#include "world/World.h"

#include <ICameraSceneNode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace irr
{
namespace scene
{

namespace
{
// Orbit offset from the platform: 5 units up and 10 toward negative Z, before the turn by orbit
// angle and heading below.
constexpr f32 kOrbitAbove = 5.f;
constexpr f32 kOrbitBehind = 10.f;

// A player the camera may follow: a living tank whose platform is shown.
bool isFollowable(const Player* player)
{
    Tank* tank = cameraplacement::livingTank(player);
    return tank && tank->getPlatform()->getNode()->isVisible();
}
} // namespace

SpectatorCameraAnimator::SpectatorCameraAnimator(World* world, ICameraDirector& view, IHud& hud)
    : GameWorld(world), Cameras(view), Hud(hud)
{
}

void SpectatorCameraAnimator::animateNode(ISceneNode* node, u32 timeMs)
{
    // Both are hidden first, so every early return leaves them off; only a finished placement
    // shows the caption again at the end.
    Hud.setCaptionVisible(false);
    Hud.setCrosshairVisible(false);
    ICameraSceneNode* camera = cameraplacement::asCamera(node);
    if (!camera)
        return;
    Tank* tank = cameraplacement::livingTank(getFollowedPlayer());
    if (!tank)
    {
        // switchPlayer stores its result through updateCaption, which sends the View to the free
        // camera when the result cannot be followed.
        switchPlayer(false);
        return;
    }
    ISceneNode* platform = tank->getPlatform()->getNode();
    // Recomputes the absolute transform so this frame's platform position is used, not last
    // frame's.
    platform->updateAbsolutePosition();
    const core::vector3df platformPosition = platform->getAbsolutePosition();
    core::vector3df target = cameraplacement::aimPoint(*tank);
    core::vector3df position;
    if (Orbit)
    {
        target = platformPosition;
        position = platformPosition + core::vector3df(0.f, kOrbitAbove, -kOrbitBehind);
        advanceOrbit(timeMs);
    }
    else
    {
        position = cameraplacement::chasePoint(platformPosition, target);
        // Leaving orbit zeroes the angle and stops the clock, so the next orbit starts at 0
        // degrees with no jump.
        OrbitAngleDeg = 0.f;
        OrbitClockRunning = false;
    }
    const f32 headingDeg = tank->getBarrelRotation().Y;
    // turnAbout gets the orbit angle minus the barrel's yaw; outside orbit the angle is 0, so only
    // the heading applies.
    camera->setPosition(cameraplacement::turnAbout(position, platform->getPosition(), OrbitAngleDeg - headingDeg));
    camera->setTarget(target);
    Hud.setCaptionVisible(true);
}

// A fixed rate of engine time, whatever the frame rate and however long the program runs.
void SpectatorCameraAnimator::advanceOrbit(u32 timeMs)
{
    // The first step of an orbit only records the time, so an old LastOrbitTimeMs never adds a
    // turn.
    if (OrbitClockRunning)
    {
        // The u32 subtraction stays correct across a counter wrap. Example: 50 ms gives 50 * 0.02
        // = 1 degree, so a full circle takes 18000 ms.
        const f32 turnDeg = static_cast<f32>(timeMs - LastOrbitTimeMs) * kOrbitDegreesPerMs;
        OrbitAngleDeg = std::fmod(OrbitAngleDeg + turnDeg, 360.f);
    }
    LastOrbitTimeMs = timeMs;
    OrbitClockRunning = true;
}

void SpectatorCameraAnimator::updateCaption(Player* player, bool orbit)
{
    // Only the id is kept; getFollowedPlayer looks the player up again on every use.
    Following = player != nullptr;
    FollowedId = player ? player->getId() : 0;
    Orbit = orbit;
    if (isFollowable(player))
    {
        Hud.showCaption(*player);
        return;
    }
    // Read before setCameraMode, which changes the answer.
    const bool wasSpectating = Cameras.getCameraMode() == kCameraSpectator;
    Cameras.setCameraMode(kCameraFree);
    if (wasSpectating)
        Cameras.setPreviousCameraMode(kCameraFree);
}

void SpectatorCameraAnimator::switchPlayer(bool previous)
{
    Player* followed = getFollowedPlayer();
    const std::vector<Player*> candidates = findCandidates();
    // With nobody followed, the first candidate in World order is taken. With no candidates, the
    // current choice stays and updateCaption decides.
    if (!candidates.empty() && !followed)
    {
        followed = candidates.front();
    }
    else if (!candidates.empty())
    {
        const s32 id = followed->getId();
        auto current = std::find_if(candidates.begin(), candidates.end(),
                                    [id](const Player* candidate) { return candidate->getId() == id; });
        if (current != candidates.end())
        {
            const std::size_t index = static_cast<std::size_t>(current - candidates.begin());
            const std::size_t count = candidates.size();
            // Example: with 3 candidates at index 0, previous gives (0 + 3 - 1) % 3 = 2 and next
            // gives 1. Adding count first keeps the unsigned index from going below zero.
            followed = candidates[previous ? (index + count - 1) % count : (index + 1) % count];
        }
    }
    updateCaption(followed, false);
}

std::vector<Player*> SpectatorCameraAnimator::findCandidates() const
{
    std::vector<Player*> candidates;
    if (!GameWorld)
        return candidates;
    const Player* local = GameWorld->getLocalPlayer();
    for (Player* player : GameWorld->getPlayers())
    {
        // The local player is never offered, even with a living tank.
        if (player != local && isFollowable(player))
            candidates.push_back(player);
    }
    return candidates;
}

Player* SpectatorCameraAnimator::getFollowedPlayer() const
{
    if (!Following || !GameWorld)
        return nullptr;
    return GameWorld->getPlayer(FollowedId);
}

void SpectatorCameraAnimator::clearFollowedPlayer()
{
    Following = false;
    FollowedId = 0;
    Orbit = false;
}

ISceneNodeAnimator* SpectatorCameraAnimator::createClone(ISceneNode*, ISceneManager*)
{
    // The clone shares the World, director and HUD, but starts out following nobody.
    return new SpectatorCameraAnimator(GameWorld, Cameras, Hud);
}

} // namespace scene
} // namespace irr
