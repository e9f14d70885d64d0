/*
 * Shows saved game servers in a five-column table: state symbol, name, game mode, players and map.
 * Each row stores a pointer to its ServerListEntry in the cell data of column 1, and the entries
 * vector owns those entries. Servers are addressed by id. New ids continue from nextId, which
 * tracks the highest id seen. Each setter finds the row by a linear scan, then updates both the
 * cell and the entry. Removing a row frees its entry, and the destructor clears every row.
 */
#include "ui/menus/ServerListWindow.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "ui/GuiElementId.h"
#include "ui/widgets/CGUICountDownButton.h"

#include <IAttributes.h>
#include <IFileSystem.h>
#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUITable.h>

#include <algorithm>

using irr::s32;

namespace
{
// The wide copy is built through stringw's constructor from a char string.
irr::core::stringw wide(const irr::core::stringc& text)
{
    return irr::core::stringw(text.c_str());
}

void addColumn(irr::gui::IGUITable* table, const wchar_t* caption, s32 width, bool sortable)
{
    // The new column's index is the current count, so columns are appended in call order.
    const s32 column = static_cast<s32>(table->getColumnCount());
    table->addColumn(caption, column);
    table->setColumnWidth(column, width);
    table->setColumnOrdering(column, sortable ? irr::gui::EGCO_FLIP_ASCENDING_DESCENDING : irr::gui::EGCO_NONE);
}

// The engine makes the first column added the active one, drawn with a sort arrow, and
// sorts by it when asked to sort by the active column. Until the player clicks a header no
// column is active: only a reload of the table's own settings can say so.
void makeNoColumnActive(irr::gui::IGUIEnvironment* environment, irr::gui::IGUITable* table)
{
    EngineRef<irr::io::IAttributes> settings = adoptRef(environment->getFileSystem()->createEmptyAttributes());
    // The table's current settings are copied first, so the reload changes only the active column
    // and keeps the columns just added.
    table->serializeAttributes(settings.get());
    settings->setAttribute("ActiveColumn", -1);
    table->deserializeAttributes(settings.get());
}
} // namespace

ServerListWindow::ServerListWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                   const irr::core::recti& rectangle)
    : IWindowView(rectangle, parent, environment)
{
    setText(L"Server List");
    setDraggable(true);
    // The column widths of 25 + 280 + 140 + 80 + 145 = 670 fit inside this table's 685-pixel
    // width.
    table = environment->addTable(irr::core::recti(5, 30, 690, 360), this, -1, false);
    addColumn(table, L"", 25, false);
    addColumn(table, L"Servers", 280, true);
    addColumn(table, L"Game modus", 140, true);
    addColumn(table, L"Players", 80, true);
    addColumn(table, L"Map", 145, true);
    // This has to run after all columns exist, because adding the first column is what made one
    // active.
    makeNoColumnActive(environment, table);
    table->setResizableColumns(false);
    table->setDrawFlags(irr::gui::EGTDF_ACTIVE_ROW);

    const s32 cw = clientWidth();
    const s32 ch = clientHeight();
    irr::gui::IGUIButton* connect =
        environment->addButton(irr::core::recti(cw - 110, ch - 15, cw - 10, ch + 15), this, kGuiConnectToServer,
                               L"Connect", L"Connect to Selected Server");
    // Tab order runs Connect, Refresh, Add, Delete, then Logout.
    connect->setTabOrder(0);
    refreshButton = keptByParent(
        new irr::gui::CGUICountDownButton(environment, this, irr::core::recti(cw - 250, ch - 15, cw - 150, ch + 15)));
    refreshButton->setText(L"Refresh");
    refreshButton->setToolTipText(L"Refresh current Server List");
    refreshButton->setTabOrder(1);
    environment
        ->addButton(irr::core::recti(10, ch - 15, 110, ch + 15), this, kGuiShowAddServer, L"Add Server",
                    L"Add a Server to Server List")
        ->setTabOrder(2);
    environment
        ->addButton(irr::core::recti(120, ch - 15, 220, ch + 15), this, kGuiDeleteServer, L"Delete Server",
                    L"Delete Selected Server from Server List")
        ->setTabOrder(3);
    environment
        ->addButton(irr::core::recti(230, ch - 15, 330, ch + 15), this, kGuiLogout, L"Logout",
                    L"Logout and clear credentials")
        ->setTabOrder(4);
    IWindowView::hide();
}

ServerListWindow::~ServerListWindow()
{
    // The table is emptied before the entries are destroyed, so no row's cell data points at a
    // freed entry.
    clear();
}

void ServerListWindow::show()
{
    IWindowView::show();
    hideTitleButtons(false);
}

void ServerListWindow::focus()
{
    Environment->setFocus(this);
}

// Connected and answered share the symbol V. Any state not listed shows "?".
const wchar_t* ServerListWindow::stateSymbol(s32 state)
{
    switch (state)
    {
    case kServerQuerying:
        return L"+";
    case kServerUnreachable:
        return L"X";
    case kServerConnected:
    case kServerAnswered:
        return L"V";
    default:
        return L"?";
    }
}

// Querying and connected share a colour, so a connected row shows V in the querying colour while
// an answered row shows it in green.
irr::video::SColor ServerListWindow::stateColour(s32 state)
{
    switch (state)
    {
    case kServerQuerying:
    case kServerConnected:
        return irr::video::SColor(0xFFFF8C0A);
    case kServerUnreachable:
        return irr::video::SColor(0xFFFF0000);
    case kServerAnswered:
        return irr::video::SColor(0xFF00FF00);
    default:
        return irr::video::SColor(0xFF000000);
    }
}

s32 ServerListWindow::addServer(irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host)
{
    // A new id is one above the highest so far. If nextId is 7, the server gets id 8 and addRow
    // raises nextId to 8.
    return addRow(nextId + 1, port, name, host);
}

s32 ServerListWindow::addRow(s32 id, irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host)
{
    // When the list is full, nothing is added, a log line is written and -1 is returned.
    if (entries.size() >= kMaxServerListRows)
    {
        Logger::getInstance().logf(1, "Server list is full; %s:%u not added", host.c_str(),
                                   static_cast<unsigned>(port));
        return -1;
    }
    std::unique_ptr<ServerListEntry> entry(new ServerListEntry);
    entry->id = id;
    // Taking the maximum means an older id passed in by addServers never lowers nextId.
    nextId = std::max(nextId, id);
    entry->name = name;
    // A server without a name is shown as host:port, such as "game:20000".
    if (entry->name.empty())
    {
        entry->name = host;
        entry->name += ":";
        entry->name += irr::core::stringc(static_cast<irr::u32>(port));
    }
    entry->host = host;
    entry->port = port;
    entry->state = kServerNotQueried;

    // The new row goes after the last one.
    const s32 row = static_cast<s32>(table->getRowCount());
    table->addRow(static_cast<irr::u32>(row));
    table->setCellText(row, 1, wide(entry->name).c_str());
    table->setCellText(row, 2, L"");
    table->setCellText(row, 3, L"0 / 0");
    table->setCellText(row, 4, L"");
    // Row lookups go through this pointer rather than the entries vector, whose order need not
    // match the rows once the table is sorted.
    table->setCellData(row, 1, entry.get());
    table->setCellText(row, 0, stateSymbol(kServerNotQueried), stateColour(kServerNotQueried));
    // The newly added row becomes the selected one.
    table->setSelected(row);
    // Moving the unique_ptr keeps the entry at the same address, so the pointer stored in the cell
    // stays valid.
    entries.push_back(std::move(entry));
    return id;
}

ServerListEntry* ServerListWindow::entryOfRow(s32 row) const
{
    // Any out-of-range row, including -1 from findRow or from an empty selection, yields null.
    if (row < 0 || row >= table->getRowCount())
        return nullptr;
    return static_cast<ServerListEntry*>(table->getCellData(row, 1));
}

s32 ServerListWindow::findRow(s32 id) const
{
    // The first row whose entry has the id wins. An unknown id gives -1.
    for (s32 row = 0; row < table->getRowCount(); ++row)
    {
        const ServerListEntry* entry = entryOfRow(row);
        if (entry && entry->id == id)
            return row;
    }
    return -1;
}

ServerListEntry* ServerListWindow::getServer(s32 id) const
{
    // An unknown id gives null.
    return entryOfRow(findRow(id));
}

s32 ServerListWindow::setServerState(s32 id, s32 state)
{
    const s32 row = findRow(id);
    if (row < 0)
        return -1;
    // The entry cannot be null here, because findRow matched it.
    entryOfRow(row)->state = state;
    table->setCellText(row, 0, stateSymbol(state), stateColour(state));
    return row;
}

s32 ServerListWindow::setServerName(s32 id, const irr::core::stringc& name)
{
    const s32 row = findRow(id);
    if (row < 0)
        return -1;
    entryOfRow(row)->name = name;
    table->setCellText(row, 1, wide(name).c_str());
    return row;
}

s32 ServerListWindow::setServerGameMode(s32 id, irr::u16 gameMode)
{
    const s32 row = findRow(id);
    if (row < 0)
        return -1;
    // Any other mode leaves the cell text as it was, though the number is still stored.
    if (gameMode == kGameModeDeathmatch)
        table->setCellText(row, 2, L"Deathmatch");
    else if (gameMode == kGameModeTeamDeathmatch)
        table->setCellText(row, 2, L"Team Deathmatch");
    entryOfRow(row)->gameMode = gameMode;
    return row;
}

s32 ServerListWindow::setServerPlayers(s32 id, irr::u16 players, irr::u16 maxPlayers)
{
    const s32 row = findRow(id);
    if (row < 0)
        return -1;
    // For example, 3 players of 16 show as "3 / 16".
    irr::core::stringw text(static_cast<irr::u32>(players));
    text += L" / ";
    text += irr::core::stringw(static_cast<irr::u32>(maxPlayers));
    table->setCellText(row, 3, text.c_str());
    entryOfRow(row)->players = players;
    entryOfRow(row)->maxPlayers = maxPlayers;
    return row;
}

s32 ServerListWindow::setServerMap(s32 id, const irr::core::stringc& mapName)
{
    const s32 row = findRow(id);
    if (row < 0)
        return -1;
    table->setCellText(row, 4, wide(mapName).c_str());
    entryOfRow(row)->mapName = mapName;
    return row;
}

std::vector<ServerListEntry*> ServerListWindow::getServers()
{
    std::vector<ServerListEntry*> result;
    for (s32 row = 0; row < table->getRowCount(); ++row)
        if (ServerListEntry* entry = entryOfRow(row))
            result.push_back(entry);
    return result;
}

void ServerListWindow::addServers(std::vector<ServerListEntry*>::const_iterator first,
                                  std::vector<ServerListEntry*>::const_iterator last, s32 lastId)
{
    // The rows keep their ids, and new rows continue after the last id the other window
    // gave: a status answer still on its way finds its row, and never another one.
    nextId = std::max(nextId, lastId);
    for (; first != last; ++first)
    {
        // Each row reuses the copied entry's id, so the other window's ids carry over unchanged.
        const ServerListEntry& copy = **first;
        const s32 id = addRow(copy.id, copy.port, copy.name, copy.host);
        // Entries that do not fit in a full list are skipped.
        if (id < 0)
            continue;
        // Copied rows are treated as already answered and get their details filled in straight
        // away.
        setServerState(id, kServerAnswered);
        setServerPlayers(id, copy.players, copy.maxPlayers);
        setServerMap(id, copy.mapName);
        setServerGameMode(id, copy.gameMode);
    }
}

ServerListEntry* ServerListWindow::getSelectedServer() const
{
    // With nothing selected, this returns null.
    return entryOfRow(table->getSelected());
}

void ServerListWindow::removeRow(s32 row)
{
    // The entry is fetched before the row goes, because the row holds the only link from row to
    // entry.
    ServerListEntry* entry = entryOfRow(row);
    table->removeRow(row);
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [entry](const std::unique_ptr<ServerListEntry>& owned) { return owned.get() == entry; }),
        entries.end());
}

void ServerListWindow::deleteSelectedServer()
{
    const s32 row = table->getSelected();
    // With no selection, nothing is removed.
    if (row >= 0)
        removeRow(row);
}

void ServerListWindow::sortByActiveColumn()
{
    // Column -1 asks the table to sort by its active column.
    table->orderRows(-1, irr::gui::EGOM_ASCENDING);
}

void ServerListWindow::clear()
{
    // Row 0 is removed each time because the remaining rows shift up. Each removal also frees that
    // row's entry.
    while (table->getRowCount() > 0)
        removeRow(0);
    // This drops any entries left that no longer belong to a row.
    entries.clear();
}
