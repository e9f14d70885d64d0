#pragma once

#include "ui/IViewHost.h"
#include "ui/UserInterface.h"
#include "view/DeviceLease.h"
#include "view/ScreenshotWriter.h"
#include "view/VideoDetail.h"

#include <irrString.h>

#include <functional>
#include <memory>
#include <vector>

namespace irr
{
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
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

class CameraDirector;
class HUD;
class Lighting;
class MatchEffects;
class Menu;
class ScreenTint;
class Weather;
class World;

// The owner of what is drawn: the GUI set-up with the fader, the screen tint, the HUD and
// the menus; the frame; the visual settings; its own rebuild around a device restart and
// the screenshot. Its parts do the rest: the CameraDirector (the one camera and its modes),
// MatchEffects (the effects of events and of tanks), Lighting (shaders, bump lights, night
// vision) and the Weather (water, sun, rain and snow). Built before the engine device
// exists; init() runs once the device and the World are there, cleanup() before the device
// goes. The device and its caches are borrowed from their owner. It owns the one
// UserInterface for its whole life and attaches to it whatever it builds, the parts
// included. Main thread only.
class View : public IViewHost, public IMatchScenery
{
public:
    View();
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setWorld(World* value);
    // The playback devices' names, in device-list order, for the options menus.
    void setAudioDeviceNames(const std::vector<irr::core::stringw>& names) { audioDeviceNames = names; }
    const std::vector<irr::core::stringw>& getAudioDeviceNames() const override { return audioDeviceNames; }
    World* getWorld() const override { return world; }
    irr::IrrlichtDevice* getDevice() const override { return lease.device; }

    // Takes the GUI, driver and scene manager from the device lent to it (nothing without
    // one); adds the fader, the tint, the HUD (hidden) and the menus; makes the camera
    // (mode 4), the bump shader and reads the video settings; leaves the start menu shown.
    void init(const DeviceLease& device);
    // Releases the camera animators and the sun's query, removes the menus, the HUD, the
    // tint and the fader; only init() or the destructor may follow.
    void cleanup();
    // One frame: the scene (the workshop's under menu 7), camera-mode switches asked for
    // while it was drawn, the shader lights, the tint, the GUI. Never restarts the device.
    void render() override;
    // The visual detail settings from the open document, or from the settings file.
    void loadVideoSettings(irr::io::IrrIni* document = nullptr) override;
    // The detail settings the parts read; a change reaches them at once.
    VideoDetail& getVideoDetail() { return detail; }

    irr::gui::IGUIEnvironment* getGuiEnvironment() const override { return gui; }
    irr::video::IVideoDriver* getVideoDriver() const { return driver; }
    irr::scene::ISceneManager* getSceneManager() const { return sceneManager; }
    irr::gui::IGUIInOutFader* getFader() const override { return fader; }
    Menu* getMenu() const override { return menu; }
    HUD* getHud() const { return hud; }
    ScreenTint* getScreenTint() const { return tint; }
    // The live user interface objects (do-nothing objects before init and after cleanup).
    UserInterface& getUserInterface() override { return userInterface; }
    irr::scene::ICameraSceneNode* getCamera() const override;

    // The parts, for the application's input and sound: the same objects for the View's
    // whole life.
    CameraDirector& getCameraDirector() { return *cameraDirector; }
    MatchEffects& getMatchEffects() { return *effects; }
    Lighting& getLighting() { return *lighting; }
    Weather& getWeather() { return *weather; }

    // The match's scenery, delegated to the parts.
    void addWeatherEffect() override;
    void fixSceneBumpMaps() override;
    void fixWorkshopBumpMaps() override;
    void applyWindShader() override;
    // A real switch blinks the screen; then Lighting swaps the looks.
    void setNightVision(bool on) override;
    bool isNightVisionOn() const override;
    // The fader brings the screen back from black (the way into the tank workshop).
    void fadeIn(irr::u32 durationMs) override;

    // ---- device restart (ViewDevice.cpp) ----
    // Ends the device lent before and lends a new one made from the settings (a lease
    // without a device when that failed). The device's owner gives it, since the View
    // knows nothing of the program's device creation.
    using DeviceRenewer = std::function<DeviceLease()>;
    // The listener runs after a restart made the new device and user interface, so that
    // the holders of the old device's objects (cursor control, window) take the new ones.
    void setDeviceRenewal(DeviceRenewer renewer, std::function<void()> listener);
    void requestDeviceRestart() override { restartRequested = true; }
    bool isRestartRequested() const { return restartRequested; }
    // The frame loop's last step of a frame: the restart asked for, if any. Never run from
    // inside render() or a packet handler, which may be running on the objects it rebuilds.
    void restartDeviceIfRequested();
    // The screenshot key: the next frame is written to "screenshots/" before it is shown.
    void takeScreenshot() override { screenshots.request(); }

    // The tank workshop's own hangar scene, drawn while its menu is shown.
    irr::scene::ISceneManager* getWorkshopSceneManager() const;

private:
    // The device's objects to every part (none after a failed restart).
    void handDeviceToParts();
    void attachUserInterface();

    World* world = nullptr;
    DeviceLease lease;
    std::vector<irr::core::stringw> audioDeviceNames;
    irr::gui::IGUIEnvironment* gui = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::gui::IGUIInOutFader* fader = nullptr;
    ScreenTint* tint = nullptr;
    HUD* hud = nullptr;
    Menu* menu = nullptr;
    VideoDetail detail;

    UserInterface userInterface;
    std::unique_ptr<CameraDirector> cameraDirector;
    std::unique_ptr<Weather> weather;
    std::unique_ptr<Lighting> lighting;
    std::unique_ptr<MatchEffects> effects;

    bool restartRequested = false;
    ScreenshotWriter screenshots;
    DeviceRenewer deviceRenewer;
    std::function<void()> restartListener;
};
