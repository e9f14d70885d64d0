/*
 * Carries out the server list's button actions through the user interface and the network
 * controller. Connect logs the selected server, switches to the loading menu and asks the network
 * to connect. Refresh and add both mark rows as querying before asking the network for each
 * server's status. When the network controller is null, every menu and row change still happens
 * and only the network call is skipped.
 */
#include "ui/menus/ServerListActions.h"

#include "core/Logger.h"
#include "network/NetworkController.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuActionContext.h"
#include "ui/menus/ServerAddress.h"

void ServerListActions::connectToSelectedServer()
{
    ServerListEntry* entry = context.ui().serverListWindow().getSelectedServer();
    // With no row selected, nothing happens and the menu stays as it is.
    if (!entry)
        return;
    Logger::getInstance().logf(0, "Click Connect %s:%d", entry->host.c_str(), static_cast<int>(entry->port));
    context.ui().menu().showMenu(kMenuLoading);
    if (NetworkController* network = context.network())
        network->connectToGameServer(entry);
}

void ServerListActions::refreshServerList()
{
    IServerListWindow& list = context.ui().serverListWindow();
    // A hidden list is not refreshed at all.
    if (!list.isVisible())
        return;
    for (ServerListEntry* entry : list.getServers())
    {
        // Rows already being queried or connected are skipped, so refreshing repeatedly sends no
        // duplicate queries.
        if (entry->state == kServerQuerying || entry->state == kServerConnected)
            continue;
        // The row shows the querying state before the query is sent.
        list.setServerState(entry->id, kServerQuerying);
        if (NetworkController* network = context.network())
            network->queryServerStatus(entry);
    }
}

void ServerListActions::showAddServerWindow()
{
    IAddServerWindow& window = context.ui().addServerWindow();
    window.raise();
    window.show();
    window.focus();
}

void ServerListActions::deleteSelectedServer()
{
    context.ui().serverListWindow().deleteSelectedServer();
}

void ServerListActions::addServer()
{
    IAddServerWindow& window = context.ui().addServerWindow();
    const irr::core::stringc name = window.getServerName();
    // The host box is parsed, so "game:8000" gives host "game" and port 8000.
    const ServerAddress address = parseServerAddress(window.getServerHost());
    window.hide();
    IServerListWindow& list = context.ui().serverListWindow();
    list.raise();
    list.show();
    const irr::s32 id = list.addServer(address.port, name, address.host);
    // A negative id means no row was added, so no query is sent.
    if (id < 0)
        return;
    list.setServerState(id, kServerQuerying);
    if (NetworkController* network = context.network())
        network->queryServerStatus(list.getServer(id));
}
