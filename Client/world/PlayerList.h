#pragma once

#include "world/Player.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

// The World's players in list order. Each entry says whether the list owns its player: a
// remote player is owned (taking it out deletes it), the local player, which the World
// keeps for its whole life, is only borrowed (taking it out leaves it alive). Read it as a
// sequence of Player*.
class PlayerList
{
public:
    // One listed player: `owned` holds it, or is empty for the borrowed local player.
    struct Entry
    {
        std::unique_ptr<Player> owned;
        Player* player;
    };

    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Player*;
        using difference_type = std::ptrdiff_t;
        using pointer = Player* const*;
        using reference = Player* const&;

        Iterator() = default;
        explicit Iterator(std::vector<Entry>::const_iterator at) : at(at) {}
        reference operator*() const { return at->player; }
        pointer operator->() const { return &at->player; }
        Iterator& operator++()
        {
            ++at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++at;
            return before;
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
        bool operator!=(const Iterator& other) const { return at != other.at; }

    private:
        std::vector<Entry>::const_iterator at;
    };

    PlayerList() = default;
    PlayerList(const PlayerList&) = delete;
    PlayerList& operator=(const PlayerList&) = delete;

    Iterator begin() const { return Iterator(entries.begin()); }
    Iterator end() const { return Iterator(entries.end()); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    Player* operator[](std::size_t i) const { return entries[i].player; }
    bool contains(const Player* player) const;

    // Appends a player the list owns from now on.
    Player* addOwned(std::unique_ptr<Player> player);
    // Appends a player that someone else owns.
    void addBorrowed(Player& player);
    // Takes the first entry of the player out of the list, deleting the player when the
    // list owns it. False when it is not listed.
    bool remove(Player* player);
    // Stable in-place sort.
    void sort(const std::function<bool(const Player*, const Player*)>& before);
    // Takes every entry out, deleting the owned players in list order.
    void clear();

private:
    std::vector<Entry> entries;
};
