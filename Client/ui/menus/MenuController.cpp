#include "ui/menus/MenuController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/Connection.h"
#include "network/IFrameController.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "world/Player.h"

MenuController::MenuController(IFrameController* controller)
{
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
        if (ConnectionPtr link = network->getConnection())
            link->close(false, Connection::kClosedByClient);
    context.ui().menu().showMenu(kMenuStart);
}

void MenuController::disconnect()
{
    Player* player = context.localPlayer();
    ConnectionPtr link = player ? player->getConnection() : nullptr;
    if (!link)
        return;
    context.playMenuSound(ISoundController::cancelSound);
    link->close(false, Connection::kClosedByClient);
}

void MenuController::switchTeam()
{
    Player* player = context.localPlayer();
    NetworkController* network = context.network();
    if (player && network)
        network->sendToGameServer(buildPlayerSwitchTeam(static_cast<uint32_t>(player->getId())));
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
