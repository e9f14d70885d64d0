#include "view/CameraDirector.h"

#include "core/IrrIni.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "view/FirstPersonCameraAnimator.h"
#include "view/KillCameraAnimator.h"
#include "view/ObserverCameraAnimator.h"
#include "view/ProjectileCameraAnimator.h"
#include "view/ThirdPersonCameraAnimator.h"
#include "world/Armor.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/World.h"

#include <ICameraSceneNode.h>
#include <IMetaTriangleSelector.h>
#include <ISceneManager.h>
#include <ISceneNodeAnimatorCameraFPS.h>
#include <ISceneNodeAnimatorCollisionResponse.h>
#include <ITerrainSceneNode.h>
#include <IVideoDriver.h>
#include <SKeyMap.h>

#include <algorithm>
#include <utility>

using irr::s32;
using irr::scene::ISceneNodeAnimator;

namespace
{
constexpr irr::f32 kNarrowestAspect = 4.f / 3.f;
constexpr irr::f32 kWidestAspect = 16.f / 9.f;
// A death is shown for the game's respawn delay, but never longer than this.
constexpr irr::u32 kLongestKillCameraSec = 4;

bool isLeavableMode(s32 mode)
{
    return mode == kCameraFree || mode == kCameraFirstPerson || mode == kCameraThirdPerson ||
           mode == kCameraSpectator || mode == kCameraProjectile;
}

bool hasLivingTank(const Player* player)
{
    const Tank* tank = player ? player->getTank() : nullptr;
    return tank && tank->getArmor() && tank->getArmor()->getHitPoints() > 0;
}

// The spectator follows only a tank that shows: a tank just set stays hidden a moment.
bool isShown(const Player* player)
{
    const irr::scene::ISceneNode* platform =
        hasLivingTank(player) ? player->getTank()->getPlatform()->getNode() : nullptr;
    return platform && platform->isVisible();
}

// The in-game menu and its options return to the previous camera mode when they close.
bool isInGameMenuShown(const UserInterface& userInterface)
{
    const irr::u32 menu = userInterface.menu().getCurrentMenuId();
    return menu == kMenuInGame || menu == kMenuInGameOptions;
}

// The map's terrain, which the kill camera keeps above; none without a map.
irr::scene::ITerrainSceneNode* terrainOf(irr::scene::ISceneManager* scene)
{
    irr::scene::ISceneNode* node = scene ? scene->getSceneNodeFromName("terrain") : nullptr;
    return node && node->getType() == irr::scene::ESNT_TERRAIN ? static_cast<irr::scene::ITerrainSceneNode*>(node)
                                                               : nullptr;
}
} // namespace

CameraDirector::CameraDirector(UserInterface& userInterface, std::function<void()> newCamera,
                               std::function<void()> modeSwitched)
    : userInterface(userInterface), newCameraListener(std::move(newCamera)), modeListener(std::move(modeSwitched))
{
}

// The animators and the node were released by releaseCamera() while the device existed.
CameraDirector::~CameraDirector() = default;

void CameraDirector::useDevice(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver)
{
    sceneManager = scene;
    driver = videoDriver;
}

void CameraDirector::start()
{
    createCamera();
    cameraMode = kCameraNone;
    if (camera)
        sceneManager->setActiveCamera(camera.get());
}

irr::f32 CameraDirector::cameraAspectRatio(const irr::core::dimension2du& screen)
{
    if (screen.Height == 0)
        return kNarrowestAspect;
    const irr::f32 ratio = static_cast<irr::f32>(screen.Width) / static_cast<irr::f32>(screen.Height);
    return std::clamp(ratio, kNarrowestAspect, kWidestAspect);
}

void CameraDirector::createCamera()
{
    // A new camera follows a clear of the scene: the sun went with it.
    newCameraListener();
    releaseCamera();
    irr::scene::ICameraSceneNode* node =
        sceneManager ? sceneManager->addCameraSceneNode(nullptr, irr::core::vector3df(0.f, 10.f, 0.f),
                                                        irr::core::vector3df(0.f, 0.f, 0.f), -1, true)
                     : nullptr;
    camera = shareRef(node);
    if (camera)
    {
        camera->setName("CAMERA");
        camera->setFarValue(2000.f);
        camera->setNearValue(0.1f);
        camera->bindTargetAndRotation(true);
        camera->setAspectRatio(cameraAspectRatio(driver->getScreenSize()));
    }
    createModeAnimators();
}

void CameraDirector::createModeAnimators()
{
    bool invertMouse = false;
    if (ScopedSettings settings; settings)
        invertMouse = getValueAsBool(*settings, Setting::kInvertMouse);
    freeCameraAnimator = createFreeCameraAnimator(invertMouse);
    IHud& hudFace = userInterface.hud();
    firstPersonAnimator = adoptRef(new irr::scene::FirstPersonCameraAnimator(world, hudFace));
    thirdPersonAnimator = adoptRef(new irr::scene::ThirdPersonCameraAnimator(world, hudFace));
    spectatorAnimator = adoptRef(new irr::scene::SpectatorCameraAnimator(world, *this, hudFace));
    projectileAnimator = adoptRef(new irr::scene::ProjectileCameraAnimator(world, *this, hudFace));
}

// The engine's own first-person camera animator, reached through its public interface: the
// engine makes it only together with a camera, so that camera is made and thrown away.
EngineRef<irr::scene::ISceneNodeAnimatorCameraFPS> CameraDirector::createFreeCameraAnimator(bool invertMouse) const
{
    if (!sceneManager)
        return nullptr;
    irr::SKeyMap keys[8] = {
        {irr::EKA_MOVE_FORWARD, irr::KEY_UP},    {irr::EKA_MOVE_FORWARD, irr::KEY_KEY_W},
        {irr::EKA_MOVE_BACKWARD, irr::KEY_DOWN}, {irr::EKA_MOVE_BACKWARD, irr::KEY_KEY_S},
        {irr::EKA_STRAFE_LEFT, irr::KEY_LEFT},   {irr::EKA_STRAFE_LEFT, irr::KEY_KEY_A},
        {irr::EKA_STRAFE_RIGHT, irr::KEY_RIGHT}, {irr::EKA_STRAFE_RIGHT, irr::KEY_KEY_D},
    };
    irr::scene::ICameraSceneNode* carrier =
        sceneManager->addCameraSceneNodeFPS(nullptr, 100.f, 0.05f, -1, keys, 8, false, 0.f, invertMouse, false);
    if (!carrier)
        return nullptr;
    EngineRef<irr::scene::ISceneNodeAnimatorCameraFPS> animator;
    for (ISceneNodeAnimator* candidate : carrier->getAnimators())
        if (candidate->getType() == irr::scene::ESNAT_CAMERA_FPS)
            animator = shareRef(static_cast<irr::scene::ISceneNodeAnimatorCameraFPS*>(candidate));
    carrier->remove();
    return animator;
}

void CameraDirector::releaseCamera()
{
    // Requests of animators that are about to go are void.
    pendingCameraChanges.clear();
    awaitedPlayerId.reset();
    firstPersonAnimator.reset();
    thirdPersonAnimator.reset();
    spectatorAnimator.reset();
    projectileAnimator.reset();
    freeCameraAnimator.reset();
    collisionAnimator.reset();
    camera.reset();
}

void CameraDirector::addCameraCollision()
{
    if (collisionAnimator)
    {
        if (camera)
            camera->removeAnimator(collisionAnimator.get());
        collisionAnimator.reset();
    }
    if (!world || !world->getMap() || !camera || !sceneManager || !world->getMapScene().getCollisionSelector())
        return;
    collisionAnimator = adoptRef(sceneManager->createCollisionResponseAnimator(
        world->getMapScene().getCollisionSelector(), camera.get(), irr::core::vector3df(1.f, 1.f, 1.f),
        irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(0.f, 0.f, 0.f), 0.1f));
    camera->addAnimator(collisionAnimator.get());
}

bool CameraDirector::isAttached(const ISceneNodeAnimator* animator) const
{
    if (!camera || !animator)
        return false;
    for (const ISceneNodeAnimator* attached : camera->getAnimators())
        if (attached == animator)
            return true;
    return false;
}

// The engine adds an animator as often as it is given; the camera carries each once.
void CameraDirector::attach(ISceneNodeAnimator* animator)
{
    if (camera && animator && !isAttached(animator))
        camera->addAnimator(animator);
}

void CameraDirector::detach(ISceneNodeAnimator* animator)
{
    if (camera && animator)
        camera->removeAnimator(animator);
}

void CameraDirector::removeKillCameras()
{
    if (!camera)
        return;
    std::vector<ISceneNodeAnimator*> killCameras;
    for (ISceneNodeAnimator* animator : camera->getAnimators())
        if (animator->getType() == irr::scene::ESNAT_FLY_STRAIGHT)
            killCameras.push_back(animator);
    for (ISceneNodeAnimator* animator : killCameras)
        camera->removeAnimator(animator);
}

void CameraDirector::leaveCameraMode(s32 target)
{
    const s32 current = cameraMode;
    const bool leavable = isLeavableMode(current);
    // Mode 4 leaves every animator where it is, so that the camera keeps following behind a
    // menu; only the own tank takes the camera back from whatever followed there (the
    // spectator on the killer, when the tank respawns behind the in-game menu).
    if (!leavable && target != kCameraFirstPerson && target != kCameraThirdPerson)
        return;
    if (leavable)
    {
        previousCameraMode = current;
        if (current == kCameraFirstPerson || current == kCameraThirdPerson)
            lastTankCameraMode = current;
    }
    if (target != kCameraNone)
    {
        detach(firstPersonAnimator.get());
        detach(thirdPersonAnimator.get());
        detach(spectatorAnimator.get());
        detach(projectileAnimator.get());
    }
    detach(freeCameraAnimator.get());
}

void CameraDirector::setCameraMode(s32 mode)
{
    if (drawingScene)
    {
        pendingCameraChanges.push_back({false, mode});
        return;
    }
    const s32 from = cameraMode;
    if (mode == kCameraSpectator && from == kCameraNone && spectatorAnimator && !isAttached(spectatorAnimator.get()) &&
        isInGameMenuShown(userInterface))
    {
        spectateBehindMenu();
        return;
    }
    if (mode != kCameraSpectator && mode != kCameraNone)
        awaitedPlayerId.reset();
    leaveCameraMode(mode);
    switch (mode)
    {
    case kCameraFree:
        attach(freeCameraAnimator.get());
        break;
    case kCameraFirstPerson:
        removeKillCameras(); // a respawn before the kill camera ended
        attach(firstPersonAnimator.get());
        break;
    case kCameraThirdPerson:
        removeKillCameras();
        attach(thirdPersonAnimator.get());
        break;
    case kCameraSpectator:
        enterSpectatorMode(from);
        break;
    case kCameraNone:
        break;
    case kCameraProjectile:
        attach(projectileAnimator.get());
        break;
    default:
        mode = kCameraFree;
        break;
    }
    cameraMode = mode;
    modeListener();
}

// The spectator runs together with the free camera. Coming from another mode it starts
// without a player: given none, the spectator itself switches to the free camera (mode 0),
// which saves the mode left; then it joins. From mode 4 it goes on following whom it
// followed behind a menu or an inactive window, or it takes over for the player given to
// it there (the killer of the own tank).
void CameraDirector::enterSpectatorMode(s32 from)
{
    if (!spectatorAnimator)
    {
        setCameraMode(kCameraFree);
        return;
    }
    if (from == kCameraNone && isAttached(spectatorAnimator.get()))
    {
        awaitedPlayerId.reset();
        attach(freeCameraAnimator.get());
        return;
    }
    if (from == kCameraNone && awaitedPlayerId)
    {
        // Until a hidden tank shows, the free camera looks on from where the kill camera
        // left it.
        spectatorAnimator->clearFollowedPlayer();
        attach(freeCameraAnimator.get());
        followAwaitedPlayer();
        return;
    }
    if (from == kCameraSpectator)
    {
        if (!spectatorAnimator->getFollowedPlayer())
            spectatorAnimator->switchPlayer(false);
    }
    else
        spectatorAnimator->updateCaption(nullptr, false);
    attach(spectatorAnimator.get());
}

// The kill camera ended behind the in-game menu: the spectator follows behind it as behind
// an inactive window, without the free camera (which would pull the menu's cursor to the
// middle), and takes over when the menu returns to the previous mode.
void CameraDirector::spectateBehindMenu()
{
    previousCameraMode = kCameraSpectator;
    spectatorAnimator->clearFollowedPlayer();
    if (!awaitedPlayerId)
        attach(spectatorAnimator.get());
    else
        followAwaitedPlayer();
}

// The awaited player's tank shows, or never will (the player left, its tank is gone): the
// spectator follows it, or whoever comes next. False while the tank is still hidden.
bool CameraDirector::followAwaitedPlayer()
{
    Player* player = world ? world->getPlayer(*awaitedPlayerId) : nullptr;
    const bool shown = isShown(player);
    if (!shown && hasLivingTank(player))
        return false;
    awaitedPlayerId.reset();
    if (shown)
        spectatorAnimator->updateCaption(player, false);
    attach(spectatorAnimator.get());
    return true;
}

void CameraDirector::setPreviousCameraMode(s32 mode)
{
    if (drawingScene)
        pendingCameraChanges.push_back({true, mode});
    else
        previousCameraMode = mode;
}

void CameraDirector::changeCamera()
{
    s32 target;
    if (world && hasLivingTank(world->getLocalPlayer()))
        target = cameraMode == kCameraFirstPerson ? kCameraThirdPerson : kCameraFirstPerson;
    else if (cameraMode == kCameraNone)
        return;
    else
        target = cameraMode == kCameraFree ? kCameraSpectator : kCameraFree;
    if (target != cameraMode)
        setCameraMode(target);
}

void CameraDirector::enterProjectileCamera()
{
    awaitedPlayerId.reset();
    const s32 mode = cameraMode;
    if (isLeavableMode(mode))
    {
        previousCameraMode = mode;
        if (mode == kCameraFirstPerson || mode == kCameraThirdPerson)
            lastTankCameraMode = mode;
        detach(firstPersonAnimator.get());
        detach(thirdPersonAnimator.get());
        detach(spectatorAnimator.get());
        detach(projectileAnimator.get());
        detach(freeCameraAnimator.get());
    }
    attach(projectileAnimator.get());
    cameraMode = kCameraProjectile;
    modeListener();
}

void CameraDirector::suspendCamera()
{
    const s32 mode = cameraMode;
    if (isLeavableMode(mode))
    {
        previousCameraMode = mode;
        if (mode == kCameraFirstPerson || mode == kCameraThirdPerson)
            lastTankCameraMode = mode;
        detach(freeCameraAnimator.get());
    }
    cameraMode = kCameraNone;
    modeListener();
}

void CameraDirector::resumeCamera(s32 mode)
{
    // The spectator, still attached, keeps the followed player and the winner's orbit of
    // the end-of-match statistics (setCameraMode sees to that).
    if (cameraMode == kCameraNone)
        setCameraMode(mode);
}

void CameraDirector::startKillCamera(irr::u32 durationSec, const irr::core::vector3df& start,
                                     const irr::core::vector3df& lookAt)
{
    if (!camera)
        return;
    removeKillCameras();
    EngineRef<irr::scene::KillCameraAnimator> killCamera = adoptRef(new irr::scene::KillCameraAnimator(
        *this, std::min(durationSec, kLongestKillCameraSec), start, lookAt, terrainOf(sceneManager)));
    camera->addAnimator(killCamera.get()); // the camera holds the only reference once this one goes
}

void CameraDirector::updateCaption(Player* player, bool orbit)
{
    if (!spectatorAnimator)
        return;
    if (cameraMode == kCameraNone && !orbit)
    {
        awaitedPlayerId.reset();
        if (player)
            awaitedPlayerId = player->getId();
        // A tank that does not show yet must not send the camera to the free mode now.
        if (!isShown(player))
            return;
    }
    else
    {
        // A player given outside mode 4 (the end-of-match winner) ends any wait.
        awaitedPlayerId.reset();
        if (cameraMode == kCameraSpectator)
            attach(spectatorAnimator.get());
    }
    spectatorAnimator->updateCaption(player, orbit);
}

void CameraDirector::switchPlayer(bool previous)
{
    if (!spectatorAnimator)
        return;
    // The player's own choice ends the wait for a hidden tank.
    awaitedPlayerId.reset();
    spectatorAnimator->switchPlayer(previous);
    if (cameraMode == kCameraSpectator)
        attach(spectatorAnimator.get());
}

Player* CameraDirector::getFollowedPlayer() const
{
    return spectatorAnimator ? spectatorAnimator->getFollowedPlayer() : nullptr;
}

void CameraDirector::setFollowedProjectile(irr::u32 projectileId)
{
    if (projectileAnimator)
        projectileAnimator->setFollowedProjectile(projectileId);
}

void CameraDirector::placeCamera(const irr::core::vector3df& position, const irr::core::vector3df& target)
{
    if (!camera)
        return;
    camera->setPosition(position);
    camera->setTarget(target);
}

void CameraDirector::drawScene(irr::scene::ISceneManager* scene)
{
    drawingScene = true;
    scene->drawAll();
    drawingScene = false;
    applyPendingCameraChanges();
    if (awaitedPlayerId && cameraMode == kCameraSpectator && spectatorAnimator)
        followAwaitedPlayer();
}

void CameraDirector::applyPendingCameraChanges()
{
    std::vector<PendingCameraChange> changes;
    changes.swap(pendingCameraChanges);
    for (const PendingCameraChange& change : changes)
    {
        if (change.previousOnly)
            previousCameraMode = change.mode;
        else
            setCameraMode(change.mode);
    }
}
