/*
 * Declares the menu actions behind the menu buttons. The InputController routes GuiElementId
 * clicks here, mostly one method per button id. Callers reach the actions only through this
 * interface, so a new button needs a method here and an override in every concrete implementation.
 */
#pragma once

#include <irrTypes.h>

// The actions of the menus. The Controller owns the one MenuController.
class IMenuController
{
public:
    // Virtual, so an implementation can be destroyed through an IMenuController pointer.
    virtual ~IMenuController() = default;
    virtual void showStartMenu() = 0;
    virtual void play() = 0;
    virtual void showOptionsMenu() = 0;
    virtual void showInGameOptionsMenu() = 0;
    virtual void showCreditsMenu() = 0;
    virtual void disconnect() = 0;
    virtual void switchTeam() = 0;
    virtual void connectToSelectedServer() = 0;
    virtual void refreshServerList() = 0;
    virtual void showAddServerWindow() = 0;
    virtual void deleteSelectedServer() = 0;
    virtual void logout() = 0;
    virtual void addServer() = 0;
    virtual void backToStartMenu() = 0;
    virtual void restoreDefaultOptions() = 0;
    virtual void saveOptions() = 0;
    virtual void backToGame() = 0;
    virtual void saveInGameOptions() = 0;
    virtual void cancelLoading() = 0;
    // fromButton: the Login button was pressed (plays the accept sound); false for the
    // automatic login.
    virtual void login(bool fromButton) = 0;
    virtual void registerAccount() = 0;
    virtual void showLoginWindow() = 0;
    virtual void showRegisterWindow() = 0;
    virtual void randomTank() = 0;
    virtual void nextPart() = 0;
    virtual void previousPart() = 0;
    virtual void nextCategory() = 0;
    virtual void previousCategory() = 0;
    virtual void createTank() = 0;
    // index is the camouflage number 0..8, the clicked id minus kGuiCamouflageFirst.
    virtual void selectCamouflage(irr::s32 index) = 0;
    virtual void quit() = 0;
};
