#pragma once

#include "ui/UserInterface.h"

#include <irrString.h>

class IFrameController;
class ISoundController;
class IViewHost;
class LoginWindow;
class Menu;
class NetworkController;
class Player;
class RegisterWindow;
class ServerListWindow;
class StartMenu;
class TankWorkshopMenu;
class World;

// Carries out the menus' buttons: account (play, login, registration, logout), the
// server list, the loading screen's Cancel and the in-game menu. Owned by the Controller;
// World and View are set during start-up before any action runs, the SoundController
// later (actions play no sound while it is missing).
class MenuController : public IMenuController
{
public:
    explicit MenuController(IFrameController* owner);
    ~MenuController() override;

    void setWorld(World* value) { world = value; }
    void setView(IViewHost* value) { view = value; }
    void setSoundController(ISoundController* value) { sound = value; }

    void showStartMenu() override;
    void play() override;
    void login(bool fromButton) override;
    void registerAccount() override;
    void logout() override;
    void showLoginWindow() override;
    void showRegisterWindow() override;

    void connectToSelectedServer() override;
    void refreshServerList() override;
    void showAddServerWindow() override;
    void deleteSelectedServer() override;
    void addServer() override;

    void cancelLoading() override;
    void disconnect() override;
    void switchTeam() override;
    void backToStartMenu() override;
    void quit() override;

    void showOptionsMenu() override;
    void showInGameOptionsMenu() override;
    void showCreditsMenu() override;
    void restoreDefaultOptions() override;
    void saveOptions() override;
    void backToGame() override;
    void saveInGameOptions() override;

    // The tank workshop (MenuControllerWorkshop.cpp).
    void randomTank() override;
    void nextPart() override;
    void previousPart() override;
    void nextCategory() override;
    void previousCategory() override;
    void createTank() override;
    void selectCamouflage(irr::s32 index) override;

private:
    void playMenuSound(const char* file);
    TankWorkshopMenu* workshop() const;
    Menu* menu() const;
    StartMenu* startMenu() const;
    LoginWindow* loginWindow() const;
    RegisterWindow* registerWindow() const;
    ServerListWindow* serverListWindow() const;
    NetworkController* network() const;
    Player* localPlayer() const;
    // Key bindings and audio (and the video settings when asked) from the saved settings.
    void reloadSavedSettings(bool video);
    // Checks the registration fields in order; the error text of the first failure.
    bool validateRegistration(irr::core::stringc fields[4]);

    IFrameController* owner;
    ISoundController* sound = nullptr;
    World* world = nullptr;
    IViewHost* view = nullptr;
};

// The password as typed or as stored, without any space.
irr::core::stringc withoutSpaces(const irr::core::stringc& text);
