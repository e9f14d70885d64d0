#pragma once

#include "ui/IWindow.h"

#include <irrString.h>
#include <irrTypes.h>

#include <cstddef>
#include <vector>

namespace irr
{
namespace gui
{
class IGUITable;
}
} // namespace irr

// States of a server-list row.
enum ServerState : irr::s32
{
    kServerNotQueried = 0,
    kServerQuerying = 1,
    kServerUnreachable = 2,
    kServerConnected = 3,
    kServerAnswered = 4
};

// Game modes as the server list shows them.
enum GameModeId : irr::u16
{
    kGameModeDeathmatch = 0,
    kGameModeTeamDeathmatch = 1
};

// The server list is filled by servers; it never holds more rows than this.
constexpr std::size_t kMaxServerListRows = 256;

// One row of the server list; kept in memory only.
struct ServerListEntry
{
    irr::s32 id = 0;
    irr::core::stringc name;
    irr::core::stringc host;
    irr::u16 port = 0;
    irr::u16 players = 0;
    irr::u16 maxPlayers = 0;
    irr::core::stringc mapName;
    irr::u16 gameMode = kGameModeDeathmatch;
    irr::s32 state = kServerNotQueried;
};

// The list of game servers the player joins from, filled by the authentication server and
// by hand.
class IServerListWindow : public virtual IWindow
{
public:
    // Gives the window the GUI focus.
    virtual void focus() = 0;
    // Appends a row and its entry; returns the entry id, or -1 when the list is full
    // (kMaxServerListRows).
    virtual irr::s32 addServer(irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host) = 0;
    // Each returns the row index, or -1 when no row has the id (then nothing changes).
    virtual irr::s32 setServerState(irr::s32 id, irr::s32 state) = 0;
    virtual irr::s32 setServerName(irr::s32 id, const irr::core::stringc& name) = 0;
    virtual irr::s32 setServerPlayers(irr::s32 id, irr::u16 players, irr::u16 maxPlayers) = 0;
    virtual irr::s32 setServerMap(irr::s32 id, const irr::core::stringc& mapName) = 0;
    virtual irr::s32 setServerGameMode(irr::s32 id, irr::u16 gameMode) = 0;
    virtual std::vector<ServerListEntry*> getServers() = 0;
    virtual std::size_t getServerCount() const = 0;
    // Adds the rows of another window again as answered rows, with their ids; the ids of
    // rows added later follow lastId, the last id that window gave. The caller keeps the
    // row objects.
    virtual void addServers(std::vector<ServerListEntry*>::const_iterator first,
                            std::vector<ServerListEntry*>::const_iterator last, irr::s32 lastId) = 0;
    // The last id given to a row (0 before the first).
    virtual irr::s32 getLastServerId() const = 0;
    // The table of rows, or none before the window is built.
    virtual irr::gui::IGUITable* getTable() = 0;
    // The entry with the id, or none.
    virtual ServerListEntry* getServer(irr::s32 id) const = 0;
    // The entry of the selected row; none without a selection.
    virtual ServerListEntry* getSelectedServer() const = 0;
    // Removes the selected row and its entry.
    virtual void deleteSelectedServer() = 0;
    // Orders the rows ascending by the active column (no column is active, so nothing
    // changes, before the player clicked a header).
    virtual void sortByActiveColumn() = 0;
    // Removes every row and its entry.
    virtual void clear() = 0;
};

// Stands in while no server list is built: it holds no row and takes none.
class NoServerListWindow final : public IServerListWindow, public NoWindow
{
public:
    void focus() override {}
    irr::s32 addServer(irr::u16, const irr::core::stringc&, const irr::core::stringc&) override { return -1; }
    irr::s32 setServerState(irr::s32, irr::s32) override { return -1; }
    irr::s32 setServerName(irr::s32, const irr::core::stringc&) override { return -1; }
    irr::s32 setServerPlayers(irr::s32, irr::u16, irr::u16) override { return -1; }
    irr::s32 setServerMap(irr::s32, const irr::core::stringc&) override { return -1; }
    irr::s32 setServerGameMode(irr::s32, irr::u16) override { return -1; }
    std::vector<ServerListEntry*> getServers() override { return {}; }
    std::size_t getServerCount() const override { return 0; }
    void addServers(std::vector<ServerListEntry*>::const_iterator, std::vector<ServerListEntry*>::const_iterator,
                    irr::s32) override
    {
    }
    irr::s32 getLastServerId() const override { return 0; }
    irr::gui::IGUITable* getTable() override { return nullptr; }
    ServerListEntry* getServer(irr::s32) const override { return nullptr; }
    ServerListEntry* getSelectedServer() const override { return nullptr; }
    void deleteSelectedServer() override {}
    void sortByActiveColumn() override {}
    void clear() override {}
};
