#include "ui/UserInterface.h"

namespace
{
template <class T>
T* orNothing(T* part, T& nothing)
{
    return part ? part : &nothing;
}
} // namespace

UserInterface::UserInterface()
{
    // attach has raised generation to 1, so resetting it makes a new instance start at 0.
    attach(Parts());
    generation = 0;
}

UserInterface& UserInterface::none()
{
    // Built on the first call and kept until the program exits.
    static UserInterface nothing;
    return nothing;
}

void UserInterface::attach(const Parts& parts)
{
    // Function-local statics, built on the first attach and shared by every instance, including
    // none(); they outlive any attached part.
    static NoMenu menu;
    static NoLoginWindow loginWindow;
    static NoRegisterWindow registerWindow;
    static NoServerListWindow serverListWindow;
    static NoAddServerWindow addServerWindow;
    static NoNotification disconnectNotice;
    static NoOptionsPage optionsPage;
    static NoLoadingMenu loadingMenu;
    static NoHud hud;
    static NoHudMessages messages;
    static NoChatBox chat;
    static NoWorkshopMenu workshop;
    static NoCameraDirector camera;
    static NoMatchEffects effects;
    static NoMatchScenery scenery;

    live.gui = parts.gui;
    live.menu = orNothing<IMenu>(parts.menu, menu);
    live.loginWindow = orNothing<ILoginWindow>(parts.loginWindow, loginWindow);
    live.registerWindow = orNothing<IRegisterWindow>(parts.registerWindow, registerWindow);
    live.serverListWindow = orNothing<IServerListWindow>(parts.serverListWindow, serverListWindow);
    live.addServerWindow = orNothing<IAddServerWindow>(parts.addServerWindow, addServerWindow);
    live.disconnectNotice = orNothing<INotification>(parts.disconnectNotice, disconnectNotice);
    live.optionsMenu = orNothing<IOptionsPage>(parts.optionsMenu, optionsPage);
    // Both options menus fall back to the one NoOptionsPage.
    live.inGameOptionsMenu = orNothing<IOptionsPage>(parts.inGameOptionsMenu, optionsPage);
    live.loadingMenu = orNothing<ILoadingMenu>(parts.loadingMenu, loadingMenu);
    live.hud = orNothing<IHud>(parts.hud, hud);
    live.messages = orNothing<IHudMessages>(parts.messages, messages);
    live.chat = orNothing<IChatBox>(parts.chat, chat);
    live.workshop = orNothing<IWorkshopMenu>(parts.workshop, workshop);
    live.camera = orNothing<ICameraDirector>(parts.camera, camera);
    live.effects = orNothing<IMatchEffects>(parts.effects, effects);
    live.scenery = orNothing<IMatchScenery>(parts.scenery, scenery);
    // Also counts detach, which is an attach of empty parts.
    ++generation;
}
