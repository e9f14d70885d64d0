#pragma once

#include "core/EngineRef.h"
#include "ui/IViewHost.h"
#include "ui/UserInterface.h"

#include <ESceneNodeTypes.h>
#include <SColor.h>
#include <aabbox3d.h>
#include <dimension2d.h>
#include <irrString.h>
#include <vector3d.h>

#include <functional>
#include <memory>
#include <vector>

namespace irr
{
class IEventReceiver;
namespace gui
{
class IGUIEnvironment;
class IGUIInOutFader;
} // namespace gui
namespace io
{
class IrrIni;
}
namespace scene
{
class CLensFlareSceneNode;
class FirstPersonCameraAnimator;
class ICameraSceneNode;
class IMeshSceneNode;
class IParticleSystemSceneNode;
class ISceneManager;
class ISceneNode;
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

namespace physics
{
class RaycastVehicle;
}
namespace irr::scene
{
class BulletSpraySceneNode;
class IMetaTriangleSelector;
} // namespace irr::scene

class BumpShaderCallback;
class DecalManager;
class HUD;
class Map;
class Menu;
class ParticleManager;
class Player;
class ScreenTint;
class Tank;
class VegetationShaderCallback;
class Weapon;
class World;

// The owner of what is drawn: the GUI set-up with the fader, the screen tint, the HUD and
// the menus; the one camera "CAMERA" with its mode animators and camera modes; the bump and
// wind shader materials with their constant callbacks; weather, sun and water volume; night
// vision; and the visual settings. Built before the engine device exists; init() runs once
// the device and the World are there, cleanup() before the device goes. It owns the one
// UserInterface for its whole life and attaches to it whatever it builds.
//
// Engine objects: the View holds one reference to the camera node and to each camera
// animator it made (the camera holds its own while one is attached); the GUI root holds the
// HUD, the menus, the fader and the tint. Main thread only.
class View : public IViewHost, public ICameraDirector, public IMatchEffects, public IMatchScenery
{
public:
    // Ids of the short-lived lights of effects, and their damping in the bump shader.
    static constexpr irr::s32 kPrimaryShotLightId = 300000;
    static constexpr irr::s32 kSecondaryFireLightId = 300001;
    static constexpr irr::s32 kExplosionLightId = 300002;
    static constexpr irr::u32 kSecondaryFireFadeMs = 60;
    // The two colours of every smoke, light then dark.
    static constexpr irr::u32 kSmokeColourLight = 0x3C3C3C3C;
    static constexpr irr::u32 kSmokeColourDark = 0x501E1E1E;

    View();
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setWorld(World* value) { world = value; }
    // The playback devices' names, in device-list order, for the options menus.
    void setAudioDeviceNames(const std::vector<irr::core::stringw>& names) { audioDeviceNames = names; }
    const std::vector<irr::core::stringw>& getAudioDeviceNames() const override { return audioDeviceNames; }
    World* getWorld() const override { return world; }

    // Takes the GUI, driver and scene manager from the process-wide device; adds the fader,
    // the tint, the HUD (hidden) and the menus; makes the camera (mode 4), the bump shader
    // and reads the video settings; leaves the start menu shown.
    void init();
    // Releases the camera animators and the sun's query, removes the menus, the HUD, the
    // tint and the fader; only init() or the destructor may follow.
    void cleanup();
    // One frame: the scene (the workshop's under menu 7), camera-mode switches asked for
    // while it was drawn, the shader lights, the tint, the GUI.
    void render() override;
    // The visual detail settings from the open document, or from the settings file.
    void loadVideoSettings(irr::io::IrrIni* document = nullptr) override;

    irr::gui::IGUIEnvironment* getGuiEnvironment() const override { return gui; }
    irr::video::IVideoDriver* getVideoDriver() const { return driver; }
    irr::scene::ISceneManager* getSceneManager() const { return sceneManager; }
    irr::gui::IGUIInOutFader* getFader() const override { return fader; }
    Menu* getMenu() const override { return menu; }
    HUD* getHud() const { return hud; }
    ScreenTint* getScreenTint() const { return tint; }
    // The live user interface objects (do-nothing objects before init and after cleanup).
    UserInterface& getUserInterface() override { return userInterface; }

    // ---- camera (ViewCamera.cpp) ----
    // Adds a new camera node and new mode animators (none attached); run after every clear
    // of the scene. Forgets the sun, whose node went with the scene.
    void createCamera() override;
    // The camera's collision with the map's static geometry; none without a map.
    void addCameraCollision() override;
    irr::s32 getCameraMode() const override { return cameraMode; }
    void setCameraMode(irr::s32 mode) override;
    irr::s32 getPreviousCameraMode() const override { return previousCameraMode; }
    void setPreviousCameraMode(irr::s32 mode) override;
    irr::s32 getLastTankCameraMode() const override { return lastTankCameraMode; }
    // The "change_camera" key, while no menu is shown.
    void changeCamera();
    // The projectile-camera key: mode 5 at once. Leaving modes 0-3 or 5, the mode is saved
    // as setCameraMode saves it and every mode animator comes off; from mode 4 nothing is
    // saved or taken off.
    void enterProjectileCamera();
    // Mode 4 the short way, as the inactive window and the in-game menu take it: the modes
    // left are saved and only the free camera's animator comes off, so the tank, spectator
    // or projectile camera keeps following behind.
    void suspendCamera();
    // Back from suspendCamera() to the mode it left. The spectator keeps the player it
    // follows (and its orbit); every other mode is set as setCameraMode does.
    void resumeCamera(irr::s32 mode);
    void startKillCamera(irr::u32 durationSec, const irr::core::vector3df& start,
                         const irr::core::vector3df& lookAt) override;
    // The spectator animator's own operations, for the message handlers.
    void updateCaption(Player* player, bool orbit) override;
    void switchPlayer(bool previous) override;
    Player* getFollowedPlayer() const override;
    void placeCamera(const irr::core::vector3df& position, const irr::core::vector3df& target) override;
    // The fader brings the screen back from black (the way into the tank workshop).
    void fadeIn(irr::u32 durationMs) override;
    irr::scene::ICameraSceneNode* getCamera() const override { return camera.get(); }
    irr::scene::ISceneNodeAnimatorCameraFPS* getFreeCameraAnimator() const { return freeCameraAnimator.get(); }
    irr::scene::FirstPersonCameraAnimator* getFirstPersonAnimator() const { return firstPersonAnimator.get(); }
    irr::scene::ThirdPersonCameraAnimator* getThirdPersonAnimator() const { return thirdPersonAnimator.get(); }
    irr::scene::SpectatorCameraAnimator* getSpectatorAnimator() const { return spectatorAnimator.get(); }
    irr::scene::ProjectileCameraAnimator* getProjectileAnimator() const { return projectileAnimator.get(); }
    irr::scene::ISceneNodeAnimator* getCollisionAnimator() const { return collisionAnimator.get(); }
    // Width / height of the screen, kept between 4:3 and 16:9.
    static irr::f32 cameraAspectRatio(const irr::core::dimension2du& screen);

    // ---- lights, tint and shaders (ViewLights.cpp, ViewShaders.cpp) ----
    void updateSunOcclusion();
    // Feeds the bump shader's four lights from the scene's light nodes.
    void updateBumpLights(irr::scene::ISceneManager* scene, bool mainScene);
    void drawScreenTint();
    void setNightVision(bool on) override;
    bool getNightVision() const { return nightVision; }
    // Every normal-map material of the scene gets the bump shader.
    void fixBumpMaps(irr::scene::ISceneManager* scene);
    void fixSceneBumpMaps() override { fixBumpMaps(sceneManager); }
    void fixWorkshopBumpMaps() override { fixBumpMaps(getWorkshopSceneManager()); }
    // Makes the wind materials (once per device) and starts their clock.
    void applyWindShader() override;
    irr::s32 getBumpMaterial() const { return bumpMaterial; }
    irr::s32 getWindOpaqueMaterial() const { return windOpaqueMaterial; }
    irr::s32 getWindBlendedMaterial() const { return windBlendedMaterial; }
    BumpShaderCallback& getBumpCallback() { return *bumpCallback; }
    VegetationShaderCallback& getVegetationCallback() { return *vegetationCallback; }
    irr::u32 getBumpLightKey() const { return bumpLightKey; }
    // The lens flare's strength from the sun's visible samples: samples / 80 within 0..1;
    // no result yet (0xFFFFFFFF) keeps the current strength.
    static irr::f32 flareStrengthFromOcclusion(irr::u32 samples, irr::f32 current);
    irr::f32 getFlareStrength() const { return flareStrength; }
    // The sun's flare of the map loaded; none without sun.
    irr::scene::CLensFlareSceneNode* getLensFlare() const { return lensFlare; }

    // ---- weather (ViewWeather.cpp) ----
    // Water volume, sun on "light1" (unless rain or snow), rain or snow on the camera.
    void addWeatherEffect() override;
    const irr::core::aabbox3df& getWaterBox() const { return waterBox; }
    void setWaterBox(const irr::core::aabbox3df& box) { waterBox = box; }
    irr::scene::IMeshSceneNode* getSun() const { return sun; }

    // ---- settings ----
    irr::u32 getDecalLevel() const { return decalLevel; }
    irr::u32 getParticleEffectsLevel() const override { return particleEffectsLevel; }
    bool getStencil() const { return stencil; }
    irr::s32 getPostProcess() const { return postProcess; }

    // ---- effects (ViewEffects.cpp, ViewTankEffects.cpp) ----
    void addMuzzleFlash(const Tank& tank, bool primary) override;
    void addExplosion(const irr::core::vector3df& position, const irr::core::vector3df& unused,
                      const irr::core::vector3df& scale, bool leaveScorch, const Projectile* projectile) override;
    // The terrain and the rocks, ice and boxes of the map become decal surfaces; the map's
    // placeholders become decals and the permanent ones are merged per texture.
    void addDecalMeshes() override;
    // Every frame while the World is active: wind, damage and wreck smoke, splashes, the
    // secondary weapon's fire, dust, track prints and shadows of every tank.
    void updateTankEffects();
    void updateBulletImpacts(Tank& tank);
    void addTrackPrint(Tank& tank);
    void addDust(Tank& tank);
    void updateShadows(Tank& tank);
    // The effect presets and the decals; none before init and after cleanup.
    ParticleManager* getParticleManager() const { return particleManager.get(); }
    DecalManager* getDecalManager() const { return decalManager.get(); }
    // Every particle system of the scene stops moving (the end-of-match statistics).
    void freezeParticleSystems() override;
    void setPresetsMap(Map* map) override;
    void forgetMap() override;
    void setDecalLevel(irr::u32 level) { decalLevel = level; }
    void setParticleEffectsLevel(irr::u32 level) { particleEffectsLevel = level; }
    void setStencil(bool on) { stencil = on; }
    irr::u32 getLastEffectsTime() const { return lastEffectsTime; }

    // ---- combat messages (ViewCombat.cpp) ----
    void addProjectileTrail(irr::scene::ISceneNode* node) override;
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df& position) const override;
    void flashDamage() override;
    void setFollowedProjectile(irr::u32 projectileId) override;

    // ---- device restart and screenshots (ViewDevice.cpp) ----
    // Makes the engine device from the open settings with the given event receiver; the
    // process-wide device is none afterwards when that failed. The Client gives it, since
    // the View knows nothing of the program's device creation.
    using DeviceMaker = std::function<void(irr::io::IrrIni* settings, irr::IEventReceiver* receiver)>;
    void setDeviceMaker(DeviceMaker maker) { deviceMaker = std::move(maker); }
    // Run after a restart made the new device and user interface, so that the holders of
    // the old device's objects (cursor control, window) take the new ones.
    void setRestartListener(std::function<void()> listener) { restartListener = std::move(listener); }
    void requestDeviceRestart() override { restartRequested = true; }
    bool isRestartRequested() const { return restartRequested; }
    // The whole engine device made anew from the settings, the server list's rows kept.
    // Run by render() after the frame that asked for it.
    void restartDevice();
    // The screenshot key: the next frame is written to "screenshots/" before it is shown.
    void takeScreenshot();

    // The tank workshop's own hangar scene, drawn while its menu is shown (ViewWorkshop.cpp).
    irr::scene::ISceneManager* getWorkshopSceneManager() const;

private:
    void readVideoSettings(const irr::io::IrrIni& document);
    struct PendingCameraChange
    {
        bool previousOnly; // setPreviousCameraMode rather than setCameraMode
        irr::s32 mode;
    };

    // ViewCamera.cpp
    void createModeAnimators();
    EngineRef<irr::scene::ISceneNodeAnimatorCameraFPS> createFreeCameraAnimator(bool invertMouse) const;
    void releaseCameraAnimators();
    // The animators and the View's reference to the camera node.
    void releaseCamera();
    void leaveCameraMode(irr::s32 target);
    void enterSpectatorMode(irr::s32 from);
    void attach(irr::scene::ISceneNodeAnimator* animator);
    void detach(irr::scene::ISceneNodeAnimator* animator);
    bool isAttached(const irr::scene::ISceneNodeAnimator* animator) const;
    void removeKillCameras();
    void drawMainScene();
    void applyPendingCameraChanges();
    // ViewLights.cpp / ViewShaders.cpp / ViewWeather.cpp
    void forgetSun();
    void compileBumpShader();
    void setTankNightVision(const Tank& tank, bool on, irr::video::SColor flatColour);
    void restoreTankTextures(const Tank& tank);
    void buildSun(irr::scene::ISceneNode* light);
    // Keeps the light at its present offset from the active camera.
    void followCameraWithLight(irr::scene::ISceneNode* light);
    void addRain(irr::scene::IParticleSystemSceneNode* weatherNode);
    void addSnow(irr::scene::IParticleSystemSceneNode* weatherNode);
    // ViewEffects.cpp / ViewTankEffects.cpp
    static irr::scene::ISceneNode* findFirstChildOfType(irr::scene::ISceneNode* node,
                                                        irr::scene::ESCENE_NODE_TYPE type);
    static irr::video::SColorf secondaryFireLightColour() { return irr::video::SColorf(0.35f, 0.22f, 0.18f, 1.0f); }
    void addEffectLight(irr::scene::ISceneNode* parent, const irr::core::vector3df& position,
                        const irr::video::SColorf& colour, irr::f32 radius, irr::s32 id, irr::u32 fadeMs);
    void addPrimaryMuzzleFlash(const Tank& tank);
    void addSecondaryMuzzleFlash(const Tank& tank);
    irr::core::vector3df explosionSurfaceNormal(const irr::core::vector3df& from,
                                                const irr::core::vector3df& end) const;
    void addScorch(const irr::core::vector3df& position, const irr::core::vector3df& scale,
                   const irr::core::vector3df& from, const irr::core::vector3df& end);
    void addDecalSurfaces(irr::scene::ISceneNode* node, irr::scene::IMetaTriangleSelector* selector);
    void addDecalSurface(irr::scene::ISceneNode* node, irr::scene::IMetaTriangleSelector* selector);
    irr::u32 effectsNow() const;
    void runPeriodicTankEffects(const Player& player, Tank& tank);
    void addDamageSmoke(Tank& tank);
    void addWreckSmoke(irr::s32 playerId, const irr::core::vector3df& cameraPosition);
    void runFrameTankEffects(Tank& tank);
    static bool anyWheelOnGround(const physics::RaycastVehicle& vehicle);
    void stopSecondaryFire(irr::scene::ISceneNode* weaponNode, irr::scene::BulletSpraySceneNode& spray);
    void addBulletImpact(const Weapon& weapon, const irr::core::vector3df& hit);
    static void setShadowsVisible(irr::scene::ISceneNode* node, bool visible);
    // ViewEffectManagers.cpp
    void createEffectManagers();
    void releaseEffectManagers();
    // ViewWorkshop.cpp
    void addLensFlare(irr::scene::IMeshSceneNode* sunNode);
    void applyLensFlareStrength();
    // ViewTrees.cpp
    void applyWindMaterialsToTrees();
    void attachUserInterface();
    // ViewVegetation.cpp
    void applyWindMaterialsToVegetationPatches();
    // ViewDevice.cpp
    // The frame read back before it is shown (the front buffer may be black under Xvfb).
    void writeScreenshot();
    // The vegetation designs loaded again on the new device.
    void preloadVegetationAfterRestart();

    World* world = nullptr;
    std::vector<irr::core::stringw> audioDeviceNames;
    irr::gui::IGUIEnvironment* gui = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::gui::IGUIInOutFader* fader = nullptr;
    ScreenTint* tint = nullptr;
    HUD* hud = nullptr;
    Menu* menu = nullptr;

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

    // Effect presets and decals; made by init(), gone with cleanup().
    std::unique_ptr<ParticleManager> particleManager;
    std::unique_ptr<DecalManager> decalManager;
    // Engine time of the last periodic pass of the tank effects.
    irr::u32 lastEffectsTime = 0;

    irr::u32 decalLevel = 0;
    irr::u32 particleEffectsLevel = 0;
    bool stencil = false;
    irr::s32 postProcess = 0;
    bool nightVision = false;
    irr::video::SColorf savedAmbientLight{0.f, 0.f, 0.f, 1.f};
    irr::f32 savedSunRadius = 0.f;
    irr::core::aabbox3df waterBox{-1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
    // The sun's flare, a child of the sun; none without sun.
    irr::scene::CLensFlareSceneNode* lensFlare = nullptr;
    // Kept alive by its occlusion query while it is set.
    irr::scene::IMeshSceneNode* sun = nullptr;
    irr::f32 flareStrength = 0.f;

    EngineRef<BumpShaderCallback> bumpCallback;
    EngineRef<VegetationShaderCallback> vegetationCallback;
    irr::s32 bumpMaterial;
    irr::s32 windOpaqueMaterial;
    irr::s32 windBlendedMaterial;
    bool windMaterialsCompiled = false;
    irr::u32 bumpLightKey = 0;

    UserInterface userInterface;
    bool restartRequested = false;
    bool screenshotRequested = false;
    DeviceMaker deviceMaker;
    std::function<void()> restartListener;
};
