#pragma once

#include "ui/IViewHost.h"
#include "ui/UserInterface.h"

#include <irrString.h>

#include <vector>

namespace irr
{
namespace gui
{
class IGUIEnvironment;
class IGUIInOutFader;
} // namespace gui
namespace video
{
class IVideoDriver;
}
} // namespace irr

class Menu;
class World;

// The owner of what is drawn. So far: the GUI set-up, the screen fader and the menus,
// drawn once per frame. Built before the engine device exists; init() runs once the
// device and the World are there, cleanup() before the device goes. It owns the one
// UserInterface for its whole life and attaches to it whatever it builds.
class View : public IViewHost, public IMatchView
{
public:
    View() = default;
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setWorld(World* value) { world = value; }
    // The playback devices' names, in device-list order, for the options menus.
    void setAudioDeviceNames(const std::vector<irr::core::stringw>& names) { audioDeviceNames = names; }
    const std::vector<irr::core::stringw>& getAudioDeviceNames() const override { return audioDeviceNames; }
    World* getWorld() const override { return world; }

    // Takes the GUI and driver from the process-wide device, adds the fader and builds
    // the menus, leaving the start menu shown.
    void init();
    // Removes the menus from the GUI; only init() or the destructor may follow.
    void cleanup();
    // One frame: the GUI (menus and fader) over a cleared screen.
    void render();

    irr::gui::IGUIEnvironment* getGuiEnvironment() const override { return gui; }
    irr::video::IVideoDriver* getVideoDriver() const { return driver; }
    irr::gui::IGUIInOutFader* getFader() const override { return fader; }
    Menu* getMenu() const override { return menu; }
    // The live user interface objects (do-nothing objects before init and after cleanup).
    UserInterface& getUserInterface() override { return userInterface; }

    // What a lost game link asks of the view (the camera and the effects come with the
    // match view).
    void createCamera() override {}
    void forgetMap() override {}
    irr::s32 getCameraMode() const override { return cameraMode; }
    void setCameraMode(irr::s32 mode) override { cameraMode = mode; }
    irr::s32 getPreviousCameraMode() const override { return previousCameraMode; }
    void setPreviousCameraMode(irr::s32 mode) override { previousCameraMode = mode; }
    irr::s32 getLastTankCameraMode() const override { return lastTankCameraMode; }

private:
    void attachUserInterface();

    World* world = nullptr;
    std::vector<irr::core::stringw> audioDeviceNames;
    irr::gui::IGUIEnvironment* gui = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::gui::IGUIInOutFader* fader = nullptr;
    Menu* menu = nullptr;
    irr::s32 cameraMode = kCameraFree;
    irr::s32 previousCameraMode = kCameraFree;
    irr::s32 lastTankCameraMode = kCameraFirstPerson;
    UserInterface userInterface;
};
