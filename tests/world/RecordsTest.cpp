/*
 * Unit tests for the per-player records and the small world objects. PlayerStats keeps kill and
 * death times next to separate counters. Recent kills count only when they fall strictly after
 * both a given time and the last death, and past counts from a server become capped placeholder
 * entries. Player and Team keep a two-sided membership that stays consistent when players join
 * from either side, switch teams or are destroyed, and when a team is destroyed. Game and Map are
 * checked for their defaults, wind normalisation and the match clock with its clamped time left.
 */
#include "world/Game.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/Tank.h"
#include "world/Team.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

TEST(PlayerStats, KillsSinceCountOnlyKillsAfterBothTheGivenTimeAndTheLastDeath)
{
    PlayerStats stats;
    EXPECT_EQ(stats.getKillsSince(0), 0u);
    for (irr::u32 t : {10u, 20u, 30u})
        stats.addKill(t);
    EXPECT_EQ(stats.getKillsSince(0), 3u) << "no death yet counts every kill after t";
    stats.addDeath(15);

    struct Case
    {
        irr::u32 since;
        irr::u32 expected;
    };
    // Kills at 10, 20 and 30 with a death at 15 are traced here. Since 20 gives 1, because only
    // the kill at 30 lies strictly after both 20 and the death. Since 30 gives 0, because the
    // comparison is strict.
    for (Case c : {Case{0, 2}, Case{15, 2}, Case{20, 1}, Case{29, 1}, Case{30, 0}})
        EXPECT_EQ(stats.getKillsSince(c.since), c.expected) << "since " << c.since;

    stats.addKill(40);
    stats.addDeath(40); // a kill in the same second as the last death does not count
    EXPECT_EQ(stats.getKillsSince(0), 0u);
    // The counters include the kill at 40 even though getKillsSince ignores it.
    EXPECT_EQ(stats.getKills(), 4);
    EXPECT_EQ(stats.getDeaths(), 2);
}

TEST(PlayerStats, PastCountsBecomeOldEntriesAndClearingKeepsTheCounts)
{
    PlayerStats stats;
    // A past count becomes that many placeholder times 0, 1, 2 and so on, so the list and the
    // counter agree.
    stats.addPastKills(3);
    stats.addPastDeaths(0);
    EXPECT_EQ(stats.getKillTimes(), (std::vector<irr::u32>{0, 1, 2}));
    EXPECT_EQ(stats.getKills(), 3);
    EXPECT_EQ(stats.getDeaths(), 0);
    // Placeholder times all lie below 100, so none is after the given time.
    EXPECT_EQ(stats.getKillsSince(100), 0u) << "entries far in the past are never recent";

    // Clearing empties only the time lists; the kill and death counters stay as they were.
    stats.clearTimes();
    EXPECT_TRUE(stats.getKillTimes().empty());
    EXPECT_EQ(stats.getKills(), 3);
}

TEST(PlayerStats, HugeCountsFromAServerAreCutToWhatOnePacketCouldCarry)
{
    LogCapture log;
    PlayerStats stats;
    // A count of 0xFFFFFFFF is cut to kMaxPastEntries entries and logged as ignored.
    stats.addPastKills(0xFFFFFFFFu);
    stats.addPastDeaths(0x7FFFFFFFu);
    EXPECT_EQ(stats.getKillTimes().size(), PlayerStats::kMaxPastEntries);
    EXPECT_EQ(stats.getDeathTimes().size(), PlayerStats::kMaxPastEntries);
    // The capacity bound shows the list is not reserved to the requested count before being cut.
    EXPECT_LE(stats.getKillTimes().capacity(), 2 * PlayerStats::kMaxPastEntries);
    EXPECT_EQ(stats.getKills(), static_cast<irr::s32>(PlayerStats::kMaxPastEntries));
    EXPECT_TRUE(log.contains("Ignoring kill count 4294967295"));

    // Once the list holds kMaxPastEntries, further past kills add no entries.
    stats.addPastKills(5); // already full: nothing more
    EXPECT_EQ(stats.getKillTimes().size(), PlayerStats::kMaxPastEntries);
}

TEST(Player, StartsEmptyWithItsDefaultName)
{
    Player player;
    EXPECT_EQ(player.getName(), irr::core::stringc("New Player"));
    EXPECT_EQ(player.getId(), 0);
    EXPECT_EQ(player.getTeam(), nullptr);
    EXPECT_EQ(player.getTank(), nullptr);
    EXPECT_FALSE(player.getConnection());
    ASSERT_NE(player.getStats(), nullptr);
    EXPECT_EQ(player.getPing(), 0);
    EXPECT_EQ(player.getNameTag(), nullptr);
    EXPECT_EQ(player.getDeathTime(), 0u);
    // The player takes ownership of the tank through the unique_ptr, and deleteTank leaves the
    // slot null again.
    player.setTank(std::make_unique<Tank>());
    EXPECT_NE(player.getTank(), nullptr);
    player.deleteTank();
    EXPECT_EQ(player.getTank(), nullptr);
}

TEST(Team, StartsNamedTeamNameInOpaqueCyan)
{
    Team team;
    EXPECT_EQ(team.getId(), 0);
    EXPECT_EQ(team.getName(), irr::core::stringw(L"TeamName"));
    // Read as ARGB, 0xFF00FFFF is full alpha, no red, and full green and blue.
    EXPECT_EQ(team.getColor().color, 0xFF00FFFFu);
    EXPECT_EQ(team.getScore(), 0);
    EXPECT_TRUE(team.getPlayers().empty());
}

TEST(Team, AddingTwiceListsOnceAndRemovingANonMemberChangesNothing)
{
    Team red, blue;
    Player a, b;
    // Adding the same player twice and adding nullptr both leave the list with the single member.
    red.addPlayer(&a);
    red.addPlayer(&a);
    red.addPlayer(nullptr);
    EXPECT_EQ(red.getPlayers(), std::vector<Player*>{&a});
    EXPECT_EQ(a.getTeam(), &red);

    b.setTeam(&blue);
    // Removing a player the team does not list is a no-op on both sides.
    red.removePlayer(&b);
    EXPECT_EQ(b.getTeam(), &blue) << "a non-member keeps its own team";
    EXPECT_EQ(red.getPlayers(), std::vector<Player*>{&a});
}

TEST(Team, RemovingKeepsTheOrderOfTheOthers)
{
    Team team;
    Player a, b, c;
    for (Player* p : {&a, &b, &c})
        p->setTeam(&team);
    team.removePlayer(&b);
    // The two remaining players keep their joining order after the middle one is removed.
    EXPECT_EQ(team.getPlayers(), (std::vector<Player*>{&a, &c}));
    EXPECT_EQ(b.getTeam(), nullptr);
}

TEST(Team, SwitchingTeamsLeavesThePreviousTeamsList)
{
    Team red, blue;
    Player player;
    player.setTeam(&red);
    player.setTeam(&blue);
    EXPECT_TRUE(red.getPlayers().empty());
    EXPECT_EQ(blue.getPlayers(), std::vector<Player*>{&player});
    EXPECT_EQ(player.getTeam(), &blue);

    // addPlayer on the new team also moves the player out of its old team, just as setTeam does.
    blue.addPlayer(&player);
    red.addPlayer(&player); // joining through the team side leaves the old team too
    EXPECT_TRUE(blue.getPlayers().empty());
    EXPECT_EQ(player.getTeam(), &red);

    // Setting a null team removes the player from its current team's list.
    player.setTeam(nullptr);
    EXPECT_TRUE(red.getPlayers().empty());
    EXPECT_EQ(player.getTeam(), nullptr);
}

// Joins, switches and deletions in any order leave no list pointing at a deleted player and
// no player pointing at a deleted team (AddressSanitizer watches every access below).
TEST(Team, MembershipStaysConsistentAcrossJoinsSwitchesAndDeletes)
{
    auto red = std::make_unique<Team>();
    auto blue = std::make_unique<Team>();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 6; ++i)
    {
        players.push_back(std::make_unique<Player>());
        // Odd indices start in red and even ones in blue; the loop below then moves the even ones
        // to red.
        players.back()->setTeam(i % 2 ? red.get() : blue.get());
    }
    for (int i = 0; i < 6; i += 2)
        players[i]->setTeam(red.get()); // everybody ends in red
    EXPECT_EQ(red->getPlayers().size(), 6u);
    EXPECT_TRUE(blue->getPlayers().empty());

    players[1]->setTeam(blue.get());
    // Destroying a player removes it from the list of whichever team it is in, so neither list is
    // left with a dangling pointer.
    players.erase(players.begin() + 1); // deleted while in blue
    players.erase(players.begin()); // deleted while in red
    EXPECT_TRUE(blue->getPlayers().empty());
    EXPECT_EQ(red->getPlayers().size(), 4u);
    for (Player* member : red->getPlayers())
        EXPECT_EQ(member->getTeam(), red.get());

    // Destroying the team clears the team pointer of each of its four remaining members.
    red.reset();
    for (auto& player : players)
        EXPECT_EQ(player->getTeam(), nullptr);
    players[0]->setTeam(blue.get());
    // Destroying the players afterwards leaves blue's list empty again.
    players.clear();
    EXPECT_TRUE(blue->getPlayers().empty());
}

TEST(Game, StartsAsDeathmatchWithAutoBalance)
{
    Game game;
    EXPECT_EQ(game.getMode(), Game::DEATHMATCH);
    EXPECT_EQ(game.getRespawnDelay(), 0);
    EXPECT_FALSE(game.getFriendlyFire());
    EXPECT_TRUE(game.getAutoBalance());
}

TEST(Map, KeepsTheAnnouncedValuesAndDefaultsTheSceneValues)
{
    Map map("desert", "./media/maps/desert.map", 600, 16, true);
    EXPECT_EQ(map.getName(), irr::core::stringc("desert"));
    EXPECT_EQ(map.getFileName(), irr::core::stringc("./media/maps/desert.map"));
    EXPECT_EQ(map.getScenePath(), irr::core::stringc(""));
    EXPECT_EQ(map.getHash(), irr::core::stringc(""));
    EXPECT_EQ(map.getTimeLimit(), 600);
    EXPECT_EQ(map.getMaxPlayers(), 16);
    EXPECT_TRUE(map.isTimerRunning());
    EXPECT_EQ(map.getAmbientSound(), irr::core::stringc(""));
    EXPECT_EQ(map.getWeather(), Map::CLEAR);
    EXPECT_EQ(map.getDustColor().color, 0u);
    EXPECT_EQ(map.getWindStrength(), 0.0f);
    EXPECT_EQ(map.getWindDirection(), irr::core::vector3df(0, 0, 0));

    map.setWindDirection(irr::core::vector3df(3, 0, 4));
    // The wind direction is stored normalised: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    EXPECT_TRUE(map.getWindDirection().equals(irr::core::vector3df(0.6f, 0, 0.8f)));
    map.setTimerStart(1000);
    map.setMatchTimeAtTimerStart(30);
    // Match time is the time at timer start plus seconds since it: 30 + (1045 − 1000) = 75.
    EXPECT_EQ(map.getMatchTime(1045), 75);
}

// Time left as the score table shows it: the whole limit while the clock stands, what is
// left while it runs, never below 0; a server's match time near the s32 limit neither
// overflows nor gives time back.
TEST(MapRecord, TimeLeftIsTheLimitWhileStoppedAndNeverNegativeWhileRunning)
{
    struct Case
    {
        bool running;
        irr::s32 matchTimeAtStart;
        irr::u32 secondsSinceStart;
        irr::s32 timeLeft;
    };
    // The limit is 600 in every case. Running from 30 after 100 seconds gives 600 − 130 = 470.
    // From 590 after 20 seconds the 610 seconds already played clamp to 0. From the s32 maximum,
    // adding 10 seconds must still give 0 and not wrap.
    const Case cases[] = {
        {false, 30, 0, 600},  {false, 30, 100, 600}, {true, 30, 0, 570},
        {true, 30, 100, 470}, {true, 590, 20, 0},    {true, std::numeric_limits<irr::s32>::max(), 10, 0},
    };
    for (const Case& c : cases)
    {
        Map map("m", "m.map", 600, 16, c.running);
        map.setTimerStart(1000);
        map.setMatchTimeAtTimerStart(c.matchTimeAtStart);
        EXPECT_EQ(map.getTimeLeft(1000 + c.secondsSinceStart), c.timeLeft)
            << (c.running ? "running" : "stopped") << " at " << c.matchTimeAtStart << " + " << c.secondsSinceStart;
    }
    Map late("m", "m.map", 600, 16, true);
    late.setMatchTimeAtTimerStart(std::numeric_limits<irr::s32>::max());
    late.setTimerStart(0);
    // The match time stays at the s32 maximum rather than wrapping when 10 more seconds pass.
    EXPECT_EQ(late.getMatchTime(10), std::numeric_limits<irr::s32>::max());
}
