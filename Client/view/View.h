#pragma once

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
// device and the World are there, cleanup() before the device goes.
class View
{
public:
    View() = default;
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setWorld(World* value) { world = value; }
    // The playback devices' names, in device-list order, for the options menus.
    void setAudioDeviceNames(const std::vector<irr::core::stringw>& names) { audioDeviceNames = names; }
    const std::vector<irr::core::stringw>& getAudioDeviceNames() const { return audioDeviceNames; }
    World* getWorld() const { return world; }

    // Takes the GUI and driver from the process-wide device, adds the fader and builds
    // the menus, leaving the start menu shown.
    void init();
    // Removes the menus from the GUI; only init() or the destructor may follow.
    void cleanup();
    // One frame: the GUI (menus and fader) over a cleared screen.
    void render();

    irr::gui::IGUIEnvironment* getGuiEnvironment() const { return gui; }
    irr::video::IVideoDriver* getVideoDriver() const { return driver; }
    irr::gui::IGUIInOutFader* getFader() const { return fader; }
    Menu* getMenu() const { return menu; }
    // The live user interface objects (all none before init and after cleanup).
    UserInterface getUserInterface() const;

private:
    World* world = nullptr;
    std::vector<irr::core::stringw> audioDeviceNames;
    irr::gui::IGUIEnvironment* gui = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::gui::IGUIInOutFader* fader = nullptr;
    Menu* menu = nullptr;
};
