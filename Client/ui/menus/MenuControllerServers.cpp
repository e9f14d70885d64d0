// The server-list, loading-screen and in-game actions of MenuController.
#include "ui/menus/MenuController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/Connection.h"
#include "network/IFrameController.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "ui/IViewHost.h"
#include "ui/menus/AddServerWindow.h"
#include "ui/menus/Menu.h"
#include "ui/menus/ServerAddress.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/menus/StartMenu.h"
#include "world/Player.h"

#include <IGUIEnvironment.h>

void MenuController::connectToSelectedServer()
{
    ServerListWindow* list = serverListWindow();
    ServerListEntry* entry = list ? list->getSelectedServer() : nullptr;
    // With nothing selected there is no log, no loading screen and no connect.
    if (!entry)
        return;
    Logger::getInstance().logf(0, "Click Connect %s:%d", entry->host.c_str(), static_cast<int>(entry->port));
    // The loading screen is shown before the connect is started.
    menu()->showMenu(kMenuLoading);
    if (network())
        network()->connectToGameServer(entry);
}

void MenuController::refreshServerList()
{
    ServerListWindow* list = serverListWindow();
    // Refreshing only works while the list is visible.
    if (!list || !list->isVisible())
        return;
    for (ServerListEntry* entry : list->getServers())
    {
        // Entries already being queried or already connected are skipped, so pressing Refresh
        // twice sends them no second query. Every other entry is marked as querying before its
        // query goes out.
        if (entry->state == kServerQuerying || entry->state == kServerConnected)
            continue;
        list->setServerState(entry->id, kServerQuerying);
        if (network())
            network()->queryServerStatus(entry);
    }
}

void MenuController::showAddServerWindow()
{
    if (!startMenu())
        return;
    AddServerWindow* window = startMenu()->getAddServerWindow();
    startMenu()->bringToFront(window);
    window->show();
    if (view && view->getGuiEnvironment())
        view->getGuiEnvironment()->setFocus(window);
}

void MenuController::deleteSelectedServer()
{
    if (serverListWindow())
        serverListWindow()->deleteSelectedServer();
}

void MenuController::addServer()
{
    if (!startMenu())
        return;
    AddServerWindow* window = startMenu()->getAddServerWindow();
    const irr::core::stringc name = window->getServerName();
    // parseServerAddress splits the host text into a host and a port before the window is hidden.
    const ServerAddress address = parseServerAddress(window->getServerHost());
    window->hide();
    ServerListWindow* list = serverListWindow();
    // The list is raised and shown before the entry is added, so the new server appears in a
    // visible list.
    startMenu()->bringToFront(list);
    list->show();
    const irr::s32 id = list->addServer(address.port, name, address.host);
    // A negative id means the list took no entry, and then no status query is sent.
    if (id < 0)
        return;
    list->setServerState(id, kServerQuerying);
    if (network())
        network()->queryServerStatus(list->getServer(id));
}

void MenuController::cancelLoading()
{
    Logger::getInstance().log(0, "Cancel Loading");
    // Any open connection is closed as closed by the client before the start menu returns.
    if (network())
        if (ConnectionPtr link = network()->getConnection())
            link->close(false, Connection::kClosedByClient);
    if (menu())
        menu()->showMenu(kMenuStart);
}

void MenuController::disconnect()
{
    Player* player = localPlayer();
    // Disconnect goes through the local player's connection; with no player or no link, it does
    // nothing and plays no sound.
    ConnectionPtr link = player ? player->getConnection() : nullptr;
    if (!link)
        return;
    playMenuSound(ISoundController::cancelSound);
    link->close(false, Connection::kClosedByClient);
}

void MenuController::switchTeam()
{
    Player* player = localPlayer();
    // The team switch request carries the local player's id. The menu still hides and the HUD is
    // still enabled when the request could not be sent.
    if (player && network())
        network()->sendToGameServer(buildPlayerSwitchTeam(static_cast<uint32_t>(player->getId())));
    if (menu())
        menu()->hideMenu();
    if (view)
        view->getUserInterface().hud().enable();
}

void MenuController::backToStartMenu()
{
    playMenuSound(ISoundController::cancelSound);
    if (menu())
        menu()->showMenu(kMenuStart);
}

void MenuController::quit()
{
    playMenuSound(ISoundController::cancelSound);
    if (owner)
        owner->quit();
}
