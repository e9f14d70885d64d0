/*
 * Builds and draws the match score panel from the World on every drawn frame. rowOrder sorts
 * player indices, buildRows turns them into Row values through rowOf, and fillTable writes those
 * into the engine table only when they differ from shownRows and shownColumns. informationLines
 * and teamBands work out the text and the coloured bands below the table, placed from the panel's
 * rectangle. draw paints the background, refreshes the table, draws the bands and lines, then the
 * table and the children. The table is visible only while draw runs.
 */
#include "ui/hud/GameStats.h"

#include "core/Utilities.h"
#include "ui/UiClock.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/World.h"

#include <IBillboardTextSceneNode.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUITable.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

using irr::s32;
using irr::u32;

namespace
{
const irr::video::SColor kWhite(0xFFFFFFFF);
const irr::video::SColor kSpectatorGrey(0xFFC8C8C8);
const irr::video::SColor kServerNameColour(0xFFFFFF64);
// The first five columns, Player to Ping; the ID column is the sixth, so a Row carries six cells.
constexpr u32 kBaseColumns = 5;
// Offsets from the panel's top-left corner: the information lines start 310 px down, just under
// the 300 px table, one every 20 px, and the team lines start 420 px to the right.
constexpr s32 kLinesTop = 310;
constexpr s32 kLineStep = 20;
constexpr s32 kTeamColumn = 420;

// Kills and deaths are the counts of recorded kill and death times, not stored totals.
u32 killsOf(const Player& player)
{
    return static_cast<u32>(player.getStats()->getKillTimes().size());
}
u32 deathsOf(const Player& player)
{
    return static_cast<u32>(player.getStats()->getDeathTimes().size());
}

// Goes through std::to_string and a narrow string, so negative values keep their minus sign.
irr::core::stringw number(long long value)
{
    return irr::core::stringw(irr::core::stringc(std::to_string(value).c_str()));
}

irr::core::stringw onOff(bool on)
{
    return on ? L"ON" : L"OFF";
}

irr::core::stringw joined(std::initializer_list<irr::core::stringw> pieces)
{
    irr::core::stringw text;
    for (const irr::core::stringw& piece : pieces)
        text += piece;
    return text;
}
} // namespace

GameStats::GameStats(World* worldIn, irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, irr::core::recti(0, 0, 0, 0)), world(worldIn)
{
    // The screen size is read only here. For 1280 x 720, midX 640 and midY 360 place the panel at
    // (290, 150)-(990, 570), and a later resize leaves it there.
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    const s32 midX = static_cast<s32>(screen.Width / 2);
    const s32 midY = static_cast<s32>(screen.Height / 2);
    setRelativePosition(irr::core::recti(midX - kWidth / 2, midY - kHeight / 2, midX + kWidth / 2, midY + kHeight / 2));

    // The table shares the panel's top-left corner and width but is only 300 px tall, which leaves
    // the bottom 120 px for the information lines. Widths of 300 + 4 x 80 = 620, plus 79 for an ID
    // column, stay within the 700 px.
    table =
        shareRef(environment->addTable(irr::core::recti(irr::core::position2di(midX - kWidth / 2, midY - kHeight / 2),
                                                        irr::core::dimension2di(kWidth, kTableHeight)),
                                       environment->getRootGUIElement(), -1, false));
    const wchar_t* const captions[kBaseColumns] = {L"Player", L"Kills", L"Deaths", L"K/D", L"Ping"};
    for (u32 column = 0; column < kBaseColumns; ++column)
    {
        table->addColumn(captions[column]);
        table->setColumnWidth(column, column == 0 ? 300 : 80);
    }
    table->setResizableColumns(false);
    table->setDrawFlags(irr::gui::EGTDF_ACTIVE_ROW);
    // Hidden until draw shows it for the span of one frame.
    table->setVisible(false);
}

// The table hangs under the GUI root, so it would outlive the panel there.
GameStats::~GameStats()
{
    table->remove();
}

bool GameStats::localIsPrivileged() const
{
    // Any non-zero account flag counts as privileged. Without a world or a local player, the
    // player is not privileged.
    const Player* local = world ? world->getLocalPlayer() : nullptr;
    return local && local->getAccountFlag() != 0;
}

void GameStats::addIdColumnWhenPrivileged()
{
    // The column is added only while exactly the five base columns exist, so it is added at most
    // once. Losing the privilege later leaves the column in place, with its cells empty.
    if (!localIsPrivileged() || table->getColumnCount() != static_cast<s32>(kBaseColumns))
        return;
    table->addColumn(L"ID");
    table->setColumnWidth(kBaseColumns, 79);
}

std::vector<std::size_t> GameStats::rowOrder() const
{
    std::vector<std::size_t> order;
    if (!world)
        return order;
    const PlayerList& players = world->getPlayers();
    const std::size_t count = players.size();
    // Kills are kept in step with the indices and swapped with them, so comparisons do not recount
    // kill times.
    std::vector<u32> kills;
    for (std::size_t i = 0; i < count; ++i)
    {
        order.push_back(i);
        kills.push_back(killsOf(*players[i]));
    }
    // Each pass lets one tankless player sink a place even past another tankless one, so
    // only the pass limit ends the sorting when two of them are listed.
    for (std::size_t pass = 0; pass < count; ++pass)
    {
        bool swapped = false;
        for (std::size_t i = 0; i + 1 < count; ++i)
        {
            // Example with kills [2, 5], both players with tanks: 5 > 2 swaps them to [5, 2]. A
            // tankless player at i moves down past whatever follows it, so spectators gather at
            // the end.
            if (kills[i + 1] > kills[i] || !players[order[i]]->getTank())
            {
                std::swap(order[i], order[i + 1]);
                std::swap(kills[i], kills[i + 1]);
                swapped = true;
            }
        }
        // A pass without a swap means the order is settled.
        if (!swapped)
            break;
    }
    return order;
}

std::vector<GameStats::Row> GameStats::buildRows() const
{
    std::vector<Row> rows;
    if (!world)
        return rows;
    const bool privileged = localIsPrivileged();
    // privileged is read once, so every row of one frame agrees on whether the ID cell is filled.
    for (std::size_t index : rowOrder())
        rows.push_back(rowOf(*world->getPlayers()[index], privileged));
    return rows;
}

bool GameStats::Row::operator==(const Row& other) const
{
    // Rows match only when the name colour and all six cells match, so a colour change alone also
    // rewrites the table.
    if (nameColour != other.nameColour)
        return false;
    for (u32 column = 0; column < 6; ++column)
        if (cells[column] != other.cells[column])
            return false;
    return true;
}

void GameStats::fillTable()
{
    addIdColumnWhenPrivileged();
    std::vector<Row> rows = buildRows();
    const s32 columns = table->getColumnCount();
    // shownColumns starts at 0, so the first call always writes. The table is also rewritten when
    // its row count no longer matches the rows.
    if (columns == shownColumns && rows == shownRows && table->getRowCount() == static_cast<s32>(rows.size()))
        return;
    table->clearRows();
    u32 index = 0;
    for (const Row& row : rows)
    {
        table->addRow(index);
        table->setCellText(index, 0, row.cells[0], row.nameColour);
        // Stops at the table's column count, so without the ID column the sixth cell is never
        // written.
        for (u32 column = 1; column < static_cast<u32>(columns) && column < 6; ++column)
            table->setCellText(index, column, row.cells[column], kWhite);
        ++index;
    }
    table->setActiveColumn(1, true);
    // Recorded only after the table is written, so the next frame compares against what is
    // actually shown.
    shownRows = std::move(rows);
    shownColumns = columns;
}

// A tankless player is a spectator: grey, without kills, deaths or K/D.
GameStats::Row GameStats::rowOf(const Player& player, bool privileged) const
{
    Row row;
    row.cells[0] = irr::core::stringw(player.getName().c_str());
    // Grey is set first and replaced only in the tank branch.
    row.nameColour = kSpectatorGrey;
    const Tank* tank = player.getTank();
    if (!tank)
        row.cells[0] += L" [SPECTATOR]";
    else
    {
        // A player whose tank has no hit points left still shows kills, deaths and K/D, and the
        // name is marked [DEAD].
        if (tank->getArmor()->getHitPoints() <= 0)
            row.cells[0] += L" [DEAD]";
        row.nameColour = nameColour(player);
        row.cells[1] = number(killsOf(player));
        row.cells[2] = number(deathsOf(player));
        row.cells[3] = killDeathText(killsOf(player), deathsOf(player));
    }
    row.cells[4] = number(player.getPing());
    // Unprivileged rows leave cells[5] empty.
    if (privileged)
        row.cells[5] = number(player.getId());
    return row;
}

// Another player's name takes the colour of its name tag (its team's); the local player's
// its team's in team deathmatch.
irr::video::SColor GameStats::nameColour(const Player& player) const
{
    // The local player is recognised by pointer identity with the World's local player.
    if (&player != world->getLocalPlayer())
    {
        irr::video::SColor top = kWhite;
        irr::video::SColor bottom = kWhite;
        // Without a name tag the colour stays white; only the tag's top colour is used.
        if (player.getNameTag())
            player.getNameTag()->getColor(top, bottom);
        return top;
    }
    if (world->getGame()->isTeamGame() && player.getTeam())
        return player.getTeam()->getColor();
    return kWhite;
}

irr::core::stringw GameStats::killDeathText(u32 kills, u32 deaths)
{
    // Examples: 3 kills and 0 deaths give 3.00; 0 kills and 2 deaths give -2.00; 4 and 4 give
    // 0.00; 3 and 2 give 1.50. Division happens only when deaths is non-zero.
    float value = 0.f;
    if (deaths == 0)
        value = static_cast<float>(kills);
    else if (kills == 0)
        value = -static_cast<float>(deaths);
    else if (kills != deaths)
        value = static_cast<float>(kills) / static_cast<float>(deaths);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return irr::core::stringw(text);
}

// Signed 64-bit throughout: a status from the past or a clock step never wraps.
irr::core::stringw GameStats::timeLeftText(const Map& map, u32 nowSec)
{
    // Example: a limit of 600, 100 s already played when the timer started at 1000, and now 1150
    // give left = 600 - (100 + 150) = 350. A stopped timer shows the full limit.
    long long left = map.getTimeLimit();
    if (map.isTimerRunning())
        left -= static_cast<long long>(map.getMatchTimeAtTimerStart()) +
                (static_cast<long long>(nowSec) - static_cast<long long>(map.getTimerStart()));
    // At most the time limit, an s32: the cast keeps every value.
    return formatSeconds(static_cast<uint32_t>(std::max(left, 0LL)));
}

std::vector<GameStats::TextLine> GameStats::informationLines(u32 nowSec) const
{
    std::vector<TextLine> lines;
    const Map* map = world ? world->getMap() : nullptr;
    if (!map)
        return lines;
    const s32 x = RelativeRect.UpperLeftCorner.X + 10;
    const s32 top = RelativeRect.UpperLeftCorner.Y + kLinesTop;
    // Modes other than 0 and 1 leave the text after "Gamemode: " empty.
    const s32 mode = world->getGame()->getMode();
    irr::core::stringw gameMode = L"Gamemode: ";
    if (mode == 0)
        gameMode += L"Deathmatch";
    else if (mode == 1)
        gameMode += L"Team Deathmatch";
    // Five lines at 20 px steps, from 310 to 390 px below the panel's top, all inside its 420 px
    // height.
    lines.push_back({irr::core::stringw(world->getServerName().c_str()), kServerNameColour, {x, top}});
    lines.push_back({joined({L"Players: ", number(static_cast<long long>(world->getPlayers().size())), L" / ",
                             number(map->getMaxPlayers())}),
                     kWhite,
                     {x, top + kLineStep}});
    lines.push_back({joined({L"Map: ", irr::core::stringw(map->getName().c_str())}), kWhite, {x, top + 2 * kLineStep}});
    lines.push_back({gameMode, kWhite, {x, top + 3 * kLineStep}});
    lines.push_back({joined({L"Time Left: ", timeLeftText(*map, nowSec)}), kWhite, {x, top + 4 * kLineStep}});
    addTeamLines(lines);
    return lines;
}

std::vector<const Team*> GameStats::rankedTeams() const
{
    // Needs a map, a team game and at least two teams. With more than two teams, only the first
    // two are used.
    if (!world || !world->getMap() || !world->getGame()->isTeamGame() || world->getTeams().size() < 2)
        return {};
    const Team* first = world->getTeams()[0].get();
    const Team* second = world->getTeams()[1].get();
    // Only a strictly higher score swaps, so on a tie the first team stays on top.
    if (second->getScore() > first->getScore())
        std::swap(first, second);
    return {first, second};
}

void GameStats::addTeamLines(std::vector<TextLine>& lines) const
{
    const std::vector<const Team*> teams = rankedTeams();
    if (teams.empty())
        return;
    const s32 x = RelativeRect.UpperLeftCorner.X + kTeamColumn;
    s32 y = RelativeRect.UpperLeftCorner.Y + kLinesTop;
    for (const Team* team : teams)
    {
        lines.push_back({team->getName() + L": " + number(team->getScore()), kWhite, {x, y}});
        lines.push_back(
            {joined({L"Players: ", number(static_cast<long long>(team->getPlayers().size()))}), kWhite, {x + 150, y}});
        // The 30 px step matches teamBands, so each band sits behind its team's line.
        y += 30;
    }
    // The settings lines start 370 px down, below the two team lines at 310 and 340.
    const s32 settingsTop = RelativeRect.UpperLeftCorner.Y + 370;
    lines.push_back(
        {joined({L"Friendly fire: ", onOff(world->getGame()->getFriendlyFire())}), kWhite, {x, settingsTop}});
    lines.push_back(
        {joined({L"Auto balance: ", onOff(world->getGame()->getAutoBalance())}), kWhite, {x, settingsTop + kLineStep}});
}

std::vector<GameStats::TeamBand> GameStats::teamBands() const
{
    std::vector<TeamBand> bands;
    const s32 x = RelativeRect.UpperLeftCorner.X + kTeamColumn;
    s32 y = RelativeRect.UpperLeftCorner.Y + kLinesTop;
    for (const Team* team : rankedTeams())
    {
        irr::video::SColor colour = team->getColor();
        // A partial alpha keeps the band translucent over the panel.
        colour.setAlpha(0x96);
        // Each band starts 5 px left of and above its line, is 20 px tall, and stops 50 px short
        // of the panel's right edge.
        bands.push_back({irr::core::recti(x - 5, y - 5, RelativeRect.LowerRightCorner.X - 50, y + 15), colour});
        y += 30;
    }
    return bands;
}

void GameStats::drawLines(const std::vector<TextLine>& lines) const
{
    // Without a default font no line is drawn. Each line is centred vertically in a 100 x 10 box,
    // and with no clip rectangle given, longer text runs past that box.
    irr::gui::IGUIFont* font = Environment->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    if (!font)
        return;
    for (const TextLine& line : lines)
        font->draw(line.text, irr::core::recti(line.at, irr::core::dimension2di(100, 10)), line.colour, false, true);
}

void GameStats::draw()
{
    // Hiding the panel must also hide the table, because the table sits under the GUI root and
    // does not follow the panel's visibility.
    if (!IsVisible)
    {
        table->setVisible(false);
        return;
    }
    // The table is visible only from here to the end of draw. Hiding it again afterwards keeps it
    // from showing outside the panel's own drawing.
    table->setVisible(true);
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    // The dark translucent background goes first, so the table, bands and lines sit over it.
    driver->draw2DRectangle(irr::video::SColor(0x96000000), AbsoluteRect);
    // The table is refreshed before it draws, so this frame shows this frame's rows.
    fillTable();
    for (const TeamBand& band : teamBands())
        driver->draw2DRectangle(band.colour, band.area);
    // The clock is read once, so every line of the frame uses the same second.
    drawLines(informationLines(uiClockSeconds()));
    table->draw();
    IGUIElement::draw();
    table->setVisible(false);
}
