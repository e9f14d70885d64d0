// The player and tank messages through the dispatcher, on a World with real tanks from the
// generated media: the cases where a handler's rules meet (repeated ids, destroyed tanks,
// the own player, the match clock), each with the facts the HUD is told (how it words and
// colours them is the HUD's test, tests/hud/HudMessagesTest.cpp).

#include "MatchHarness.h"

#include "core/ISoundController.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/LogCapture.h"
#include "world/FixedWallClock.h"
#include "world/TankWorkshop.h"

#include <IBillboardTextSceneNode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using Facts = std::vector<std::string>;
using irr::core::vector3df;

// Opaque pure blue in Irrlicht's ARGB packing (alpha 0xFF, red 0, green 0, blue 0xFF); the name
// tag of a player moved into team 2, which the facts call Blue, is checked against both of its
// colours.
constexpr irr::u32 kBlue = 0xFF0000FF;
// The calendar second the cases of whole-second rules hold the clock at.
constexpr irr::u32 kNow = 1700000000;

// Gives the tank of the player with this id as a reference; a player without a tank is reported as
// a non-fatal failure that names the id, so the case's trace shows which player lacked it.
Tank& tankOf(MatchHarness& h, irr::s32 id)
{
    Tank* tank = h.player(id)->getTank();
    EXPECT_NE(tank, nullptr) << "player " << id << " has no tank";
    return *tank;
}

// The platform's scene node is where these cases read the position, the rotation and the
// visibility that the handlers set.
irr::scene::ISceneNode& platformOf(MatchHarness& h, irr::s32 id)
{
    return *tankOf(h, id).getPlatform()->getNode();
}

// Reads the armor's current hit points; 0 is how these cases recognise a destroyed tank, and the
// maximum is how they recognise a repaired one.
irr::s32 hitPoints(MatchHarness& h, irr::s32 id)
{
    return tankOf(h, id).getArmor()->getHitPoints();
}

// A remote player who joined and got a tank (in the team given, in team deathmatch).
void remoteWithTank(MatchHarness& h, irr::s32 id, const char* name, uint32_t team = 0, bool alive = true)
{
    // The join comes first so that the set-tank message finds a player to give the tank to; with
    // alive false the tank is built with 0 hit points.
    h.deliver(playerJoin(id, name));
    h.deliver(setTank(id, team, alive));
}

// What the handlers asked of the view, the HUD and the menus (the facts told to the HUD's
// messages are checked apart).
std::vector<std::string> screenSteps(const Journal& journal)
{
    // Keeps every journal line that does not start with "messages."; rfind with position 0 can
    // only match at the start, so it is a prefix test. For example, "messages.joined" is dropped
    // and "hud.show" is kept.
    std::vector<std::string> steps;
    for (const std::string& line : journal.lines)
        if (line.rfind("messages.", 0) != 0)
            steps.push_back(line);
    return steps;
}

// A subsequence test: each search starts just after the previous match, so other lines may sit
// between the expected ones, but their order counts. For example, {a, x, b} holds {a, b} but not
// {b, a}. An empty expected list always holds.
bool journalHasInOrder(const Journal& journal, const std::vector<std::string>& expected)
{
    auto at = journal.lines.begin();
    for (const std::string& line : expected)
    {
        at = std::find(at, journal.lines.end(), line);
        if (at == journal.lines.end())
            return false;
        ++at;
    }
    return true;
}

// One case, its parts named where it is written: EdgeCase("...").given(...).when(...)
// .tells(...).then(...); a case that names no facts tells the HUD's messages nothing.
struct EdgeCase
{
    using Step = std::function<void(MatchHarness&)>;
    using Check = std::function<void(MatchHarness&, LogCapture&)>;

    // A case is built in one expression and later read by the test loop; the name becomes the
    // trace that labels every failure of that case.
    explicit EdgeCase(std::string name) : name(std::move(name)) {}
    // Each setter returns the case itself, so the parts chain in any order; calling a setter twice
    // keeps only the last value.
    EdgeCase& given(Step step) { return set(setUp, std::move(step)); }
    EdgeCase& when(Step step) { return set(act, std::move(step)); }
    EdgeCase& tells(Facts told) { return set(facts, std::move(told)); }
    EdgeCase& then(Check step) { return set(check, std::move(step)); }

    std::string name;
    Step setUp; // before the facts and journal are emptied
    // The test loop calls this step without checking it, so every case needs a when.
    Step act;
    // The facts are compared as a whole, in order, against what the HUD's messages received; left
    // empty, they demand that nothing was told.
    Facts facts;
    // Optional: the loop skips it when unset. It gets the log captured from the when step onwards.
    Check check;

private:
    // The one body behind the four setters: it moves the value into the chosen member and returns
    // the case for chaining.
    template <typename Field, typename Value>
    EdgeCase& set(Field& field, Value value)
    {
        field = std::move(value);
        return *this;
    }
};

std::vector<EdgeCase> respawnCases()
{
    struct ModeCase
    {
        // The camera mode the view is in when the respawn arrives.
        irr::s32 mode;
        // The camera mode the view remembers from the last time it followed the tank.
        irr::s32 lastTankMode;
        // The camera mode the respawn handler must ask the view for.
        irr::s32 expected;
    };
    // Modes 1 and 2 give back the remembered tank mode (1 with 2 remembered gives 2; 2 with 1
    // remembered gives 1); modes 0, 3, 4 and 5 all give 1, even with 2 remembered.
    const ModeCase modes[] = {{1, 2, 2}, {2, 1, 1}, {0, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 2, 1}};
    std::vector<EdgeCase> cases;
    for (const ModeCase& m : modes)
    {
        cases.push_back(
            EdgeCase("the own respawn from camera mode " + std::to_string(m.mode) + " (last tank mode " +
                     std::to_string(m.lastTankMode) + ")")
                .given([](MatchHarness& h) { h.deliver(setTank(MatchHarness::kLocalId, 0, false)); })
                .when([m](MatchHarness& h) {
                    // The camera state is set inside the when step, after the set-tank step and
                    // the clearing, so the respawn handler is the first code to read it.
                    h.ui.view.cameraMode = m.mode;
                    h.ui.view.lastTankCameraMode = m.lastTankMode;
                    h.deliver(tankRespawn(MatchHarness::kLocalId, vector3df(5.f, 3.f, -4.f)));
                })
                .then([m](MatchHarness& h, LogCapture&) {
                    const irr::s32 id = MatchHarness::kLocalId;
                    EXPECT_TRUE(h.ui.journal.has("view.setCameraMode " + std::to_string(m.expected)));
                    EXPECT_EQ(platformOf(h, id).getPosition(), vector3df(5.f, 3.f, -4.f));
                    EXPECT_TRUE(platformOf(h, id).isVisible());
                    EXPECT_TRUE(tankOf(h, id).getArmor()->getNode()->isVisible());
                    // The respawn restores the armor's hit points to the maximum, which is also
                    // why the tank started destroyed.
                    EXPECT_EQ(hitPoints(h, id), tankOf(h, id).getArmor()->getMaxHitPoints()) << "repaired";
                    // These steps must come in this order, though other journal lines may fall
                    // between them.
                    EXPECT_TRUE(journalHasInOrder(h.ui.journal, {"hud.resetIndicators", "menu.hideMenu", "hud.show",
                                                                 "hud.setTrackedPlayer", "view.setNightVision off"}));
                    EXPECT_EQ(h.ui.hud.trackedPlayer, &h.local()) << "the minimap follows the own tank";
                }));
    }
    cases.push_back(EdgeCase("another player's respawn leaves the crosshair, the minimap and the camera alone")
                        .given([](MatchHarness& h) {
                            remoteWithTank(h, 12, "Bot", 0, false);
                            // The minimap already follows the own player, so the checks can show
                            // that another player's respawn does not move it.
                            h.ui.hud.setTrackedPlayer(&h.local());
                        })
                        .when([](MatchHarness& h) { h.deliver(tankRespawn(12, vector3df(5.f, 3.f, -4.f))); })
                        .then([](MatchHarness& h, LogCapture&) {
                            EXPECT_EQ(platformOf(h, 12).getPosition(), vector3df(5.f, 3.f, -4.f));
                            // The journal was emptied after the given step, so any view, HUD or
                            // menu line here would have come from the remote respawn.
                            EXPECT_TRUE(screenSteps(h.ui.journal).empty());
                            EXPECT_EQ(h.ui.hud.trackedPlayer, &h.local());
                        }));
    return cases;
}

std::vector<EdgeCase> playerAndTankCases()
{
    const irr::s32 me = MatchHarness::kLocalId;
    std::vector<EdgeCase> cases = {
        EdgeCase("a repeated join lists a second player; moves go to the first")
            .when([](MatchHarness& h) {
                // Both joins carry id 12: the second is added as a new entry rather than replacing
                // or renaming the first.
                h.deliver(playerJoin(12, "Bot"));
                h.deliver(playerJoin(12, "Twin"));
                // Both the set-tank and the move messages find the first player listed with id 12,
                // Bot.
                h.deliver(setTank(12));
                h.deliver(tankMove(12, vector3df(3.f, 1.f, 2.f), 0.5f, -0.5f));
            })
            .tells({"joined Bot", "joined Twin"})
            .then([](MatchHarness& h, LogCapture& log) {
                const auto& players = h.world->getPlayers();
                // Three players: the own player at index 0, then the two joins in their order.
                ASSERT_EQ(players.size(), 3u);
                EXPECT_EQ(players[1]->getName(), "Bot");
                EXPECT_EQ(players[2]->getName(), "Twin");
                // The twin never receives a tank, because lookups by id stop at the first match.
                EXPECT_EQ(players[2]->getTank(), nullptr);
                EXPECT_EQ(platformOf(h, 12).getPosition(), vector3df(3.f, 1.f, 2.f));
                EXPECT_EQ(tankOf(h, 12).getPlatform()->getLeftDrive(), 0.5f);
                EXPECT_EQ(tankOf(h, 12).getPlatform()->getRightDrive(), -0.5f);
                EXPECT_TRUE(log.contains("New Player"));
            }),
        EdgeCase("a player already in the match with 3 kills and no deaths")
            .when([](MatchHarness& h) { h.deliver(playerInGame("Veteran", 12, 3, 0)); })
            .then([](MatchHarness& h, LogCapture& log) {
                const PlayerStats& stats = *h.player(12)->getStats();
                EXPECT_EQ(h.player(12)->getName(), "Veteran");
                // A player already in the match gets one kill time per kill, numbered from 0: 3
                // kills give 0, 1, 2, and 0 deaths give an empty list.
                EXPECT_EQ(stats.getKillTimes(), (std::vector<irr::u32>{0, 1, 2}));
                EXPECT_EQ(stats.getKills(), 3);
                EXPECT_TRUE(stats.getDeathTimes().empty());
                EXPECT_EQ(stats.getDeaths(), 0);
                EXPECT_TRUE(log.contains("Existing Player"));
            }),
        EdgeCase("a leave without a reason: the player goes from the list")
            .given([](MatchHarness& h) { h.deliver(playerJoin(12, "Bot")); })
            .when([](MatchHarness& h) { h.deliver(playerLeave(12, "")); })
            .tells({"left Bot"})
            .then([](MatchHarness& h, LogCapture&) { EXPECT_EQ(h.player(12), nullptr); }),
        EdgeCase("a leave with a reason tells the reason")
            .given([](MatchHarness& h) { h.deliver(playerJoin(12, "Bot")); })
            .when([](MatchHarness& h) { h.deliver(playerLeave(12, "kicked")); })
            .tells({"left Bot (kicked)"}),
        EdgeCase("a leaving player with a tank: its husk goes")
            .given([](MatchHarness& h) {
                // A team game, so the tank can be put in team 2 and leaves a husk that the leave
                // must remove.
                h.makeTeamGame();
                remoteWithTank(h, 12, "Bot", 2);
            })
            .when([](MatchHarness& h) { h.deliver(playerLeave(12, "")); })
            .tells({"left Bot"})
            .then([](MatchHarness& h, LogCapture& log) {
                EXPECT_EQ(h.player(12), nullptr);
                EXPECT_TRUE(log.contains("[Player: 12] removeTankHusk"));
            }),
        EdgeCase("the own player leaving stays, out of the list")
            .when([](MatchHarness& h) { h.deliver(playerLeave(MatchHarness::kLocalId, "")); })
            .tells({"left Me"})
            .then([](MatchHarness& h, LogCapture&) {
                // The list is empty because the own player was its only member.
                EXPECT_TRUE(h.world->getPlayers().empty());
                EXPECT_EQ(h.local().getName(), "Me");
            }),
        EdgeCase("a switch in deathmatch changes nothing")
            .given([](MatchHarness& h) {
                h.makeTeamGame();
                remoteWithTank(h, 12, "Bot", 1);
                // The game is switched back to deathmatch after the tank joined team 1, so the
                // switch must find the mode and ignore the message.
                h.world->getGame()->setMode(Game::DEATHMATCH);
            })
            .when([](MatchHarness& h) { h.deliver(playerSwitchTeam(12, true)); })
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_EQ(h.player(12)->getTeam()->getId(), 1);
                EXPECT_GT(hitPoints(h, 12), 0);
            }),
        EdgeCase("an automatic switch keeps the tank alive, says so, and frees the own camera")
            .given([](MatchHarness& h) {
                h.makeTeamGame();
                // The own tank starts in team 1; an automatic switch (false) moves it to team 2.
                h.deliver(setTank(MatchHarness::kLocalId, 1));
            })
            .when([](MatchHarness& h) { h.deliver(playerSwitchTeam(MatchHarness::kLocalId, false)); })
            .tells({"team Me Blue auto"})
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_EQ(h.local().getTeam()->getId(), 2);
                EXPECT_GT(hitPoints(h, me), 0);
                // The automatic switch asks the view for exactly one thing, free camera 0, and
                // does not kill the tank.
                EXPECT_EQ(screenSteps(h.ui.journal), (std::vector<std::string>{"view.setCameraMode 0"}));
            }),
        EdgeCase("a requested switch of another player's living tank counts a suicide after the new team")
            .given([](MatchHarness& h) {
                h.makeTeamGame();
                // Bot's tank is alive in team 1, so a requested switch has to destroy it.
                remoteWithTank(h, 12, "Bot", 1);
            })
            .when([](MatchHarness& h) { h.deliver(playerSwitchTeam(12, true)); })
            .tells({"team Bot Blue", "kill Bot by Bot kind 4 weapon 0"})
            .then([](MatchHarness& h, LogCapture& log) {
                EXPECT_EQ(h.player(12)->getStats()->getDeaths(), 1);
                EXPECT_EQ(hitPoints(h, 12), 0);
                EXPECT_TRUE(log.contains("[Player: 12] createTankHusk"));
                EXPECT_TRUE(log.contains("resetTank"));
                // The name tag is recoloured to the new team's colour, checked at both ends of its
                // vertical gradient.
                irr::video::SColor top, bottom;
                h.player(12)->getNameTag()->getColor(top, bottom);
                EXPECT_EQ(top.color, kBlue);
                EXPECT_EQ(bottom.color, kBlue);
                EXPECT_EQ(screenSteps(h.ui.journal), std::vector<std::string>{"view.addExplosion scorch"})
                    << "the wreck's explosion; no camera is touched for another player";
            }),
        EdgeCase("a requested switch of the own living tank: a suicide, the death camera, then free")
            .given([](MatchHarness& h) {
                h.makeTeamGame();
                // The respawn delay is set before the switch because the death camera this case
                // checks is started with the switch.
                h.world->getGame()->setRespawnDelay(10);
                h.deliver(setTank(MatchHarness::kLocalId, 1));
            })
            .when([](MatchHarness& h) { h.deliver(playerSwitchTeam(MatchHarness::kLocalId, true)); })
            .tells({"team Me Blue", "kill Me by Me kind 4 weapon 0"})
            .then([](MatchHarness& h, LogCapture&) {
                // The own switch's screen steps, compared exactly and in order: the wreck's
                // explosion, the death camera set up and started, and last the free camera 0.
                EXPECT_EQ(screenSteps(h.ui.journal),
                          (std::vector<std::string>{"view.addExplosion scorch", "view.setPreviousCameraMode 4",
                                                    "view.setCameraMode 4", "view.setPreviousCameraMode 4",
                                                    "view.startKillCamera 4", "view.setCameraMode 0"}));
                EXPECT_EQ(hitPoints(h, me), 0);
                EXPECT_EQ(h.local().getStats()->getDeaths(), 1);
            }),
        EdgeCase("a requested switch of a destroyed tank: no death, no suicide; still reset, death camera, 0 hp")
            .given([](MatchHarness& h) {
                h.makeTeamGame();
                h.world->getGame()->setRespawnDelay(2);
                // The own tank is already destroyed (alive false) before the switch, so there is
                // nothing to kill.
                h.deliver(setTank(MatchHarness::kLocalId, 1, false));
            })
            .when([](MatchHarness& h) { h.deliver(playerSwitchTeam(MatchHarness::kLocalId, true)); })
            .tells({"team Me Blue"})
            .then([](MatchHarness& h, LogCapture& log) {
                EXPECT_EQ(h.local().getStats()->getDeaths(), 0);
                // No husk is created, because the tank was already a wreck, but the tank is still
                // reset.
                EXPECT_FALSE(log.contains("createTankHusk"));
                EXPECT_TRUE(log.contains("resetTank"));
                EXPECT_TRUE(h.ui.journal.has("view.startKillCamera 2"));
                EXPECT_EQ(hitPoints(h, me), 0);
            }),
        EdgeCase("a tank set with the alive byte 0 has 0 hp: move, aim and state leave it, the ping is kept")
            .when([](MatchHarness& h) {
                // The tank is set inside the when step, which is why the join is among the facts
                // told.
                remoteWithTank(h, 12, "Bot", 0, false);
                h.deliver(tankMove(12, vector3df(9.f, 9.f, 9.f), 1.f, 1.f));
                h.deliver(tankAim(12, vector3df(0.f, 45.f, 0.f), vector3df(0.f, 0.f, 0.f)));
                // A state message with 100 hit points: it must neither revive the destroyed tank
                // nor move it, though its ping is taken.
                h.deliver(tankState(12, 42, 100, vector3df(9.f, 9.f, 9.f)));
            })
            .tells({"joined Bot"})
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_EQ(hitPoints(h, 12), 0);
                EXPECT_NE(platformOf(h, 12).getPosition(), vector3df(9.f, 9.f, 9.f));
                EXPECT_EQ(tankOf(h, 12).getPlatform()->getLeftDrive(), 0.f);
                // The turret keeps its zero rotation, so the aim of 45 degrees was ignored.
                EXPECT_EQ(tankOf(h, 12).getTurret()->getNode()->getRotation(), vector3df(0.f, 0.f, 0.f));
                EXPECT_EQ(h.player(12)->getPing(), 42);
            }),
        EdgeCase("one tank does not start the match clock")
            .given([](MatchHarness& h) { h.makeMapRecord(); })
            .when([](MatchHarness& h) { h.deliver(setTank(MatchHarness::kLocalId)); })
            .then([](MatchHarness& h, LogCapture&) { EXPECT_FALSE(h.world->getMap()->isTimerRunning()); }),
        EdgeCase("the second tank starts the match clock; a third does not restart it")
            .given([](MatchHarness& h) {
                h.makeMapRecord();
                // A nonzero mark that the clock's start must overwrite with 0.
                h.world->getMap()->setMatchTimeAtTimerStart(77);
                h.deliver(playerJoin(12, "Bot"));
                h.deliver(playerJoin(13, "Other"));
                h.deliver(setTank(MatchHarness::kLocalId));
            })
            .when([](MatchHarness& h) {
                h.deliver(setTank(12));
                // The check sits in the when step because the clock starts in the middle of it,
                // before the third tank arrives.
                EXPECT_TRUE(h.world->getMap()->isTimerRunning());
                EXPECT_EQ(h.world->getMap()->getMatchTimeAtTimerStart(), 0);
                // The start mark is changed by hand to 1; if the third tank restarted the clock it
                // would overwrite the mark.
                h.world->getMap()->setTimerStart(1); // a mark that a restart would overwrite
                h.deliver(setTank(13));
            })
            .then([](MatchHarness& h, LogCapture&) { EXPECT_EQ(h.world->getMap()->getTimerStart(), 1u); }),
        EdgeCase("a state 2 s after the tank was set leaves it hidden")
            .given([](MatchHarness& h) { remoteWithTank(h, 12, "Bot"); })
            .when([](MatchHarness& h) {
                // Holds the wall clock at kNow while this step runs, so the set time below is
                // exactly 2 s old when the state arrives.
                const FixedWallClock clock(kNow);
                // 2 s is the edge: a state exactly 2 s after the set keeps the tank hidden, and
                // one at 3 s shows it.
                h.player(12)->setTankSetTime(kNow - 2);
                h.deliver(tankState(12, 5, 100, vector3df(1.f, 2.f, 3.f)));
            })
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_FALSE(platformOf(h, 12).isVisible());
                // Hidden, but the state's position is applied all the same.
                EXPECT_EQ(platformOf(h, 12).getPosition(), vector3df(1.f, 2.f, 3.f)) << "but moved";
            }),
        EdgeCase("the first state more than 2 s after the tank was set shows it")
            .given([](MatchHarness& h) { remoteWithTank(h, 12, "Bot"); })
            .when([](MatchHarness& h) {
                const FixedWallClock clock(kNow);
                h.player(12)->setTankSetTime(kNow - 3);
                h.deliver(tankState(12, 5, 100, vector3df(1.f, 2.f, 3.f)));
            })
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_TRUE(platformOf(h, 12).isVisible());
                // Both the platform and the armor become visible when the tank is shown.
                EXPECT_TRUE(tankOf(h, 12).getArmor()->getNode()->isVisible());
            }),
        EdgeCase("a state for the own player is applied like any other")
            .given([](MatchHarness& h) { h.deliver(setTank(MatchHarness::kLocalId)); })
            .when(
                [](MatchHarness& h) { h.deliver(tankState(MatchHarness::kLocalId, 30, 55, vector3df(4.f, 2.f, 4.f))); })
            .then([](MatchHarness& h, LogCapture&) {
                // Hit points, position and ping from the state all reach the own tank as they
                // would any remote one.
                EXPECT_EQ(hitPoints(h, me), 55);
                EXPECT_EQ(platformOf(h, me).getPosition(), vector3df(4.f, 2.f, 4.f));
                EXPECT_EQ(h.local().getPing(), 30);
                ASSERT_NE(tankOf(h, me).getBody(), nullptr);
                // The physics body is moved along with the scene node; the comparison uses a
                // tolerance.
                EXPECT_TRUE(tankOf(h, me).getBody()->getPosition().equals(vector3df(4.f, 2.f, 4.f)))
                    << "the body follows the node";
            }),
        EdgeCase("the own living tank deleted: a suicide, then the workshop with the hangar music")
            .given([](MatchHarness& h) { h.deliver(setTank(MatchHarness::kLocalId)); })
            .when([](MatchHarness& h) { h.deliver(deleteTank(MatchHarness::kLocalId)); })
            .tells({"kill Me by Me kind 4 weapon 0"})
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_EQ(h.local().getTank(), nullptr);
                EXPECT_EQ(h.local().getStats()->getDeaths(), 1);
                // The exact screen steps: the wreck's explosion, a fade-in, the HUD hidden, the
                // workshop menu, then free camera 0.
                EXPECT_EQ(screenSteps(h.ui.journal),
                          (std::vector<std::string>{"view.addExplosion scorch", "view.fadeIn 1000", "hud.hide",
                                                    "menu.showMenu 7", "view.setCameraMode 0"}));
                EXPECT_NE(h.world->getPhysicsWorld()->getCollisionObjectByName("HUSK_ARMOR_7"), nullptr)
                    << "the wreck stays when the tank goes";
                EXPECT_TRUE(
                    journalHasInOrder(Journal{std::vector<std::string>(h.sounds.calls)},
                                      {std::string("playMusic ") + ISoundController::hangarMusic, "setSoundVolume 0"}));
            }),
        EdgeCase("another player's destroyed tank deleted: no line, the team left")
            .given([](MatchHarness& h) {
                h.makeTeamGame();
                // Bot's tank is already destroyed, so deleting it counts no kill and tells
                // nothing.
                remoteWithTank(h, 12, "Bot", 1, false);
            })
            .when([](MatchHarness& h) { h.deliver(deleteTank(12)); })
            .then([](MatchHarness& h, LogCapture&) {
                EXPECT_EQ(h.player(12)->getTank(), nullptr);
                // Deleting a tank also takes the player out of the team.
                EXPECT_EQ(h.player(12)->getTeam(), nullptr);
                EXPECT_TRUE(screenSteps(h.ui.journal).empty());
            }),
    };
    // The respawn cases run after the others, on the same loop and rules.
    for (EdgeCase& c : respawnCases())
        cases.push_back(std::move(c));
    return cases;
}
} // namespace

TEST(PlayerAndTankMessages, EdgeCasesOfTheirRules)
{
    // Each case gets its own fresh harness, so no state carries over from one case to the next.
    for (const EdgeCase& c : playerAndTankCases())
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        if (c.setUp)
            c.setUp(h);
        // The given step's facts and journal lines are dropped, so the comparisons below see only
        // what the when step caused.
        h.ui.messages.facts.clear();
        h.ui.journal.lines.clear();
        // The log capture is created only after the given step and the clearing.
        LogCapture log;
        c.act(h);
        // Compared even when no facts were named: an empty list then demands that nothing was
        // told.
        EXPECT_EQ(h.ui.messages.facts, c.facts);
        if (c.check)
            c.check(h, log);
    }
}

// A new tank faces the middle of the terrain and a respawn puts it, and its body, at the
// spawn point facing the middle again.
TEST(PlayerAndTankMessages, NewAndRespawnedTanksFaceTheMiddleOfTheTerrain)
{
    MatchHarness h;
    // A new tank is set first; the respawn then moves it to the spawn point.
    h.deliver(setTank(MatchHarness::kLocalId));
    // The terrain of a map that is not loaded: (-1,-1,-1)..(1,1,1), its middle the origin.
    h.deliver(tankRespawn(MatchHarness::kLocalId, vector3df(10.f, 0.f, 0.f)));
    Tank& tank = *h.local().getTank();
    irr::scene::ISceneNode& platform = *tank.getPlatform()->getNode();
    EXPECT_EQ(platform.getPosition(), vector3df(10.f, 0.f, 0.f));
    // From (10, 0, 0) the middle lies along -x; a yaw of 270 degrees turns the forward +z onto -x.
    EXPECT_NEAR(platform.getRotation().Y, 270.f, 0.01f) << "facing -x, towards the middle";
    ASSERT_NE(tank.getBody(), nullptr);
    // A copy of the body's world transform, so its translation and rotation can be checked apart
    // from the scene node.
    const irr::core::matrix4 body = tank.getBody()->getWorldTransform();
    EXPECT_TRUE(body.getTranslation().equals(vector3df(10.f, 0.f, 0.f), 0.01f));
    irr::core::vector3df forward(0.f, 0.f, 1.f);
    // rotateVect applies only the rotation part, turning the body's +z forward; with the tank at
    // (10, 0, 0) it must point at the origin, along -x.
    body.rotateVect(forward);
    EXPECT_TRUE(forward.equals(vector3df(-1.f, 0.f, 0.f), 0.01f)) << forward.X << " " << forward.Z;
    EXPECT_EQ(tank.getBody()->getCollisionFlags(), 16);
}

// A part index this client's catalogue does not reach (a newer server's part, a camouflage
// of 9 or more) still gives the player a tank: that part is the list's first entry, the
// other parts are the ones the message names, and the log says which field stood outside.
TEST(PlayerAndTankMessages, AnIndexOutsideItsListBuildsTheTankWithTheListsFirstEntry)
{
    struct Part
    {
        // The part's name as the log names it, also used as the trace label.
        const char* field;
        // A pointer to the member of TankPartIndices that carries this part, so one loop can set
        // any part.
        irr::u32 TankPartIndices::*index;
        // The first value outside the part's list: its count for the catalogue lists, the largest
        // u32 for the turret, and 9 for the camouflage.
        uint32_t outside;
        // Reads back the index of the part that was built; an absent secondary weapon or kit reads
        // as -1.
        std::function<irr::s32(const Tank&)> built;
    };
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    const Part parts[] = {
        {"armor", &TankPartIndices::armor, catalogue.getArmorCount(),
         [](const Tank& t) { return t.getArmor()->getIndex(); }},
        {"platform", &TankPartIndices::platform, catalogue.getPlatformCount(),
         [](const Tank& t) { return t.getPlatform()->getIndex(); }},
        {"turret", &TankPartIndices::turret, 0xFFFFFFFFu, [](const Tank& t) { return t.getTurret()->getIndex(); }},
        {"primary weapon", &TankPartIndices::primaryWeapon, catalogue.getPrimaryWeaponCount(),
         [](const Tank& t) { return t.getPrimaryWeapon()->getIndex(); }},
        {"secondary weapon", &TankPartIndices::secondaryWeapon, catalogue.getSecondaryWeaponCount(),
         [](const Tank& t) { return t.getSecondaryWeapon() ? t.getSecondaryWeapon()->getIndex() : -1; }},
        {"kit", &TankPartIndices::kit, catalogue.getKitCount(),
         [](const Tank& t) { return t.getKit() ? t.getKit()->getIndex() : -1; }},
        {"camouflage", &TankPartIndices::camouflage, 9, [](const Tank& t) { return t.getCamouflage(); }},
    };
    // Each part in turn is the only one outside its list, each time on a fresh harness.
    for (const Part& outsidePart : parts)
    {
        SCOPED_TRACE(outsidePart.field);
        MatchHarness h;
        h.deliver(playerJoin(12, "Bot"));
        SetTankMessage message = setTank(12);
        // Every part is first set to index 1, so a built index of 0 can only come from the
        // fallback; each list needs at least two entries.
        for (const Part& part : parts)
            message.parts.*part.index = 1;
        message.parts.*outsidePart.index = outsidePart.outside;
        // The capture starts just before the delivery, so the outside-index line must come from
        // this set-tank message.
        LogCapture log;
        h.deliver(message);

        ASSERT_NE(h.player(12)->getTank(), nullptr) << "the tank is built, not dropped";
        for (const Part& part : parts)
            EXPECT_EQ(part.built(tankOf(h, 12)), &part == &outsidePart ? 0 : 1) << part.field;
        // The log names the field and the exact value that stood outside the list.
        EXPECT_TRUE(log.contains(std::string("no ") + outsidePart.field + " with the index " +
                                 std::to_string(outsidePart.outside)))
            << log.text();
        EXPECT_TRUE(log.contains("entry 0 is used")) << log.text();
    }
}
