#pragma once

#include "ui/IServerListWindow.h"
#include "ui/menus/IWindowView.h"

#include <memory>
#include <vector>

namespace irr
{
namespace gui
{
class IGUIButton;
class IGUITable;
} // namespace gui
} // namespace irr

// The in-memory list of game servers: one table row per ServerListEntry, addressed by the
// entry's id (never by position: the player may sort the table by a header click).
// Column 0 shows the row's state, then name, game mode, players and map.
class ServerListWindow : public IWindowView, public IServerListWindow
{
public:
    ServerListWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                     const irr::core::recti& rectangle);
    ~ServerListWindow() override;

    void show() override;
    void focus() override;

    irr::s32 addServer(irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host) override;
    irr::s32 findRow(irr::s32 id) const;
    ServerListEntry* getServer(irr::s32 id) const override;
    irr::s32 setServerState(irr::s32 id, irr::s32 state) override;
    irr::s32 setServerName(irr::s32 id, const irr::core::stringc& name) override;
    irr::s32 setServerPlayers(irr::s32 id, irr::u16 players, irr::u16 maxPlayers) override;
    irr::s32 setServerMap(irr::s32 id, const irr::core::stringc& mapName) override;
    irr::s32 setServerGameMode(irr::s32 id, irr::u16 gameMode) override;
    std::vector<ServerListEntry*> getServers() override;
    std::size_t getServerCount() const override { return entries.size(); }
    void addServers(std::vector<ServerListEntry*>::const_iterator first,
                    std::vector<ServerListEntry*>::const_iterator last, irr::s32 lastId) override;
    irr::s32 getLastServerId() const override { return nextId; }
    irr::gui::IGUITable* getTable() override { return table; }
    irr::gui::IGUIButton* getRefreshButton() const { return refreshButton; }

    ServerListEntry* getSelectedServer() const override;
    void deleteSelectedServer() override;
    void sortByActiveColumn() override;
    void clear() override;

    // The status symbol and colour of a state.
    static const wchar_t* stateSymbol(irr::s32 state);
    static irr::video::SColor stateColour(irr::s32 state);

private:
    irr::s32 addRow(irr::s32 id, irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host);
    ServerListEntry* entryOfRow(irr::s32 row) const;
    void removeRow(irr::s32 row);

    irr::gui::IGUITable* table;
    irr::gui::IGUIButton* refreshButton;
    irr::s32 nextId = 0;
    std::vector<std::unique_ptr<ServerListEntry>> entries;
};
