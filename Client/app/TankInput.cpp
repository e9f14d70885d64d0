#include "app/TankInput.h"

#include "app/InputController.h"
#include "app/InputFrame.h"
#include "app/InputTargets.h"
#include "app/PlayerRequest.h"
#include "app/SoundController.h"
#include "core/Logger.h"
#include "network/PacketBuilders.h"
#include "world/PartInfo.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <ICursorControl.h>

#include <cmath>

using irr::core::vector3df;

namespace
{
// How far the cursor must be from the middle of the window to count as moved.
constexpr irr::f32 kCursorRest = 0.000001f;
// The power-up keys "1" to "6" choose kinds 0 to 5; "5" needs a secondary weapon.
constexpr irr::u32 kPowerUpKinds = 6;
constexpr irr::u32 kSecondaryPowerUp = 4;

struct Tracks
{
    irr::f32 left = 0.0f;
    irr::f32 right = 0.0f;
};

irr::f32 times(double factor, irr::f32 force)
{
    return static_cast<irr::f32>(factor * static_cast<double>(force));
}

// The two track drives for the movement keys held, in units of the engine force.
Tracks trackDrives(irr::f32 force, bool forward, bool backward, bool left, bool right)
{
    Tracks tracks;
    if (left)
        tracks = {times(-3.0, force), times(3.0, force)}; // turning on the spot
    if (right)
        tracks = {times(3.0, force), times(-3.0, force)};
    if (forward)
    {
        tracks = {force, force};
        if (left)
            tracks = {times(0.05, force), times(2.0, force)};
        else if (right)
            tracks = {times(2.0, force), times(0.05, force)};
    }
    if (backward)
    {
        tracks = {times(-0.75, force), times(-0.75, force)};
        if (left)
            tracks = {times(-0.05, force), times(-2.0, force)};
        else if (right)
            tracks = {times(-2.0, force), times(-0.05, force)};
    }
    if ((forward && backward) || (left && right))
        tracks = {0.0f, 0.0f};
    return tracks;
}

vector3df rotationOf(const irr::scene::ISceneNode* node)
{
    return node ? node->getRotation() : vector3df();
}

vector3df positionOf(const irr::scene::ISceneNode* node)
{
    return node ? node->getPosition() : vector3df();
}

// Whole milliseconds of a frame, as the secondary's clip counts them.
irr::s32 wholeMs(irr::f32 deltaMs)
{
    if (!(deltaMs > 0.0f))
        return 0;
    return deltaMs >= 2147483647.0f ? 2147483647 : static_cast<irr::s32>(deltaMs);
}

uint32_t idOf(const Player& player)
{
    return static_cast<uint32_t>(player.getId());
}
} // namespace

void TankInput::update(const InputFrame& frame)
{
    Tank* tank = frame.tank();
    // A tank just set or respawned ignores its controls for one to two seconds.
    const bool blocked =
        static_cast<irr::s64>(wallClockSeconds()) <= static_cast<irr::s64>(frame.player.getTankSetTime()) + 1;
    if (!tank || tank->getArmor()->getHitPoints() <= 0 || !frame.world.isActive() || blocked)
        return;
    if (!targets.ui().chat().isChatOpen())
    {
        drive(*tank);
        reloadBrakeKitPowerUp(frame, *tank);
    }
    firePrimary(frame, *tank);
    fireSecondary(frame, *tank);
    aim(frame, *tank);
}

// A move request goes out only when a drive value changed.
void TankInput::drive(Tank& tank)
{
    Platform& platform = *tank.getPlatform();
    const irr::f32 oldLeft = platform.getLeftDrive();
    const irr::f32 oldRight = platform.getRightDrive();
    const Tracks tracks =
        trackDrives(platform.getEngineForce(), keys.isBindingDown(InputController::kMoveForward),
                    keys.isBindingDown(InputController::kMoveBackward), keys.isBindingDown(InputController::kMoveLeft),
                    keys.isBindingDown(InputController::kMoveRight));
    platform.setDrive(tracks.left, tracks.right);
    if (tracks.left != oldLeft || tracks.right != oldRight)
        sendPlayerRequest(targets.network(), buildTankMove(positionOf(platform.getNode()), tracks.left, tracks.right));
}

void TankInput::reloadBrakeKitPowerUp(const InputFrame& frame, Tank& tank)
{
    // Asked every frame until the server's answer sets the reloading flag.
    const Weapon* secondary = tank.getSecondaryWeapon();
    if (keys.isBindingDown(InputController::kReload) && secondary && !secondary->isReloading() &&
        secondary->getAmmunition() != secondary->getClipSize())
        sendPlayerRequest(targets.network(), buildTankReloadSecondary(idOf(frame.player)));
    if (keys.isBindingDown(InputController::kBrake))
        tank.getPlatform()->setBrake(true);
    else if (keys.isBindingReleased(InputController::kBrake))
        tank.getPlatform()->setBrake(false);
    if (keys.isBindingReleased(InputController::kUseKit))
        useKit(frame, tank);
    requestPowerUp(frame, tank);
}

void TankInput::useKit(const InputFrame& frame, Tank& tank)
{
    Kit* kit = tank.getKit();
    const irr::u32 now = wallClockSeconds();
    if (!kit || !kit->isReady(now))
        return;
    kit->setLastUse(now);
    if (kit->getType() == Kit::NIGHT_VISION)
        switchNightVision(TankWorkshop::getInstance()->getKit(static_cast<irr::u32>(kit->getIndex())));
    else if (kit->getType() == Kit::LAND_MINES)
    {
        irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
        if (platform)
            platform->updateAbsolutePosition();
        const vector3df at = platform ? platform->getAbsolutePosition() : vector3df();
        sendPlayerRequest(targets.network(), buildDeployLandMine(idOf(frame.player), at));
        Logger::getInstance().log(0, "[Send] Deploy land mine");
    }
}

// The view turns green or back; the kit's catalogue entry has the sounds of both ways.
void TankInput::switchNightVision(const PartInfo* entry)
{
    IMatchScenery& scenery = targets.ui().scenery();
    const bool on = !scenery.isNightVisionOn();
    scenery.setNightVision(on);
    const size_t sound = on ? 0 : 1;
    if (!targets.soundController || !targets.soundController->hasAudioManager() || !entry ||
        entry->soundPaths.size() <= sound)
        return;
    targets.soundController->playOneShot2d(on ? "TANK_NIGHTVISION_ON" : "TANK_NIGHTVISION_OFF",
                                           entry->soundPaths[sound].c_str());
}

// Three kills since the last request buy one power-up; the first key pressed chooses it.
void TankInput::requestPowerUp(const InputFrame& frame, const Tank& tank)
{
    Player& player = frame.player;
    if (player.getStats()->getKillsSince(player.getPowerUpTime()) < kPowerUpKills)
        return;
    for (irr::u32 kind = 0; kind < kPowerUpKinds; ++kind)
    {
        if (!keys.wasPressed(irr::KEY_KEY_1 + static_cast<irr::s32>(kind)))
            continue;
        if (kind == kSecondaryPowerUp && !tank.getSecondaryWeapon())
            continue;
        sendPlayerRequest(targets.network(), buildTankUsePowerUp(idOf(player), kind));
        player.setPowerUpTime(wallClockSeconds());
        Logger::getInstance().log(0, "[Send] PowerUp request");
        return;
    }
}

void TankInput::firePrimary(const InputFrame& frame, Tank& tank)
{
    Weapon& primary = *tank.getPrimaryWeapon();
    const bool down = keys.isDownInFrame(InputController::kLeftButton);
    if (!down || primary.getReloadCountdown() > 0 || primary.isFiring())
        return;
    // Only the shot's start goes to the server, which answers with the projectile that
    // really flies; this one is gone at the end of the block, node and all.
    const std::unique_ptr<Projectile> shot = tank.shootPrimary();
    primary.setFiring(true);
    sendPlayerRequest(targets.network(), buildShootPrimary(idOf(frame.player), shot->getPosition(),
                                                           shot->getDirection(), rotationOf(shot->getNode())));
    Logger::getInstance().log(0, "[Send] Shoot Primary weapon");
}

// The secondary fires while the right button is held; its clip counts milliseconds of fire.
void TankInput::fireSecondary(const InputFrame& frame, Tank& tank)
{
    Weapon* secondary = tank.getSecondaryWeapon();
    if (!secondary)
        return;
    NetworkController* link = targets.network();
    const uint32_t id = idOf(frame.player);
    const bool down = keys.isDownInFrame(InputController::kRightButton);
    if (!down || secondary->getReloadCountdown() > 0)
    {
        if (secondary->isFiring())
        {
            secondary->setFiring(false);
            sendPlayerRequest(link, buildTankShootSecondaryStop(id));
            Logger::getInstance().log(0, "[Send] Stop shooting secondary weapon");
            if (down)
                sendPlayerRequest(link, buildTankReloadSecondary(id));
        }
        else if (down && !secondary->isReloading())
            sendPlayerRequest(link, buildTankReloadSecondary(id));
        return;
    }
    if (!secondary->isFiring())
    {
        sendPlayerRequest(link, buildTankShootSecondaryStart(id));
        Logger::getInstance().log(0, "[Send] Start shooting secondary weapon");
    }
    secondary->spend(wholeMs(frame.deltaMs), systemTickMs());
}

// The cursor's way from the middle of the window turns turret and barrel; it goes back to
// the middle every frame, so that the next frame measures that frame's movement alone.
void TankInput::aim(const InputFrame& frame, Tank& tank)
{
    Turret& turret = *tank.getTurret();
    vector3df turretRotation = rotationOf(turret.getNode());
    vector3df barrelRotation = rotationOf(turret.getBarrel()->getNode());
    const irr::core::position2df at =
        targets.cursor ? targets.cursor->getRelativePosition() : irr::core::position2df(0.5f, 0.5f);
    if (std::fabs(at.X - 0.5f) > kCursorRest || std::fabs(at.Y - 0.5f) > kCursorRest)
    {
        turretRotation.Y -= (0.5f - at.X) * turret.getAimSpeed();
        barrelRotation.X -= (0.5f - at.Y) * turret.getAimSpeed() * keys.getMouseYSign();
        aimAccumulator += frame.deltaMs;
        if (aimAccumulator >= kAimIntervalMs)
        {
            aimAccumulator = 0.0f;
            sendPlayerRequest(targets.network(), buildTankAim(turretRotation, barrelRotation));
        }
    }
    tank.setAim(turretRotation, barrelRotation);
    targets.centreCursor(); // update runs only while the window is active
}
