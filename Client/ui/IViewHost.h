#pragma once

#include <irrString.h>

#include <vector>

namespace irr
{
class IrrlichtDevice;
namespace gui
{
class IGUIEnvironment;
class IGUIInOutFader;
} // namespace gui
namespace scene
{
class ICameraSceneNode;
}
namespace io
{
class IrrIni;
}
} // namespace irr

class Menu;
class UserInterface;
class World;

// The View as the user interface it owns sees it: the menus, the HUD and the menu actions
// read their owner through this face, so the user interface needs nothing of the View's
// own library. Main thread only.
class IViewHost
{
public:
    virtual ~IViewHost() = default;
    virtual World* getWorld() const = 0;
    // The engine device the View draws with, as its owner lent it (cursor, video modes, the
    // workshop's scene); none before init and after a failed restart.
    virtual irr::IrrlichtDevice* getDevice() const = 0;
    virtual irr::gui::IGUIEnvironment* getGuiEnvironment() const = 0;
    virtual irr::gui::IGUIInOutFader* getFader() const = 0;
    // The playback devices' names, in device-list order, for the options menus.
    virtual const std::vector<irr::core::stringw>& getAudioDeviceNames() const = 0;
    // The menu container, or none before init and after cleanup.
    virtual Menu* getMenu() const = 0;
    // The live user interface; the same object for the View's whole life.
    virtual UserInterface& getUserInterface() = 0;
    // The one camera (the minimap follows it when no tank is tracked); none before init.
    virtual irr::scene::ICameraSceneNode* getCamera() const = 0;
    // The options menu's save changed a device value: the engine device is made anew from
    // the settings right after the frame being drawn.
    virtual void requestDeviceRestart() = 0;
    // The visual detail settings from the open document (none: from the settings file).
    virtual void loadVideoSettings(irr::io::IrrIni* document) = 0;
};
