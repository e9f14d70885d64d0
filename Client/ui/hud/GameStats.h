#pragma once

#include "core/EngineRef.h"

#include <IGUIElement.h>
#include <SColor.h>
#include <irrString.h>

#include <cstddef>
#include <vector>

namespace irr
{
namespace gui
{
class IGUITable;
}
} // namespace irr

class Map;
class Player;
class Team;
class World;

// The score table of a match: a translucent panel in the middle of the screen with one
// table row per player (name, kills, deaths, kill/death value, ping and, for a privileged
// local player, the id) and below it the server's and the match's information and, in team
// deathmatch, the two teams. Everything is rebuilt from the World on every drawn frame.
//
// The table is a child of the GUI root (so it draws in screen coordinates and never takes
// input): it is visible only while the panel draws it. The panel holds one reference on it
// and takes it out of the GUI when it goes. Borrows the World. Main thread only.
class GameStats : public irr::gui::IGUIElement
{
public:
    static constexpr irr::s32 kWidth = 700;
    static constexpr irr::s32 kHeight = 420;
    static constexpr irr::s32 kTableHeight = 300;

    // A text below the table, drawn into a box 100 x 10 at `at`, vertically centred.
    struct TextLine
    {
        irr::core::stringw text;
        irr::video::SColor colour;
        irr::core::position2di at;
    };
    // One row of the table: Player, Kills, Deaths, K/D, Ping and ID (filled only while the
    // local player is privileged), and the name's colour; the other cells are white.
    struct Row
    {
        irr::core::stringw cells[6];
        irr::video::SColor nameColour;

        bool operator==(const Row& other) const;
        bool operator!=(const Row& other) const { return !(*this == other); }
    };
    // A team's coloured band behind its line.
    struct TeamBand
    {
        irr::core::recti area;
        irr::video::SColor colour;
    };

    GameStats(World* world, irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);
    ~GameStats() override;

    irr::gui::IGUITable* getTable() const { return table.get(); }

    // The rows from the World in row order.
    std::vector<Row> buildRows() const;
    // Brings the table up to the rows (adding the "ID" column once for a privileged local
    // player), as every drawn frame does. The table is rewritten only when a row or the
    // columns differ from what it shows: rewriting it lays out every cell's text again.
    void fillTable();
    // Positions in the World's player list, in the order of the rows: most kills first,
    // players without a tank sinking, in a bounded number of passes.
    std::vector<std::size_t> rowOrder() const;
    // The information and team lines at nowSec (calendar seconds); none without a map.
    std::vector<TextLine> informationLines(irr::u32 nowSec) const;
    // The team bands; none outside team deathmatch or without two teams.
    std::vector<TeamBand> teamBands() const;

    // The K/D cell: kills without deaths, minus deaths without kills, 0 when equal, else
    // kills / deaths; two decimals.
    static irr::core::stringw killDeathText(irr::u32 kills, irr::u32 deaths);
    // h:mm:ss of the match time left at nowSec; 0:00:00 once it is used up.
    static irr::core::stringw timeLeftText(const Map& map, irr::u32 nowSec);

    void draw() override;

private:
    void addIdColumnWhenPrivileged();
    Row rowOf(const Player& player, bool privileged) const;
    bool localIsPrivileged() const;
    irr::video::SColor nameColour(const Player& player) const;
    // The first two teams, the one with the higher score first; empty without two teams.
    std::vector<const Team*> rankedTeams() const;
    void addTeamLines(std::vector<TextLine>& lines) const;
    void drawLines(const std::vector<TextLine>& lines) const;

    World* world;
    EngineRef<irr::gui::IGUITable> table;
    // What the table shows, to tell whether a frame changed anything.
    std::vector<Row> shownRows;
    irr::s32 shownColumns = 0;
};
