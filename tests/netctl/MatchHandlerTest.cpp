// The map and match messages through the dispatcher: the map check and load of the map
// status with the generated maps, the clock of the game status, the end-of-match order and
// view, the loading screen's announcement.

#include "MatchHarness.h"

#include "core/ISoundController.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace
{

// Builds a team-deathmatch status (mode 1) with the given Red and Blue scores. The second-map case
// checks that these scores, e.g. 10 and 20, land on the new teams rather than the first map's 3
// and 4.
MapStatusMessage teamMapStatus(const std::string& mapName, uint32_t red, uint32_t blue)
{
    // Starting from the index-backed status keeps the path and digest matching the generated map,
    // so only the mode and the scores change.
    MapStatusMessage status = mapStatus(mapName);
    status.gameMode = 1;
    status.redScore = red;
    status.blueScore = blue;
    return status;
}

// Returns a copy with mapPath replaced. Zeroing first and copying at most size-1 bytes keeps the
// field nul-terminated when the path is too long, and leaves no bytes of the old path after the
// new end.
MapStatusMessage withPath(MapStatusMessage status, const std::string& path)
{
    std::memset(status.mapPath, 0, sizeof(status.mapPath));
    std::strncpy(status.mapPath, path.c_str(), sizeof(status.mapPath) - 1);
    return status;
}

// Same as withPath for the digest; an empty digest leaves the whole field zero.
MapStatusMessage withDigest(MapStatusMessage status, const std::string& digest)
{
    std::memset(status.mapDigest, 0, sizeof(status.mapDigest));
    std::strncpy(status.mapDigest, digest.c_str(), sizeof(status.mapDigest) - 1);
    return status;
}

// Upper-cases byte by byte. The unsigned char parameter keeps std::toupper defined for bytes above
// 127.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Reads the pause state of the world's physics: a loaded map must leave it running, and the end of
// a match must pause it.
bool physicsPaused(MatchHarness& h)
{
    return h.world->getPhysicsWorld()->isPaused();
}

// What a refused map leaves: the loading screen was drawn, the player is told, the link
// closes after its queue, and nothing of the world changed.
void expectRefused(MatchHarness& h, LogCapture& log, const std::string& ownDigest)
{
    // The same text must be both logged and shown as the login window's error.
    EXPECT_TRUE(log.contains("Maps are not the same"));
    // The trailing "\n" pins the whole logged value, so with an empty ownDigest the line must end
    // right after the label.
    EXPECT_TRUE(log.contains("Own hash: " + ownDigest + "\n")) << log.text();
    EXPECT_EQ(h.ui.loginWindow.errorText, "Maps are not the same");
    EXPECT_TRUE(h.ui.loginWindow.errorVisible);
    EXPECT_EQ(h.gameLink->getCloseReason(), Connection::kClosedByClient);
    EXPECT_EQ(h.world->getMap(), nullptr);
    EXPECT_FALSE(h.world->isActive());
    // The journal stops at loginWindow.show. Compared with a successful load, nothing after
    // view.render ran: no camera, scene effects, menu hiding or HUD.
    EXPECT_EQ(h.ui.journal.lines, (std::vector<std::string>{"hud.hide", "menu.showMenu 3", "view.setCameraMode 4",
                                                            "view.render", "loginWindow.show"}));
    // This log line appears when the client answers a map status (see the first match case), so a
    // refused map must produce none.
    EXPECT_FALSE(log.contains("[Server] Map Status"));
}

// One scenario, run on a fresh harness; setUp may be null, act sends the message under test and
// check inspects the outcome.
struct MatchCase
{
    std::string name;
    std::function<void(MatchHarness&)> setUp; // before the journal, sounds and log are watched
    std::function<void(MatchHarness&)> act;
    // The LogCapture handed to check is created after setUp, so it holds only what act logged.
    std::function<void(MatchHarness&, LogCapture&)> check;
};

std::vector<MatchCase> refusedMapCases()
{
    // The index entry is read once and captured by value into each case that needs the real path
    // or digest.
    const MapIndexEntry map = mapIndexEntry("proving_ground");
    return {
        {"a digest that differs only in letter case is not ours", nullptr,
         [map](MatchHarness& h) { h.deliver(withDigest(mapStatus("proving_ground"), upper(map.md5))); },
         [map](MatchHarness& h, LogCapture& log) {
             // The own digest is logged as the index holds it, while the received one is
             // upper-cased, so the digest comparison is case-sensitive.
             expectRefused(h, log, map.md5);
             EXPECT_TRUE(log.contains("Receiving Hash: " + upper(map.md5)));
         }},
        {"a map path that leaves the working directory is refused whatever its digest", nullptr,
         [map](MatchHarness& h) { h.deliver(withPath(mapStatus("proving_ground"), "../run/" + map.path)); },
         [](MatchHarness& h, LogCapture& log) {
             // The map file exists under the run folder, yet the expected own hash is empty: the
             // relative path alone decides the refusal.
             expectRefused(h, log, "");
             EXPECT_TRUE(log.contains("Map path refused"));
         }},
        {"an absolute map path is refused", nullptr,
         [map](MatchHarness& h) {
             // The absolute path names the real map file, so the refusal comes from the path's
             // form, not from a missing file.
             h.deliver(withPath(mapStatus("proving_ground"), std::string(BRAKMOR_RUN_DIR) + "/" + map.path));
         },
         [](MatchHarness& h, LogCapture& log) { expectRefused(h, log, ""); }},
        {"a missing map file is refused even when the server announces no digest either", nullptr,
         [](MatchHarness& h) {
             // Both the own hash and the announced digest are empty here, and the map is still
             // refused rather than accepted as a match.
             h.deliver(withDigest(withPath(mapStatus("proving_ground"), "media/maps/gone.map"), ""));
         },
         [](MatchHarness& h, LogCapture& log) { expectRefused(h, log, ""); }},
    };
}

std::vector<MatchCase> matchCases()
{
    std::vector<MatchCase> cases = {
        {"a map status loads the map, sets the match up in order and answers", nullptr,
         [](MatchHarness& h) { h.deliver(mapStatus("proving_ground")); },
         [](MatchHarness& h, LogCapture& log) {
             // ASSERT returns from this check lambda when there is no map, so the following lines
             // never dereference null.
             ASSERT_NE(h.world->getMap(), nullptr);
             EXPECT_EQ(h.world->getMap()->getName(), "proving_ground");
             // 600 here and the respawn delay of 5 below are the defaults mapStatus writes.
             EXPECT_EQ(h.world->getMap()->getTimeLimit(), 600);
             EXPECT_TRUE(h.world->isActive());
             EXPECT_FALSE(physicsPaused(h));
             EXPECT_EQ(h.world->getGame()->getRespawnDelay(), 5);
             EXPECT_EQ(h.world->getServerName(), "Peer Server");
             // The full order of a load. The loading screen is shown and rendered first, then the
             // scene is dressed and the camera placed, and only at the end is the menu hidden and
             // the HUD shown.
             EXPECT_EQ(h.ui.journal.lines,
                       (std::vector<std::string>{
                           "hud.hide", "menu.showMenu 3", "view.setCameraMode 4", "view.render",
                           "hud.scoreTable hidden", "view.addCameraCollision", "view.addDecalMeshes",
                           "view.setPresetsMap map", "view.setCameraMode 0", "view.placeCamera", "messages.clear",
                           "view.addWeatherEffect", "view.fixWorkshopBumpMaps", "view.fixSceneBumpMaps",
                           "view.applyWindShader", "hud.setMapTexture", "menu.hideMenu", "hud.show"}));
             ASSERT_NE(h.ui.hud.mapTexture, nullptr) << "the map's own minimap image";
             // The minimap texture's path must equal the scene path with "minimap.jpg" appended
             // directly.
             EXPECT_EQ(std::string(h.ui.hud.mapTexture->getName().getPath().c_str()),
                       h.world->getMap()->getScenePath().c_str() + std::string("minimap.jpg"));
             EXPECT_EQ(h.ui.view.cameraPosition, h.world->getMap()->getCameraPosition());
             EXPECT_EQ(h.ui.view.cameraTarget, h.world->getMap()->getCameraTarget());
             // Music stops and the old sounds are released before the ambient sounds of the new
             // map are created.
             EXPECT_EQ(h.sounds.calls, (std::vector<std::string>{"stopMusic", "releaseSounds", "createAmbientSounds"}));
             // mapStatus leaves gameMode at 0, and that mode creates no team.
             EXPECT_TRUE(log.contains("Teams amount: 0")) << "deathmatch makes no team";
             EXPECT_TRUE(h.world->getTeams().empty());
             EXPECT_FALSE(log.contains("not sent")) << "the answer goes out on the game link";
             EXPECT_TRUE(log.contains("[Server] Map Status"));
         }},
        {"a second map status clears tanks, teams and time lists, keeps the counts, makes new teams",
         [](MatchHarness& h) {
             // A team map at 3:4, player 12 with 2 kills and 1 death, and tanks for 12 and the
             // local player. This gives the second status tanks, teams and time lists to clear.
             h.deliver(teamMapStatus("proving_ground", 3, 4));
             h.deliver(playerInGame("Veteran", 12, 2, 1));
             h.deliver(setTank(12, 1));
             h.deliver(setTank(MatchHarness::kLocalId, 2));
         },
         [](MatchHarness& h) { h.deliver(teamMapStatus("proving_ground", 10, 20)); },
         [](MatchHarness& h, LogCapture& log) {
             // Every listed player, the local one included, must lose its tank and team and have
             // empty kill and death time lists.
             for (const Player* player : h.world->getPlayers())
             {
                 EXPECT_EQ(player->getTank(), nullptr) << player->getName().c_str();
                 EXPECT_EQ(player->getTeam(), nullptr) << player->getName().c_str();
                 EXPECT_TRUE(player->getStats()->getKillTimes().empty());
                 EXPECT_TRUE(player->getStats()->getDeathTimes().empty());
             }
             // The totals from playerInGame (2 and 1) survive the reset.
             EXPECT_EQ(h.player(12)->getStats()->getKills(), 2);
             EXPECT_EQ(h.player(12)->getStats()->getDeaths(), 1);
             const auto& teams = h.world->getTeams();
             // The teams are rebuilt from the second status: Red id 1 and Blue id 2 with opaque
             // ARGB colours, scored 10 and 20.
             ASSERT_EQ(teams.size(), 2u);
             EXPECT_EQ(teams[0]->getId(), 1);
             EXPECT_EQ(narrow(teams[0]->getName()), "Red");
             EXPECT_EQ(teams[0]->getColor().color, 0xFFFF0000u);
             EXPECT_EQ(teams[0]->getScore(), 10);
             EXPECT_EQ(teams[1]->getId(), 2);
             EXPECT_EQ(narrow(teams[1]->getName()), "Blue");
             EXPECT_EQ(teams[1]->getColor().color, 0xFF0000FFu);
             EXPECT_EQ(teams[1]->getScore(), 20);
             EXPECT_TRUE(log.contains("Teams amount: 2"));
             // The first map ended with its match, before anything of the next was set up:
             // the effects let go of it and the cleared scene got its new camera.
             const std::vector<std::string>& steps = h.ui.journal.lines;
             // std::find gives end() for a missing step, and end() orders after every found step.
             // A missing addCameraCollision would therefore pass the second EXPECT_LT, which the
             // check after it catches.
             const auto at = [&](const char* step) { return std::find(steps.begin(), steps.end(), step); };
             EXPECT_LT(at("view.forgetMap"), at("view.createCamera"));
             EXPECT_LT(at("view.createCamera"), at("view.addCameraCollision"));
             EXPECT_NE(at("view.addCameraCollision"), steps.end());
         }},
        {"with the timer running, 30 s played of 600 leaves 570 s", [](MatchHarness& h) { h.makeMapRecord(300, true); },
         [](MatchHarness& h) { h.deliver(gameStatus(600, 30, 8, 1)); },
         [](MatchHarness& h, LogCapture&) {
             const Map& map = *h.world->getMap();
             EXPECT_EQ(map.getTimeLeft(map.getTimerStart()), 570);
             EXPECT_EQ(map.getTimeLimit(), 600);
             EXPECT_TRUE(map.isTimerRunning());
             EXPECT_EQ(h.world->getGame()->getRespawnDelay(), 8);
             EXPECT_EQ(h.world->getGame()->getMode(), 1);
         }},
        {"with the timer stopped, 30 s played of 600 leaves 600 s",
         [](MatchHarness& h) { h.makeMapRecord(300, false); },
         [](MatchHarness& h) { h.deliver(gameStatus(600, 30, 8, 0)); },
         [](MatchHarness& h, LogCapture&) {
             const Map& map = *h.world->getMap();
             EXPECT_EQ(map.getTimeLeft(map.getTimerStart()), 600);
             EXPECT_FALSE(map.isTimerRunning());
         }},
        {"a game status before any map sets the game alone", nullptr,
         [](MatchHarness& h) { h.deliver(gameStatus(600, 30, 8, 1)); },
         [](MatchHarness& h, LogCapture&) {
             EXPECT_EQ(h.world->getMap(), nullptr);
             EXPECT_EQ(h.world->getGame()->getRespawnDelay(), 8);
         }},
        {"a respawn delay is read unsigned and cut at an hour", nullptr,
         [](MatchHarness& h) { h.deliver(gameStatus(600, 30, 0x80000000u, 0)); },
         [](MatchHarness& h, LogCapture& log) {
             EXPECT_EQ(h.world->getGame()->getRespawnDelay(), 3600);
             EXPECT_TRUE(log.contains("Respawn delay of 2147483648 s cut to 3600 s"));
         }},
        {"the end of a match orders (5,2), (5,1), (7,9) as (7,9), (5,1), (5,2) and circles the winner",
         [](MatchHarness& h) {
             h.makeMapRecord(600, true);
             h.world->removePlayer(&h.local());
             h.deliver(playerInGame("A", 21, 5, 2));
             h.deliver(playerInGame("B", 22, 5, 1));
             h.deliver(playerInGame("C", 23, 7, 9));
             h.world->setActive(true);
         },
         [](MatchHarness& h) { h.deliverHeaderOnly(PACKET_SHOW_STATS); },
         [](MatchHarness& h, LogCapture& log) {
             std::vector<irr::s32> order;
             for (const Player* player : h.world->getPlayers())
                 order.push_back(player->getId());
             // Kills descending, then deaths ascending: 23 (7 kills) first, then 22 (5, 1 death)
             // before 21 (5, 2 deaths).
             EXPECT_EQ(order, (std::vector<irr::s32>{23, 22, 21}));
             // The camera orbits the winner, the first in the sorted order, in camera mode 3.
             EXPECT_EQ(h.ui.view.getFollowedPlayer(), h.player(23));
             EXPECT_EQ(h.ui.journal.lines,
                       (std::vector<std::string>{"view.setCameraMode 3", "view.updateCaption player orbit",
                                                 "view.freezeParticleSystems", "menu.hideMenu", "hud.show",
                                                 "hud.centerText hidden", "hud.scoreTable shown"}));
             EXPECT_TRUE(log.contains("[Player: 23] won the game"));
             EXPECT_FALSE(h.world->isActive());
             EXPECT_TRUE(physicsPaused(h));
             const Map& map = *h.world->getMap();
             EXPECT_EQ(map.getTimeLeft(map.getTimerStart()), 0) << "the clock shows no time left";
             // Only the music stops; unlike a map load, the sounds are neither released nor
             // recreated.
             EXPECT_EQ(h.sounds.calls, (std::vector<std::string>{"stopMusic"}));
         }},
        {"the end of a match without players leaves the camera but still stops the match",
         [](MatchHarness& h) {
             h.world->removePlayer(&h.local());
             h.world->setActive(true);
         },
         [](MatchHarness& h) { h.deliverHeaderOnly(PACKET_SHOW_STATS); },
         [](MatchHarness& h, LogCapture&) {
             EXPECT_EQ(h.ui.journal.lines,
                       (std::vector<std::string>{"view.freezeParticleSystems", "menu.hideMenu", "hud.show",
                                                 "hud.centerText hidden", "hud.scoreTable shown"}));
             EXPECT_FALSE(h.world->isActive());
             EXPECT_TRUE(physicsPaused(h));
         }},
        {"an announcement goes to the loading screen with its title and text", nullptr,
         [](MatchHarness& h) { h.deliver(showAd("Welcome", "Two bots drive here")); },
         [](MatchHarness& h, LogCapture&) {
             EXPECT_EQ(h.ui.journal.lines, std::vector<std::string>{"loadingMenu.showAnnouncement"});
             EXPECT_EQ(h.ui.loadingMenu.title, "Welcome");
             EXPECT_EQ(h.ui.loadingMenu.text, "Two bots drive here");
         }},
        {"a refused tank is only logged", nullptr, [](MatchHarness& h) { h.deliverHeaderOnly(PACKET_TANK_ERROR); },
         [](MatchHarness& h, LogCapture& log) {
             EXPECT_TRUE(log.contains("[Server] Tank Error"));
             EXPECT_TRUE(h.ui.journal.lines.empty());
         }},
    };
    // The refused-map cases are moved from the temporary vector onto the end of the list.
    for (MatchCase& c : refusedMapCases())
        cases.push_back(std::move(c));
    return cases;
}
} // namespace

TEST(MapAndMatchMessages, EdgeCasesOfTheirRules)
{
    // Checked once up front, so missing generated media fails here instead of in every case.
    ASSERT_FALSE(mapIndexEntry("proving_ground").md5.empty()) << "the generated map index";
    for (const MatchCase& c : matchCases())
    {
        // Names the running case in every failure, since all cases share this one test.
        SCOPED_TRACE(c.name);
        MatchHarness h;
        if (c.setUp)
            c.setUp(h);
        // Clearing after setUp drops the constructor's and setUp's entries, so each journal and
        // sound expectation lists only what act caused.
        h.ui.journal.lines.clear();
        h.sounds.calls.clear();
        LogCapture log;
        c.act(h);
        c.check(h, log);
    }
}

// compareStatsEntries counts the entries of the time lists: a player with more kills comes
// first, with as many kills the one with fewer deaths; neither comes first of itself.
TEST(MapAndMatchMessages, TheScoreOrderComparesKillsThenDeaths)
{
    // Builds a player whose stats hold the given numbers of past kills and deaths. These are the
    // entries compareStatsEntries counts.
    auto player = [](irr::u32 kills, irr::u32 deaths) {
        auto p = std::make_unique<Player>();
        p->getStats()->addPastKills(kills);
        p->getStats()->addPastDeaths(deaths);
        return p;
    };
    struct Case
    {
        irr::u32 killsA, deathsA, killsB, deathsB;
        bool aFirst;
    };
    // (5,2) against (5,2) must give false, so equal records order neither way, and (0,0) against
    // (1,0) puts the player with more kills first.
    const Case cases[] = {
        {7, 9, 5, 1, true}, {5, 1, 5, 2, true}, {5, 2, 5, 1, false}, {5, 2, 5, 2, false}, {0, 0, 1, 0, false}};
    for (const Case& c : cases)
    {
        auto a = player(c.killsA, c.deathsA);
        auto b = player(c.killsB, c.deathsB);
        EXPECT_EQ(compareStatsEntries(a.get(), b.get()), c.aFirst)
            << c.killsA << "/" << c.deathsA << " against " << c.killsB << "/" << c.deathsB;
    }
}
