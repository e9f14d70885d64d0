#pragma once

#include "core/EngineRef.h"
#include "ui/UserInterface.h"

#include <dimension2d.h>
#include <vector3d.h>

#include <functional>
#include <optional>
#include <vector>

namespace irr
{
namespace scene
{
class FirstPersonCameraAnimator;
class ICameraSceneNode;
class ISceneManager;
class ISceneNodeAnimator;
class ISceneNodeAnimatorCameraFPS;
class ProjectileCameraAnimator;
class SpectatorCameraAnimator;
class ThirdPersonCameraAnimator;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

class Player;
class World;

// The one camera "CAMERA" of the View: its node, its mode animators, the camera modes with
// their transition rules (switches asked for while the scene is drawn wait for the end of
// the scene pass), the kill, spectator and projectile cameras, and the short suspension of
// the inactive window. Lives as long as the View; the node and the animators live from
// start() (or the next createCamera()) to releaseCamera().
//
// Engine objects: it holds one reference to the camera node and to each animator it made
// (the camera holds its own while one is attached). Main thread only.
class CameraDirector : public ICameraDirector
{
public:
    // The HUD the animators drive is asked from the user interface whenever they are made.
    // The listeners are what the other parts of the View hear: a new camera (the sun went
    // with the scene cleared before it) and a switch of mode (the bump lights are fed anew).
    CameraDirector(UserInterface& userInterface, std::function<void()> newCamera, std::function<void()> modeSwitched);
    ~CameraDirector() override;
    CameraDirector(const CameraDirector&) = delete;
    CameraDirector& operator=(const CameraDirector&) = delete;

    void setWorld(World* value) { world = value; }
    void useDevice(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver);
    // The first camera of a device: made, active, in mode 4 (the menus).
    void start();
    // The animators and the reference to the camera node; pending switches are void.
    void releaseCamera();

    // Adds a new camera node and new mode animators (none attached); run after every clear
    // of the scene.
    void createCamera() override;
    // The camera's collision with the map's static geometry; none without a map.
    void addCameraCollision() override;
    irr::s32 getCameraMode() const override { return cameraMode; }
    void setCameraMode(irr::s32 mode) override;
    irr::s32 getPreviousCameraMode() const override { return previousCameraMode; }
    void setPreviousCameraMode(irr::s32 mode) override;
    irr::s32 getLastTankCameraMode() const override { return lastTankCameraMode; }
    // The "change_camera" key, while no menu is shown.
    void changeCamera() override;
    // The projectile-camera key: mode 5 at once. Leaving modes 0-3 or 5, the mode is saved
    // as setCameraMode saves it and every mode animator comes off; from mode 4 nothing is
    // saved or taken off.
    void enterProjectileCamera() override;
    // Mode 4 the short way, as the inactive window and the in-game menu take it: the modes
    // left are saved and only the free camera's animator comes off, so the tank, spectator
    // or projectile camera keeps following behind.
    void suspendCamera() override;
    // Back from suspendCamera() to the mode it left, unless the mode changed meanwhile (the
    // kill camera handed over to the spectator). The spectator keeps the player it follows
    // (and its orbit); every other mode is set as setCameraMode does.
    void resumeCamera(irr::s32 mode);
    void startKillCamera(irr::u32 durationSec, const irr::core::vector3df& start,
                         const irr::core::vector3df& lookAt) override;
    // The spectator animator's own operations, for the message handlers. Given in mode 4
    // (behind the kill camera or a menu), the player is the one the spectator follows when
    // it takes over: at once when its tank shows, or as soon as it shows (a tank just set
    // stays hidden for a moment); the camera stays in mode 4 meanwhile.
    void updateCaption(Player* player, bool orbit) override;
    void switchPlayer(bool previous) override;
    Player* getFollowedPlayer() const override;
    void placeCamera(const irr::core::vector3df& position, const irr::core::vector3df& target) override;
    void setFollowedProjectile(irr::u32 projectileId) override;
    // Draws the scene; the mode switches its animators asked for run right after, and a
    // spectator waiting for a hidden tank takes over once it shows.
    void drawScene(irr::scene::ISceneManager* scene);

    irr::scene::ICameraSceneNode* getCamera() const { return camera.get(); }
    irr::scene::ISceneNodeAnimatorCameraFPS* getFreeCameraAnimator() const { return freeCameraAnimator.get(); }
    irr::scene::FirstPersonCameraAnimator* getFirstPersonAnimator() const { return firstPersonAnimator.get(); }
    irr::scene::ThirdPersonCameraAnimator* getThirdPersonAnimator() const { return thirdPersonAnimator.get(); }
    irr::scene::SpectatorCameraAnimator* getSpectatorAnimator() const { return spectatorAnimator.get(); }
    irr::scene::ProjectileCameraAnimator* getProjectileAnimator() const { return projectileAnimator.get(); }
    // Width / height of the screen, kept between 4:3 and 16:9.
    static irr::f32 cameraAspectRatio(const irr::core::dimension2du& screen);

private:
    struct PendingCameraChange
    {
        bool previousOnly; // setPreviousCameraMode rather than setCameraMode
        irr::s32 mode;
    };

    void createModeAnimators();
    EngineRef<irr::scene::ISceneNodeAnimatorCameraFPS> createFreeCameraAnimator(bool invertMouse) const;
    void leaveCameraMode(irr::s32 target);
    void enterSpectatorMode(irr::s32 from);
    void spectateBehindMenu();
    bool followAwaitedPlayer();
    void attach(irr::scene::ISceneNodeAnimator* animator);
    void detach(irr::scene::ISceneNodeAnimator* animator);
    bool isAttached(const irr::scene::ISceneNodeAnimator* animator) const;
    void removeKillCameras();
    void applyPendingCameraChanges();

    UserInterface& userInterface;
    World* world = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    std::function<void()> newCameraListener;
    std::function<void()> modeListener;

    EngineRef<irr::scene::ICameraSceneNode> camera;
    EngineRef<irr::scene::FirstPersonCameraAnimator> firstPersonAnimator;
    EngineRef<irr::scene::ThirdPersonCameraAnimator> thirdPersonAnimator;
    EngineRef<irr::scene::SpectatorCameraAnimator> spectatorAnimator;
    EngineRef<irr::scene::ISceneNodeAnimatorCameraFPS> freeCameraAnimator;
    EngineRef<irr::scene::ProjectileCameraAnimator> projectileAnimator;
    EngineRef<irr::scene::ISceneNodeAnimator> collisionAnimator;
    irr::s32 cameraMode = kCameraFree;
    irr::s32 previousCameraMode = kCameraFree;
    irr::s32 lastTankCameraMode = kCameraFirstPerson;
    // Animators run inside the scene pass, where the engine lets one remove only itself:
    // mode switches asked for there wait here until the pass is over.
    bool drawingScene = false;
    std::vector<PendingCameraChange> pendingCameraChanges;
    // The player given to the spectator in mode 4 (the killer of the own tank), until the
    // spectator follows it.
    std::optional<irr::s32> awaitedPlayerId;
};
