#pragma once

#include "ui/IMenuController.h"
#include "ui/menus/AccountActions.h"
#include "ui/menus/MenuActionContext.h"
#include "ui/menus/OptionsActions.h"
#include "ui/menus/ServerListActions.h"
#include "ui/menus/WorkshopActions.h"

class IFrameController;
class ISoundController;
class IViewHost;
class World;

// Carries out the menus' buttons. The account, server-list, options and workshop actions
// are groups of their own that share one context; the controller itself does the loading
// screen's Cancel and the in-game menu. Owned by the Controller; World and View are set
// during start-up before any action runs, the SoundController later (actions play no sound
// while it is missing).
class MenuController : public IMenuController
{
public:
    explicit MenuController(IFrameController* owner);
    ~MenuController() override;

    void setWorld(World* value) { context.world = value; }
    void setView(IViewHost* value) { context.view = value; }
    void setSoundController(ISoundController* value) { context.sound = value; }

    void showStartMenu() override;
    void play() override { account.play(); }
    void login(bool fromButton) override { account.login(fromButton); }
    void registerAccount() override { account.registerAccount(); }
    void logout() override { account.logout(); }
    void showLoginWindow() override { account.showLoginWindow(); }
    void showRegisterWindow() override { account.showRegisterWindow(); }

    void connectToSelectedServer() override { servers.connectToSelectedServer(); }
    void refreshServerList() override { servers.refreshServerList(); }
    void showAddServerWindow() override { servers.showAddServerWindow(); }
    void deleteSelectedServer() override { servers.deleteSelectedServer(); }
    void addServer() override { servers.addServer(); }

    void cancelLoading() override;
    void disconnect() override;
    void switchTeam() override;
    void backToStartMenu() override;
    void quit() override;

    void showOptionsMenu() override { options.showOptionsMenu(); }
    void showInGameOptionsMenu() override { options.showInGameOptionsMenu(); }
    void showCreditsMenu() override { options.showCreditsMenu(); }
    void restoreDefaultOptions() override { options.restoreDefaultOptions(); }
    void saveOptions() override { options.saveOptions(); }
    void backToGame() override { options.backToGame(); }
    void saveInGameOptions() override { options.saveInGameOptions(); }

    void randomTank() override { workshop.randomTank(); }
    void nextPart() override { workshop.nextPart(); }
    void previousPart() override { workshop.previousPart(); }
    void nextCategory() override { workshop.nextCategory(); }
    void previousCategory() override { workshop.previousCategory(); }
    void createTank() override { workshop.createTank(); }
    void selectCamouflage(irr::s32 index) override { workshop.selectCamouflage(index); }

private:
    // Before the groups, which keep a reference to it.
    MenuActionContext context;
    AccountActions account{context};
    ServerListActions servers{context};
    OptionsActions options{context};
    WorkshopActions workshop{context};
};
