/*
 * Each entry pairs an owning pointer with a raw one. Lookups compare only the raw pointer, so
 * owned and borrowed players are found alike. Removal and clearing detach entries from the vector
 * before any owned player is destroyed.
 */
#include "world/PlayerList.h"

#include <algorithm>

namespace
{
// Matches an entry by the player's address.
auto entryOf(const Player* player)
{
    return [player](const PlayerList::Entry& entry) { return entry.player == player; };
}
} // namespace

bool PlayerList::contains(const Player* player) const
{
    return std::any_of(entries.begin(), entries.end(), entryOf(player));
}

Player* PlayerList::addOwned(std::unique_ptr<Player> player)
{
    // Taken before the move, since player is empty afterwards.
    Player* listed = player.get();
    entries.push_back({std::move(player), listed});
    return listed;
}

void PlayerList::addBorrowed(Player& player)
{
    // owned stays null, so remove and clear never delete this player.
    entries.push_back({nullptr, &player});
}

bool PlayerList::remove(Player* player)
{
    auto found = std::find_if(entries.begin(), entries.end(), entryOf(player));
    if (found == entries.end())
        return false;
    // Out of the list first, then deleted: its destructor never meets a list that still
    // names it.
    std::unique_ptr<Player> gone = std::move(found->owned);
    // gone deletes the player when the function returns, after the entry is erased.
    entries.erase(found);
    return true;
}

void PlayerList::sort(const std::function<bool(const Player*, const Player*)>& before)
{
    // Equal players keep their earlier relative order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&before](const Entry& a, const Entry& b) { return before(a.player, b.player); });
}

void PlayerList::clear()
{
    // The swap empties the list before any player is deleted. The loop then deletes owned players
    // in list order.
    std::vector<Entry> gone;
    gone.swap(entries);
    for (Entry& entry : gone)
        entry.owned.reset();
}
