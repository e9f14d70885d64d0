// The score table on the null driver: row order, row texts and colours, the K/D value, the
// "ID" column, the information and team lines, and the table's place in the GUI.
#include "support/NullDeviceFixture.h"

#include "ui/hud/GameStats.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/World.h"

#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using irr::core::position2di;
using irr::core::stringw;

// Converts an Irrlicht wide string to a narrow std::string, so expectations can be plain char
// literals and a failure prints the text itself.
std::string narrow(const stringw& text) { return irr::core::stringc(text).c_str(); }

// Each test gets a fresh World and a GameStats panel on the GUI root of the null device that
// NullDeviceFixture sets up. It can then add players, teams and a map to the World before asking
// the panel for its rows, lines or bands.
class GameStatsTest : public NullDeviceFixture
{
protected:
    // The base SetUp comes first because it provides the device, and the World is made before the
    // panel because the panel is given its pointer.
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
        world = std::make_unique<World>(device);
        // On the 800 x 600 null screen the panel is (50, 90)-(750, 510).
        stats = new GameStats(world.get(), gui, gui->getRootGUIElement());
        // The GUI root holds its own reference to the panel, so dropping the creation reference
        // leaves the root as the owner and keeps `stats` valid until the panel is removed.
        stats->drop();
    }
    // The panel is removed before the World is reset, since it holds a pointer to the World.
    // `stats` may already be null when a test has removed the panel itself.
    void TearDown() override
    {
        if (stats)
            stats->remove();
        world.reset();
        NullDeviceFixture::TearDown();
    }

    Player* addPlayer(const char* name, irr::u32 kills, irr::u32 deaths, bool withTank = true)
    {
        auto player = std::make_unique<Player>();
        player->setName(name);
        // Ids are the number of players already in the World plus 10, so successive calls give
        // distinct ids (10, 11, ...).
        player->setId(static_cast<irr::s32>(world->getPlayers().size()) + 10);
        fillStats(*player, kills, deaths);
        // A player added without a tank shows as a spectator in the rows.
        if (withTank)
            player->setTank(std::make_unique<Tank>());
        return world->addPlayer(std::move(player));
    }
    // Records `kills` kills and `deaths` deaths one at a time; the table's kill and death cells
    // show these counts.
    static void fillStats(Player& player, irr::u32 kills, irr::u32 deaths)
    {
        for (irr::u32 i = 0; i < kills; ++i)
            player.getStats()->addKill(100 + i);
        for (irr::u32 i = 0; i < deaths; ++i)
            player.getStats()->addDeath(50 + i);
    }
    // Returns the first cell of each row in the panel's order: the name with any status suffix
    // such as " [DEAD]" or " [SPECTATOR]".
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const GameStats::Row& row : stats->buildRows())
            result.push_back(narrow(row.cells[0]));
        return result;
    }
    // A map named Valley. The 12 is the player limit that the information line shows as "Players:
    // n / 12", and `running` decides whether the match clock counts down.
    void setMap(irr::s32 timeLimitSec, bool running)
    {
        world->setMap(std::make_unique<Map>("Valley", "media/maps/valley.map", timeLimitSec, 12, running));
    }

    irr::gui::IGUIEnvironment* gui = nullptr;
    std::unique_ptr<World> world;
    GameStats* stats = nullptr;
};

TEST_F(GameStatsTest, KillDeathValueHasTwoDecimalsAndItsSpecialCases)
{
    struct RatioCase
    {
        irr::u32 kills;
        irr::u32 deaths;
        const char* text;
    };
    const RatioCase cases[] = {{4, 4, "0.00"}, {3, 0, "3.00"}, {0, 2, "-2.00"}, {3, 2, "1.50"},
                               {0, 0, "0.00"}, {1, 3, "0.33"}, {7, 1, "7.00"}};
    for (const RatioCase& c : cases)
        EXPECT_EQ(narrow(GameStats::killDeathText(c.kills, c.deaths)), c.text) << c.kills << "/" << c.deaths;
}

// Rows sort by kills, highest first, whatever a tank's state. cat leads with 3 kills although its
// tank is dead, then dan (2) and ann (1). bob, who has no tank, comes last.
TEST_F(GameStatsTest, RowsGoByKillsWithSpectatorsAtTheBottom)
{
    addPlayer("ann", 1, 0);
    addPlayer("bob", 0, 0, false);
    Player* cat = addPlayer("cat", 3, 2);
    // A tank at zero hit points is what adds " [DEAD]" to its owner's name.
    cat->getTank()->getArmor()->setHitPoints(0);
    addPlayer("dan", 2, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"cat [DEAD]", "dan", "ann", "bob [SPECTATOR]"}));

    const std::vector<GameStats::Row> rows = stats->buildRows();
    EXPECT_EQ(narrow(rows[0].cells[1]), "3");
    EXPECT_EQ(narrow(rows[0].cells[2]), "2");
    // cat's K/D value: 3 kills over 2 deaths gives 1.50.
    EXPECT_EQ(narrow(rows[0].cells[3]), "1.50");
    // A spectator's name is grey, and its kill, death and K/D cells stay empty.
    EXPECT_EQ(rows[3].nameColour, irr::video::SColor(0xFFC8C8C8));
    for (int column = 1; column <= 3; ++column)
        EXPECT_TRUE(rows[3].cells[column].empty()) << column;
}

// Spectators stay below every player with a tank, and the two spectators come out in the reverse
// of the order they were added: y above x.
TEST_F(GameStatsTest, TwoSpectatorsEndTheSortingByThePassLimitBelowTheTanks)
{
    addPlayer("x", 0, 0, false);
    addPlayer("y", 0, 0, false);
    addPlayer("z", 2, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"z", "y [SPECTATOR]", "x [SPECTATOR]"}));
}

// A row's name colour is the name tag's colour when the player has one and white when it has none.
// For the local player it is white in mode 0 and its team's colour in mode 1.
TEST_F(GameStatsTest, NameColoursComeFromTheNameTagOrTheLocalTeam)
{
    Player* other = addPlayer("other", 0, 0);
    // The tag's first colour, 0xFF3040FF, is the one the other player's row is expected to take.
    irr::scene::IBillboardTextSceneNode* tag = smgr->addBillboardTextSceneNode(
        gui->getBuiltInFont(), L"other", nullptr, irr::core::dimension2df(4, 1), irr::core::vector3df(), -1,
        irr::video::SColor(0xFF3040FF), irr::video::SColor(0xFF000000));
    other->setNameTag(tag);
    addPlayer("untagged", 0, 0);
    world->addLocalPlayer();
    Player* local = world->getLocalPlayer();
    local->setName("me");
    local->setTank(std::make_unique<Tank>());
    Team* blue = world->addTeam(std::make_unique<Team>());
    blue->setColor(irr::video::SColor(0xFF2050F0));
    blue->addPlayer(local);

    struct ColourCase
    {
        irr::s32 mode;
        irr::u32 local;
    };
    for (const ColourCase& c : {ColourCase{0, 0xFFFFFFFF}, ColourCase{1, 0xFF2050F0}})
    {
        world->getGame()->setMode(c.mode);
        const std::vector<GameStats::Row> rows = stats->buildRows();
        // All three players have no kills, so the rows keep the order the players were added:
        // other, untagged, then the local player.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].nameColour, irr::video::SColor(0xFF3040FF));
        EXPECT_EQ(rows[1].nameColour, irr::video::SColor(0xFFFFFFFF));
        EXPECT_EQ(rows[2].nameColour, irr::video::SColor(c.local)) << "mode " << c.mode;
    }
    local->deleteTank();
}

// A local player with account flag 1 adds a sixth "ID" column, 79 wide, holding the players' ids.
// Repeated fills add it only once, and clearing the flag later keeps the column with empty cells.
TEST_F(GameStatsTest, PrivilegedLocalPlayerGetsTheIdColumnOnce)
{
    world->addLocalPlayer();
    Player* local = world->getLocalPlayer();
    local->setId(42);
    local->setName("me");
    addPlayer("ann", 1, 0);
    irr::gui::IGUITable* table = stats->getTable();

    stats->fillTable();
    // Without the flag the table has its five usual columns.
    EXPECT_EQ(table->getColumnCount(), 5);
    local->setAccountFlag(1);
    stats->fillTable();
    stats->fillTable();
    ASSERT_EQ(table->getColumnCount(), 6);
    EXPECT_EQ(table->getColumnWidth(5), 79u);
    // Row 0 is ann with a kill and row 1 is the local player with none, so row 1's ID cell holds
    // 42.
    ASSERT_EQ(table->getRowCount(), 2);
    EXPECT_EQ(stringw(table->getCellText(1, 5)), stringw(L"42"));
    EXPECT_EQ(stringw(table->getCellText(0, 0)), stringw(L"ann"));
    EXPECT_EQ(table->getActiveColumn(), 1);

    local->setAccountFlag(0); // the column stays, its cells go empty
    stats->fillTable();
    EXPECT_EQ(table->getColumnCount(), 6);
    EXPECT_EQ(stringw(table->getCellText(1, 5)), stringw(L""));
}

// The expected texts follow the limit minus the elapsed time at start minus (now minus timer
// start), signed and floored at zero, with the clock difference counted in the limit's units. For
// example, 3600 − 100 − 500 gives 3000, shown as 0:50:00. A clock stepped back by 500 adds to the
// time: 3600 − 100 + 500 = 4000, shown as 1:06:40. 600 − 3999999990 ends at 0:00:00 instead of
// wrapping. A stopped map shows the whole limit.
TEST_F(GameStatsTest, TimeLeftIsSignedAndNeverWraps)
{
    struct TimeCase
    {
        const char* name;
        irr::s32 limit;
        bool running;
        irr::s32 elapsedAtStart;
        irr::u32 timerStart;
        irr::u32 now;
        const char* text;
    };
    const TimeCase cases[] = {
        {"stopped: the whole limit", 600, false, 100, 1000, 5000, "0:10:00"},
        {"running", 3600, true, 100, 1000, 1500, "0:50:00"},
        {"hours unpadded", 36000, true, 0, 1000, 1001, "9:59:59"},
        {"used up", 600, true, 500, 1000, 1100, "0:00:00"},
        {"long past", 600, true, 0, 10, 4000000000u, "0:00:00"},
        {"elapsed beyond the limit", 600, true, 900, 1000, 1000, "0:00:00"},
        {"clock stepped back", 3600, true, 100, 1000, 500, "1:06:40"},
    };
    for (const TimeCase& c : cases)
    {
        Map map("m", "m.map", c.limit, 8, c.running);
        map.setMatchTimeAtTimerStart(c.elapsedAtStart);
        map.setTimerStart(c.timerStart);
        EXPECT_EQ(narrow(GameStats::timeLeftText(map, c.now)), c.text) << c.name;
    }
}

// Without a map the panel has no information lines. With one it has five, in the left column under
// the table.
TEST_F(GameStatsTest, InformationLinesStandBelowTheTableOnlyWithAMap)
{
    EXPECT_TRUE(stats->informationLines(0).empty());
    world->setServerName("Brakmor Server");
    setMap(600, false);
    addPlayer("ann", 0, 0);
    addPlayer("bob", 0, 0);
    const std::vector<GameStats::TextLine> lines = stats->informationLines(0);
    ASSERT_EQ(lines.size(), 5u); // deathmatch: no teams, no friendly fire, no auto balance
    const char* const texts[5] = {"Brakmor Server", "Players: 2 / 12", "Map: Valley", "Gamemode: Deathmatch",
                                  "Time Left: 0:10:00"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(narrow(lines[i].text), texts[i]);
        // The lines start 10 px inside the panel's left edge (50 + 10 = 60) and 10 px below the
        // table's bottom at 390, one every 20 px: 400, 420, ... 480.
        EXPECT_EQ(lines[i].at, position2di(60, 400 + 20 * i));
        // Only the first line, the server name, is yellow.
        EXPECT_EQ(lines[i].colour, irr::video::SColor(i == 0 ? 0xFFFFFF64 : 0xFFFFFFFF));
    }
    EXPECT_TRUE(stats->teamBands().empty());
}

// A team section needs the team deathmatch mode (1) and at least two teams. It adds six lines in
// the right part of the panel and a coloured band behind each team's line.
TEST_F(GameStatsTest, TeamSectionNeedsTeamDeathmatchAndTwoTeams)
{
    setMap(600, false);
    world->getGame()->setMode(1);
    world->getGame()->setFriendlyFire(true);
    world->getGame()->setAutoBalance(false);
    Team* first = world->addTeam(std::make_unique<Team>());
    first->setName(L"Red");
    first->setColor(irr::video::SColor(0xFFFF0000));
    first->setScore(4);
    EXPECT_EQ(stats->informationLines(0).size(), 5u); // one team: no section at all
    EXPECT_TRUE(stats->teamBands().empty());

    Team* second = world->addTeam(std::make_unique<Team>());
    second->setName(L"Blue");
    second->setColor(irr::video::SColor(0xFF0000FF));
    second->setScore(9);
    // ann joins Blue, so Blue's line counts one player and Red's counts none.
    second->addPlayer(addPlayer("ann", 0, 0));
    const std::vector<GameStats::TextLine> lines = stats->informationLines(0);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(narrow(lines[3].text), "Gamemode: Team Deathmatch");
    const char* const teamTexts[6] = {"Blue: 9", "Players: 1", "Red: 4", "Players: 0", "Friendly fire: ON",
                                      "Auto balance: OFF"};
    // Teams come in order of score, Blue's 9 above Red's 4. Each team takes a row of 30 px, with
    // name and score at x 470 and player count at x 620. The friendly fire and auto balance lines
    // follow 20 px apart.
    const position2di places[6] = {{470, 400}, {620, 400}, {470, 430}, {620, 430}, {470, 460}, {470, 480}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(narrow(lines[5 + i].text), teamTexts[i]);
        EXPECT_EQ(lines[5 + i].at, places[i]);
    }
    const std::vector<GameStats::TeamBand> bands = stats->teamBands();
    ASSERT_EQ(bands.size(), 2u);
    // A band takes its team's colour with alpha 0x96 and reaches 5 px left of and above the team's
    // line, from (465, 395) to x 700 and 20 px down.
    EXPECT_EQ(bands[0].colour, irr::video::SColor(0x960000FF));
    EXPECT_EQ(bands[0].area, irr::core::recti(465, 395, 700, 415));
    EXPECT_EQ(bands[1].colour, irr::video::SColor(0x96FF0000));

    second->setScore(4); // equal scores: the World's first team first
    EXPECT_EQ(narrow(stats->informationLines(0)[5].text), "Red: 4");
}

// The table is a child of the GUI root rather than of the panel. It covers the panel's top part,
// from (50, 90) to (750, 390), leaving 120 px of the panel below it for the information lines. It
// stays hidden after a draw here, yet the draw gives it its five columns.
TEST_F(GameStatsTest, TableIsARootChildShownOnlyWhileThePanelDrawsAndGoesWithIt)
{
    irr::gui::IGUITable* table = stats->getTable();
    EXPECT_EQ(table->getParent(), gui->getRootGUIElement());
    EXPECT_EQ(table->getAbsolutePosition(), irr::core::recti(50, 90, 750, 390));
    EXPECT_EQ(stats->getRelativePosition(), irr::core::recti(50, 90, 750, 510));
    EXPECT_FALSE(table->isVisible());
    stats->draw();
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(table->getColumnCount(), 5);

    // The extra reference keeps the table alive after the panel is removed, so the test can still
    // check it; removing the panel takes the table off the root as well.
    table->grab();
    stats->remove();
    // Cleared so that TearDown does not remove the panel a second time.
    stats = nullptr;
    EXPECT_EQ(table->getParent(), nullptr);
    for (irr::gui::IGUIElement* child : gui->getRootGUIElement()->getChildren())
        EXPECT_NE(child, table);
    // Gives back the reference taken above.
    table->drop();
}

} // namespace
