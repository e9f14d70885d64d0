#pragma once

class IFrameController;
class ISoundController;
class IViewHost;
class Menu;
class NetworkController;
class Player;
class UserInterface;
class World;

// What every group of menu actions reaches: the frame controller that owns them, the
// World, the View and the sound. The MenuController holds the one context and sets its
// parts during start-up (World and View before any action runs, the sound later: actions
// play no sound while it is missing).
struct MenuActionContext
{
    IFrameController* owner = nullptr;
    ISoundController* sound = nullptr;
    World* world = nullptr;
    IViewHost* view = nullptr;

    void playMenuSound(const char* file) const;
    // The live windows and menus; the do-nothing ones before the View is set.
    UserInterface& ui() const;
    // The menus themselves, for what of them the user interface does not name (the
    // workshop's carousels and selection).
    Menu* menu() const;
    NetworkController* network() const;
    Player* localPlayer() const;
    // The start menu with its music.
    void showStartMenu() const;
};
