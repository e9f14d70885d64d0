#pragma once

#include "ui/menus/IMenuView.h"

class AddServerWindow;
class LoginWindow;
class Notification;
class RegisterWindow;
class ServerListWindow;

// The first screen: Play, Options and Quit (which opens the credits), the four dialog
// windows of the account and server flow, and the notice that the game server was lost.
class StartMenu : public IMenuView
{
public:
    StartMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);

    // Shows the buttons with every window hidden; a running disconnect notice stays up.
    void show() override;
    void hide() override;

    ServerListWindow* getServerListWindow() const { return serverListWindow; }
    AddServerWindow* getAddServerWindow() const { return addServerWindow; }
    LoginWindow* getLoginWindow() const { return loginWindow; }
    RegisterWindow* getRegisterWindow() const { return registerWindow; }
    Notification* getDisconnectNotice() const { return disconnectNotice; }

private:
    void addButtons();
    void addDisconnectNotice();
    void hideWindows();

    ServerListWindow* serverListWindow;
    AddServerWindow* addServerWindow;
    LoginWindow* loginWindow;
    RegisterWindow* registerWindow;
    Notification* disconnectNotice;
};
