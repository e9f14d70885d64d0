#pragma once

// The user interface as the network and core code see it: the UserInterface that holds the
// live parts, reached through their faces. Each face has a header of its own in Client/ui,
// with beside it the do-nothing part that stands in while that part is not built. The menus
// and windows of Client/ui implement the faces; the View owns the one UserInterface that
// holds its live objects. Callers never own what they get here.
//
// Everything here is called on the main thread only.

#include "ui/GuiElementId.h"
#include "ui/IAddServerWindow.h"
#include "ui/ICameraDirector.h"
#include "ui/IChatBox.h"
#include "ui/IHud.h"
#include "ui/IHudMessages.h"
#include "ui/ILoadingMenu.h"
#include "ui/ILoginWindow.h"
#include "ui/IMatchEffects.h"
#include "ui/IMatchScenery.h"
#include "ui/IMenu.h"
#include "ui/IMenuController.h"
#include "ui/INotification.h"
#include "ui/IOptionsPage.h"
#include "ui/IRegisterWindow.h"
#include "ui/IServerListWindow.h"
#include "ui/IWindow.h"
#include "ui/IWorkshopMenu.h"

#include <irrTypes.h>

namespace irr
{
namespace gui
{
class IGUIEnvironment;
}
} // namespace irr

// The live user interface. The View owns the one instance for its whole life and attaches
// what it built (menus, windows, HUD) each time it builds them, detaching them before they
// go; holders keep a reference and ask it at every use, so a rebuilt user interface never
// leaves anyone with a dangling object. A part that is not built is a do-nothing object,
// never a null pointer: callers never test for it.
class UserInterface
{
public:
    // What a builder attaches; a null member stands for a part that is not built.
    struct Parts
    {
        irr::gui::IGUIEnvironment* gui = nullptr;
        IMenu* menu = nullptr;
        ILoginWindow* loginWindow = nullptr;
        IRegisterWindow* registerWindow = nullptr;
        IServerListWindow* serverListWindow = nullptr;
        IAddServerWindow* addServerWindow = nullptr;
        INotification* disconnectNotice = nullptr;
        IOptionsPage* optionsMenu = nullptr;
        IOptionsPage* inGameOptionsMenu = nullptr;
        ILoadingMenu* loadingMenu = nullptr;
        IHud* hud = nullptr;
        IHudMessages* messages = nullptr;
        IChatBox* chat = nullptr;
        IWorkshopMenu* workshop = nullptr;
        ICameraDirector* camera = nullptr;
        IMatchEffects* effects = nullptr;
        IMatchScenery* scenery = nullptr;
    };

    UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // The shared interface with nothing built, which holders use until they are wired.
    static UserInterface& none();

    // Replaces every part; those not given become do-nothing objects.
    void attach(const Parts& parts);
    // Every part becomes a do-nothing object (the objects are about to go).
    void detach() { attach(Parts()); }
    // Grows by one at every attach or detach: a holder can tell that it was rebuilt.
    irr::u32 getGeneration() const { return generation; }

    // The GUI environment, or none before the View is initialised.
    irr::gui::IGUIEnvironment* gui() const { return live.gui; }
    IMenu& menu() const { return *live.menu; }
    ILoginWindow& loginWindow() const { return *live.loginWindow; }
    IRegisterWindow& registerWindow() const { return *live.registerWindow; }
    IServerListWindow& serverListWindow() const { return *live.serverListWindow; }
    IAddServerWindow& addServerWindow() const { return *live.addServerWindow; }
    INotification& disconnectNotice() const { return *live.disconnectNotice; }
    IOptionsPage& optionsMenu() const { return *live.optionsMenu; }
    IOptionsPage& inGameOptionsMenu() const { return *live.inGameOptionsMenu; }
    ILoadingMenu& loadingMenu() const { return *live.loadingMenu; }
    IHud& hud() const { return *live.hud; }
    IHudMessages& messages() const { return *live.messages; }
    IChatBox& chat() const { return *live.chat; }
    IWorkshopMenu& workshop() const { return *live.workshop; }
    ICameraDirector& camera() const { return *live.camera; }
    IMatchEffects& effects() const { return *live.effects; }
    IMatchScenery& scenery() const { return *live.scenery; }

private:
    Parts live;
    irr::u32 generation = 0;
};
