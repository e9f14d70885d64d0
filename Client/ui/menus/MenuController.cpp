/*
 * Implements the controller's own actions on the shared context; every other action is passed to a
 * group that holds the same context. Parts that are missing are skipped rather than used.
 */
#include "ui/menus/MenuController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/IFrameController.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "world/Player.h"

MenuController::MenuController(IFrameController* controller)
{
    // Only the owner is known at construction; World, View and sound arrive later through the
    // setters.
    context.owner = controller;
}

MenuController::~MenuController() = default;

void MenuController::showStartMenu()
{
    context.showStartMenu();
}

void MenuController::cancelLoading()
{
    Logger::getInstance().log(0, "Cancel Loading");
    if (NetworkController* network = context.network())
        network->closeMainLink();
    context.ui().menu().showMenu(kMenuStart);
}

void MenuController::disconnect()
{
    NetworkController* network = context.network();
    // With no network or no game link, disconnect does nothing, not even the cancel sound.
    if (!network || !network->hasGameLink())
        return;
    context.playMenuSound(ISoundController::cancelSound);
    network->closeMainLink();
}

void MenuController::switchTeam()
{
    Player* player = context.localPlayer();
    NetworkController* network = context.network();
    if (player && network)
        network->sendToGameServer(buildPlayerSwitchTeam(static_cast<uint32_t>(player->getId())));
    // The menu is hidden and the HUD enabled whether or not the team switch could be sent.
    context.ui().menu().hideMenu();
    context.ui().hud().enable();
}

void MenuController::backToStartMenu()
{
    context.playMenuSound(ISoundController::cancelSound);
    context.ui().menu().showMenu(kMenuStart);
}

void MenuController::quit()
{
    context.playMenuSound(ISoundController::cancelSound);
    if (context.owner)
        context.owner->quit();
}
