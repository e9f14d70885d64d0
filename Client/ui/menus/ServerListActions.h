#pragma once

struct MenuActionContext;

// The server list's buttons: connect, refresh, add (with its window) and delete. The
// windows are reached through the user interface only.
class ServerListActions
{
public:
    explicit ServerListActions(const MenuActionContext& context) : context(context) {}

    void connectToSelectedServer();
    void refreshServerList();
    void showAddServerWindow();
    void deleteSelectedServer();
    void addServer();

private:
    const MenuActionContext& context;
};
