#pragma once

#include <irrTypes.h>
#include <vector3d.h>

class Player;

// Camera modes (ICameraDirector::setCameraMode).
enum CameraMode : irr::s32
{
    kCameraFree = 0,
    kCameraFirstPerson = 1,
    kCameraThirdPerson = 2,
    kCameraSpectator = 3,
    kCameraNone = 4, // menus, loading, kill camera, inactive window
    kCameraProjectile = 5
};

// The one camera as the match code sees it (message handlers, camera animators, game
// input): its modes with their transition rules, the kill and spectator cameras, and the
// map's opening view.
class ICameraDirector
{
public:
    virtual ~ICameraDirector() = default;
    // Makes the camera again after the scene was cleared.
    virtual void createCamera() = 0;
    virtual irr::s32 getCameraMode() const = 0;
    // Switches the camera mode with all its transition rules. Asked for while the scene
    // is drawn (from an animator), the switch is applied right after the scene pass.
    virtual void setCameraMode(irr::s32 mode) = 0;
    virtual irr::s32 getPreviousCameraMode() const = 0;
    virtual void setPreviousCameraMode(irr::s32 mode) = 0;
    virtual irr::s32 getLastTankCameraMode() const = 0;
    // The camera key, while no menu is shown: the next of the modes the player may choose.
    virtual void changeCamera() = 0;
    // The projectile-camera key: mode 5 at once, following the own shots.
    virtual void enterProjectileCamera() = 0;
    // Mode 4 the short way, as the in-game menu takes it: the mode left is kept as the
    // previous mode and the tank, spectator or projectile camera keeps following behind.
    virtual void suspendCamera() = 0;
    // The shaking view of the own tank's death, from start towards lookAt, for the given
    // seconds (at most 4), after which the spectator camera follows another player. A kill
    // camera still running is replaced; entering mode 1 or 2 ends it.
    virtual void startKillCamera(irr::u32 durationSec, const irr::core::vector3df& start,
                                 const irr::core::vector3df& lookAt) = 0;

    // ---- spectator camera (mode 3) ----
    // Follows the player (none: nobody), circling its tank when orbit is set; a player
    // without a living, visible tank sends the camera to the free mode instead, except the
    // killer after the own death, who is followed as soon as its tank shows.
    virtual void updateCaption(Player* player, bool orbit) = 0;
    // Follows the next (or, with previous, the preceding) other player with a living tank.
    virtual void switchPlayer(bool previous) = 0;
    // The player the spectator camera follows, or none.
    virtual Player* getFollowedPlayer() const = 0;

    // The camera's collision with the current map's static geometry (none without a map).
    virtual void addCameraCollision() = 0;
    // The camera at position, looking at target (a map's opening view).
    virtual void placeCamera(const irr::core::vector3df& position, const irr::core::vector3df& target) = 0;
    // The projectile camera (mode 5) follows the shell with this server id from now on.
    virtual void setFollowedProjectile(irr::u32 projectileId) = 0;
};

// Stands in while no camera is built: the menus' mode, no one followed.
class NoCameraDirector final : public ICameraDirector
{
public:
    void createCamera() override {}
    irr::s32 getCameraMode() const override { return kCameraNone; }
    void setCameraMode(irr::s32) override {}
    irr::s32 getPreviousCameraMode() const override { return kCameraFree; }
    void setPreviousCameraMode(irr::s32) override {}
    irr::s32 getLastTankCameraMode() const override { return kCameraFirstPerson; }
    void changeCamera() override {}
    void enterProjectileCamera() override {}
    void suspendCamera() override {}
    void startKillCamera(irr::u32, const irr::core::vector3df&, const irr::core::vector3df&) override {}
    void updateCaption(Player*, bool) override {}
    void switchPlayer(bool) override {}
    Player* getFollowedPlayer() const override { return nullptr; }
    void addCameraCollision() override {}
    void placeCamera(const irr::core::vector3df&, const irr::core::vector3df&) override {}
    void setFollowedProjectile(irr::u32) override {}
};
