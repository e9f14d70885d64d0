// The dispatcher's guard of the player, tank, map, match, power-up, chat and ping
// messages: exactly their size, only from the current game link, and no position,
// rotation or drive that is not a number.

#include "MatchHarness.h"

#include "app/Controller.h"
#include "match/MatchHost.h"
#include "support/LogCapture.h"
#include "world/MatchEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using irr::core::vector3df;
using Kind = NetworkController::LinkKind;

// Player id of the remote bot in every case; the expected reason "Player 12 has no tank" below is
// built from this value.
constexpr irr::s32 kBot = 12;

// Turns a message into the bytes that would arrive on the wire by copying its whole object
// representation, so the result is exactly sizeof(Message) long and includes any padding.
template <typename Message>
std::vector<uint8_t> bytesOf(const Message& message)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&message);
    return std::vector<uint8_t>(bytes, bytes + sizeof(message));
}

// Builds a message that is nothing but its header; the 4 is the size written into the header. The
// exact-size check for the tank error and show stats routes relies on that being their catalogue
// size.
std::vector<uint8_t> headerOnly(uint16_t type)
{
    const PacketHeader header{4, type};
    return bytesOf(header);
}

// Delivers the bytes with only the header's size field shifted by sizeChange while the body stays
// as built. For example, a 4-byte message sent with -1 declares 3 and with +1 declares 5, so the
// dispatcher sees the right type and contents but the wrong length.
void deliverBytes(MatchHarness& h, std::vector<uint8_t> bytes, int sizeChange, const ConnectionPtr& link)
{
    auto packet = std::make_unique<Packet>();
    std::memcpy(packet.get(), bytes.data(), bytes.size());
    // The size is read back after the copy, so the change is applied to whatever size the
    // message's own header declared.
    packet->size = static_cast<uint16_t>(packet->size + sizeChange);
    h.network->onPacket(link, std::move(packet));
}

// Null when the bot has not joined or holds no tank. Callers that dereference it directly are only
// used after a set-up that gives the bot a tank.
Tank* botTank(MatchHarness& h)
{
    Player* bot = h.player(kBot);
    return bot ? bot->getTank() : nullptr;
}

// Each line gets a "; " after it, so an empty journal gives the empty string, and the tests
// compare against "" to mean that nothing was written.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "; ";
    return text;
}

// Counts non-overlapping matches, because each search resumes after the end of the previous match.
// For example, "aa" in "aaaa" counts 2, not 3.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// std::to_string prints six decimals, so two vectors compare equal as text when they agree to that
// precision.
std::string describeVector(const vector3df& v)
{
    return std::to_string(v.X) + "," + std::to_string(v.Y) + "," + std::to_string(v.Z);
}

// One message of each type the match handlers take, with what it changes when it acts.
struct Route
{
    // Shown by SCOPED_TRACE; it starts with the message's type number.
    const char* name;
    // May be null, in which case the message meets a fresh harness.
    std::function<void(MatchHarness&)> setUp;
    std::vector<uint8_t> message;
    // Snapshot of the state the message would change, as a string, so that one comparison serves
    // every route. It is taken before and after delivery.
    std::function<std::string(MatchHarness&, LogCapture&)> effect;
};

// Includes the local player, who is always listed, so a fresh harness reports 1.
std::string playerCount(MatchHarness& h, LogCapture&)
{
    return std::to_string(h.world->getPlayers().size());
}

// The "no tank" text keeps the snapshot comparable when the tank is missing, instead of
// dereferencing null.
std::string botPlatform(MatchHarness& h, LogCapture&)
{
    Tank* tank = botTank(h);
    return tank ? describeVector(tank->getPlatform()->getNode()->getPosition()) : "no tank";
}

void joinBot(MatchHarness& h)
{
    h.deliver(playerJoin(kBot, "Bot"));
}

// Makes the game a team game before the bot joins, then gives it a tank.
void botWithTank(MatchHarness& h)
{
    h.makeTeamGame();
    joinBot(h);
    h.deliver(setTank(kBot, 1));
}

// The armed tank carries the secondary weapon and mines that the secondary-fire and land-mine
// routes act on.
void armedBot(MatchHarness& h)
{
    h.makeTeamGame();
    joinBot(h);
    h.deliver(setArmedTank(kBot, 1));
}

std::string projectileCount(MatchHarness& h, LogCapture&)
{
    return std::to_string(h.world->getMatchEntities().getProjectiles().size());
}

std::string landMineCount(MatchHarness& h, LogCapture&)
{
    return std::to_string(h.world->getMatchEntities().getLandMines().size());
}

// Two digits, firing then reloading. For example, a weapon that fires without reloading reads
// "10". Each secondary route needs a message that changes at least one digit.
std::string secondaryFlags(MatchHarness& h, LogCapture&)
{
    const Weapon* secondary = botTank(h)->getSecondaryWeapon();
    return std::to_string(secondary->isFiring()) + std::to_string(secondary->isReloading());
}

// The delete routes first create the entity with the same id, so that the exact-size delivery has
// something to remove; against an empty list the validator would refuse the id and nothing would
// change.
std::vector<Route> combatRoutes()
{
    return {
        {"72 new projectile", botWithTank, bytesOf(newProjectile(kBot, 5, vector3df(1.f, 2.f, 3.f))), projectileCount},
        {"73 delete projectile",
         [](MatchHarness& h) {
             botWithTank(h);
             h.deliver(newProjectile(kBot, 5, vector3df(1.f, 2.f, 3.f)));
         },
         bytesOf(deleteProjectile(5, vector3df(1.f, 2.f, 3.f))), projectileCount},
        {"74 secondary start", armedBot, bytesOf(playerIdMessage(PACKET_TANK_SHOOT_SECONDARY_START, kBot)),
         secondaryFlags},
        {"75 secondary stop",
         [](MatchHarness& h) {
             armedBot(h);
             h.deliver(playerIdMessage(PACKET_TANK_SHOOT_SECONDARY_START, kBot));
         },
         bytesOf(playerIdMessage(PACKET_TANK_SHOOT_SECONDARY_STOP, kBot)), secondaryFlags},
        {"76 secondary reload", armedBot, bytesOf(playerIdMessage(PACKET_TANK_RELOAD_SECONDARY, kBot)), secondaryFlags},
        {"78 new land mine", armedBot, bytesOf(newLandMine(kBot, 9, vector3df(1.f, 0.f, 1.f))), landMineCount},
        {"79 delete land mine",
         [](MatchHarness& h) {
             armedBot(h);
             h.deliver(newLandMine(kBot, 9, vector3df(1.f, 0.f, 1.f)));
         },
         bytesOf(deleteLandMine(9, vector3df(1.f, 0.f, 1.f))), landMineCount},
        {"80 damage", botWithTank, bytesOf(damage(kBot, kBot, 30)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(botTank(h)->getArmor()->getHitPoints()); }},
        {"101 score", botWithTank, bytesOf(score(kBot, kBot, 4)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(h.player(kBot)->getStats()->getDeaths()); }},
    };
}

void localWithTank(MatchHarness& h)
{
    h.deliver(setTank(MatchHarness::kLocalId));
}

std::string powerUpCount(MatchHarness& h, LogCapture&)
{
    return std::to_string(h.world->getMatchEntities().getPowerUps().size());
}

std::string factCount(MatchHarness& h, LogCapture&)
{
    return std::to_string(h.ui.messages.facts.size());
}

std::vector<Route> matchRoutes()
{
    // The map status as the harness's own map would describe it, altered below so that the digest
    // no longer matches.
    MapStatusMessage notOurMap = mapStatus("proving_ground");
    // Flipping the first digest character between '0' and '1' always yields a different character
    // whatever it was ('0' becomes '1', anything else becomes '0'). The map therefore counts as
    // not ours, and the login window's error text changes.
    notOurMap.mapDigest[0] = notOurMap.mapDigest[0] == '0' ? '1' : '0';
    return {
        {"10 player join", nullptr, bytesOf(playerJoin(kBot, "Bot")), playerCount},
        {"11 player in game", nullptr, bytesOf(playerInGame("Bot", kBot, 1, 1)), playerCount},
        {"16 player leave", joinBot, bytesOf(playerLeave(kBot, "")), playerCount},
        {"17 switch team", botWithTank, bytesOf(playerSwitchTeam(kBot, false)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(h.player(kBot)->getTeam()->getId()); }},
        {"20 set tank", joinBot, bytesOf(setTank(kBot)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(botTank(h) != nullptr); }},
        {"21 delete tank", botWithTank, bytesOf(deleteTank(kBot)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(botTank(h) != nullptr); }},
        {"22 respawn", botWithTank, bytesOf(tankRespawn(kBot, vector3df(5.f, 1.f, 5.f))), botPlatform},
        {"51 move", botWithTank, bytesOf(tankMove(kBot, vector3df(3.f, 1.f, 3.f), 1.f, 1.f)), botPlatform},
        {"52 aim", botWithTank, bytesOf(tankAim(kBot, vector3df(0.f, 45.f, 0.f), vector3df(0.f, 0.f, 0.f))),
         [](MatchHarness& h, LogCapture&) {
             // Snapshot of the turret node's rotation, which the aim message sets.
             return describeVector(botTank(h)->getTurret()->getNode()->getRotation());
         }},
        {"100 tank state", botWithTank, bytesOf(tankState(kBot, 42, 100, vector3df(2.f, 2.f, 2.f))),
         [](MatchHarness& h, LogCapture&) { return std::to_string(h.player(kBot)->getPing()); }},
        {"102 map status", nullptr, bytesOf(notOurMap),
         [](MatchHarness& h, LogCapture&) { return h.ui.loginWindow.errorText; }},
        {"103 tank error", nullptr, headerOnly(PACKET_TANK_ERROR),
         [](MatchHarness&, LogCapture& log) { return std::to_string(log.contains("[Server] Tank Error")); }},
        {"105 show ad", nullptr, bytesOf(showAd("Title", "Text")),
         [](MatchHarness& h, LogCapture&) { return h.ui.loadingMenu.title; }},
        {"106 game status", nullptr, bytesOf(gameStatus(600, 30, 9, 0)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(h.world->getGame()->getRespawnDelay()); }},
        {"5002 show stats", [](MatchHarness& h) { h.world->setActive(true); }, headerOnly(PACKET_SHOW_STATS),
         [](MatchHarness& h, LogCapture&) { return std::to_string(h.world->isActive()); }},
        {"81 new power-up", nullptr, bytesOf(newPowerUp(5, 1, vector3df(1.f, 0.f, 1.f))), powerUpCount},
        {"82 use power-up", localWithTank, bytesOf(usePowerUp(0, MatchHarness::kLocalId, 1, false)),
         [](MatchHarness& h, LogCapture&) {
             // The power-up's effect is read on the local tank's armour, which localWithTank
             // created in the set-up.
             return std::to_string(h.local().getTank()->getArmor()->getMaxHitPoints());
         }},
        {"83 delete power-up", [](MatchHarness& h) { h.deliver(newPowerUp(5, 1, vector3df(1.f, 0.f, 1.f))); },
         bytesOf(deletePowerUp(5)), powerUpCount},
        {"501 chat", joinBot, bytesOf(chatText(PACKET_CHAT, kBot, "hello")), factCount},
        {"502 team chat", botWithTank, bytesOf(chatText(PACKET_TEAM_CHAT, kBot, "hello")), factCount},
        {"503 server message", nullptr, bytesOf(chatText(PACKET_SERVER_MESSAGE, kBot, "hello")), factCount},
        {"1001 ping", nullptr, bytesOf(ping(42)),
         [](MatchHarness& h, LogCapture&) { return std::to_string(h.local().getPing()); }},
    };
}
} // namespace

// One byte more or less than its type's size and a message is not read at all; the exact
// size acts (which shows the message would have changed something).
TEST(MatchMessageDispatch, AMessageOfAnyOtherSizeThanItsTypesIsIgnored)
{
    // Both lists run through the same checks; the combat routes are moved onto the end.
    std::vector<Route> routes = matchRoutes();
    for (Route& route : combatRoutes())
        routes.push_back(std::move(route));
    for (const Route& route : routes)
    {
        SCOPED_TRACE(route.name);
        // A fresh harness per route keeps one route's entities and log lines out of the next.
        MatchHarness h;
        if (route.setUp)
            route.setUp(h);
        // Cleared after the set-up, so the empty-journal check sees only the wrong-size
        // deliveries.
        h.ui.journal.lines.clear();
        // Capture starts after the set-up. The tank error route's effect therefore finds its line
        // only if the delivery itself wrote it.
        LogCapture log;
        const std::string before = route.effect(h, log);
        // Both wrong sizes go before the exact one, so the exact delivery is the first that could
        // act. A change at the end can then only come from it.
        deliverBytes(h, route.message, -1, h.gameLink);
        deliverBytes(h, route.message, +1, h.gameLink);
        // Neither wrong size may change the snapshot or write to the journal.
        EXPECT_EQ(route.effect(h, log), before);
        EXPECT_EQ(joined(h.ui.journal.lines), "");
        deliverBytes(h, route.message, 0, h.gameLink);
        // This guards the test itself: if the exact size changed nothing, the two checks above
        // would prove nothing for that route.
        EXPECT_NE(route.effect(h, log), before) << "the exact size acts";
    }
}

// Only the current game link speaks for the match: a status query, the authentication
// server or a game link that was replaced change nothing, and the refusal is logged once.
TEST(MatchMessageDispatch, MatchMessagesActOnlyFromTheCurrentGameLink)
{
    // Every link that is not the harness's current game link. "old game link" is a second link of
    // the game kind, so the check is on the link itself, not on its kind.
    const struct
    {
        const char* name;
        Kind kind;
    } links[] = {{"status query", Kind::StatusQuery},
                 {"authentication link", Kind::Authentication},
                 {"old game link", Kind::Game}};
    for (const auto& link : links)
    {
        SCOPED_TRACE(link.name);
        MatchHarness h;
        ConnectionPtr other = h.otherLink(link.kind);
        LogCapture log;
        // Four messages, each of which would change something visible: the map, the player list,
        // the local tank's armour and the local player's deaths.
        h.deliver(mapStatus("proving_ground"), other);
        h.deliver(playerJoin(kBot, "Bot"), other);
        // Damage and score name the local player, who always exists, so a refusal here cannot come
        // from an unknown id.
        h.deliver(damage(MatchHarness::kLocalId, MatchHarness::kLocalId, 30), other);
        h.deliver(score(MatchHarness::kLocalId, MatchHarness::kLocalId, 4), other);

        EXPECT_EQ(joined(h.ui.journal.lines), "");
        // No map was loaded, so the map status was not acted on.
        EXPECT_EQ(h.world->getMap(), nullptr);
        EXPECT_EQ(h.world->getPlayers().size(), 1u) << "the local player alone";
        EXPECT_TRUE(log.contains("Ignored PACKET_MAP_STATUS from :0: it is not acted on from this link"));
        EXPECT_TRUE(log.contains("Ignored PACKET_PLAYER_JOIN from :0: it is not acted on from this link"));
        EXPECT_TRUE(log.contains("Ignored PACKET_DAMAGE from :0: it is not acted on from this link"));
        EXPECT_TRUE(log.contains("Ignored PACKET_SCORE from :0: it is not acted on from this link"));
        EXPECT_TRUE(h.ui.messages.facts.empty());
        // A score acted on would have counted a death for the local player.
        EXPECT_EQ(h.local().getStats()->getDeaths(), 0);
    }
}

// Messages about what lives in a match are acted on only while one runs (after the game
// link ends, before the next map status); the players, chat and server lines need none.
// Each refused type is logged once and counted after that.
TEST(MatchMessageDispatch, InMatchMessagesWaitForAMatchWhilePlayersAndChatDoNot)
{
    MatchHarness h;
    h.deliver(playerJoin(kBot, "Bot"));
    // Closing the game link ends the running match without removing the players already listed.
    h.controller->getMatchHost().apply(event::GameLinkClosed{});
    ASSERT_FALSE(h.controller->getMatchHost().isMatchRunning());
    // Joining still acts after the match ended, because player messages need no running match.
    h.deliver(playerJoin(kBot, "Bot"));
    // Capture starts here so that only the refusals and the chat are in the log.
    LogCapture log;
    h.deliver(setTank(kBot));
    h.deliver(setTank(kBot));
    h.deliver(newPowerUp(3, 0, vector3df(1.f, 2.f, 3.f)));
    h.deliver(chatText(PACKET_CHAT, kBot, "hello"));

    EXPECT_EQ(botTank(h), nullptr);
    EXPECT_TRUE(h.world->getMatchEntities().getPowerUps().empty());
    EXPECT_EQ(occurrences(log.text(), "Ignored PACKET_SET_TANK from :0: no match runs"), 1u) << log.text();
    EXPECT_TRUE(log.contains("Ignored PACKET_NEW_POWER_UP from :0: no match runs"));
    ASSERT_FALSE(h.ui.messages.facts.empty());
    // The chat line names the bot, so the player list still held it while no match ran.
    EXPECT_EQ(h.ui.messages.facts.back(), "chat Bot: hello");
}

// Whether a message waits for a running match follows from where its row sends it: every
// message the match applies is refused while none runs, and no message the match host
// applies is (a zeroed body may still be refused for what it says, but not for that).
TEST(MatchMessageDispatch, ExactlyTheMatchsMessagesWaitForOne)
{
    const struct
    {
        uint16_t type;
        bool needsMatch;
    } cases[] = {
        {PACKET_PLAYER_JOIN, false},
        {PACKET_PLAYER_IN_GAME, false},
        {PACKET_PLAYER_LEAVE, false},
        {PACKET_CHAT, false},
        {PACKET_TEAM_CHAT, false},
        {PACKET_SERVER_MESSAGE, false},
        {PACKET_PING, false},
        {PACKET_GAME_STATUS, false},
        {PACKET_SHOW_AD, false},
        {PACKET_TANK_ERROR, false},
        {PACKET_PLAYER_SWITCH_TEAM, true},
        {PACKET_SET_TANK, true},
        {PACKET_DELETE_TANK, true},
        {PACKET_TANK_RESPAWN, true},
        {PACKET_TANK_MOVE, true},
        {PACKET_TANK_AIM, true},
        {PACKET_TANK_STATE, true},
        {PACKET_NEW_PROJECTILE, true},
        {PACKET_DELETE_PROJECTILE, true},
        {PACKET_TANK_SHOOT_SECONDARY_START, true},
        {PACKET_TANK_SHOOT_SECONDARY_STOP, true},
        {PACKET_TANK_RELOAD_SECONDARY, true},
        {PACKET_NEW_LAND_MINE, true},
        {PACKET_DELETE_LAND_MINE, true},
        {PACKET_DAMAGE, true},
        {PACKET_SCORE, true},
        {PACKET_NEW_POWER_UP, true},
        {PACKET_TANK_USE_POWER_UP, true},
        {PACKET_DELETE_POWER_UP, true},
        {PACKET_SHOW_STATS, true},
    };
    MatchHarness h;
    // One harness serves every case, so the match stays ended throughout. A refusal changes
    // nothing that the next case depends on.
    h.controller->getMatchHost().apply(event::GameLinkClosed{});
    ASSERT_FALSE(h.controller->getMatchHost().isMatchRunning());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(packetName(c.type));
        // A capture per case keeps each check to the lines of its own message.
        LogCapture log;
        // Each message has its catalogue size but a zeroed body. It may still be dropped for an
        // unknown id; only the "no match runs" line is checked.
        h.deliverHeaderOnly(c.type, packetSize(c.type, PacketDirection::FromServer));
        // The line must appear exactly for the types marked true, and never for the others.
        EXPECT_EQ(log.contains(std::string("Ignored ") + packetName(c.type) + " from :0: no match runs"), c.needsMatch)
            << log.text();
    }
}

// An id that names nothing the World lists is refused by the validator with its reason,
// before anything changes.
TEST(MatchMessageDispatch, AnIdThatNamesNothingIsRefusedWithItsReason)
{
    const struct
    {
        const char* name;
        std::function<void(MatchHarness&)> deliver;
        const char* reason;
    } cases[] = {
        {"a move of an unknown player", [](MatchHarness& h) { h.deliver(tankMove(99, vector3df(), 1.f, 1.f)); },
         "No player with the id 99"},
        {"an aim of a player without a tank",
         [](MatchHarness& h) { h.deliver(tankAim(kBot, vector3df(), vector3df())); }, "Player 12 has no tank"},
        {"an unknown shell going off", [](MatchHarness& h) { h.deliver(deleteProjectile(77, vector3df())); },
         "No projectile with the id 77"},
        {"an unknown crate taken away", [](MatchHarness& h) { h.deliver(deletePowerUp(5)); },
         "No power-up with the id 5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        // The bot joins without a tank. It gives the aim its "has no tank" reason, while id 99
        // names no one at all.
        h.deliver(playerJoin(kBot, "Bot"));
        // Cleared so that a message that slipped past the validator would show as a journal line.
        h.ui.journal.lines.clear();
        LogCapture log;
        c.deliver(h);
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        // The "Dropped " prefix marks the message as dropped by the validator, not merely ignored
        // for its link or for the lack of a match.
        EXPECT_TRUE(log.contains("Dropped ")) << log.text();
        EXPECT_EQ(joined(h.ui.journal.lines), "");
    }
}

// A position, rotation or drive that is not a number drops the whole message on the
// malformed path: the tank stays as it was and the link goes on.
TEST(MatchMessageDispatch, ANonFiniteValueDropsTheMessageAndLeavesTheTank)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TankStateMessage state = tankState(kBot, 42, 100, vector3df(1.f, 1.f, 1.f));
    // Only the barrel's y is spoiled after the message is built. The rest of the state is valid,
    // so a state that was half applied would show in the ping check below.
    state.barrelRotation.y = nan;
    const struct
    {
        const char* name;
        std::vector<uint8_t> message;
        // The offset is where the first non-finite value lies in the message's bytes, as the
        // dropped line reports it.
        const char* logged;
    } cases[] = {
        {"move to NaN", bytesOf(tankMove(kBot, vector3df(nan, 0.f, 0.f), 1.f, 1.f)),
         "Dropped PACKET_TANK_MOVE from :0: Not a finite number: type=51 offset=8"},
        {"move with an infinite drive", bytesOf(tankMove(kBot, vector3df(1.f, 1.f, 1.f), 1.f, -inf)),
         "Dropped PACKET_TANK_MOVE from :0: Not a finite number: type=51 offset=24"},
        {"aim the barrel at infinity", bytesOf(tankAim(kBot, vector3df(0.f, 0.f, 0.f), vector3df(0.f, inf, 0.f))),
         "Dropped PACKET_TANK_AIM from :0: Not a finite number: type=52 offset=24"},
        {"state with a NaN barrel", bytesOf(state),
         "Dropped PACKET_TANK_STATE from :0: Not a finite number: type=100 offset=68"},
        {"respawn at NaN", bytesOf(tankRespawn(kBot, vector3df(0.f, 0.f, nan))),
         "Dropped PACKET_TANK_RESPAWN from :0: Not a finite number: type=22 offset=16"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        botWithTank(h);
        Tank& tank = *botTank(h);
        const vector3df position = tank.getPlatform()->getNode()->getPosition();
        const vector3df barrel = tank.getTurret()->getNode()->getRotation();
        LogCapture log;
        // Exact size, so that the message reaches the non-finite check rather than the size check.
        deliverBytes(h, c.message, 0, h.gameLink);

        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(tank.getPlatform()->getNode()->getPosition(), position);
        EXPECT_EQ(tank.getTurret()->getNode()->getRotation(), barrel);
        EXPECT_EQ(tank.getPlatform()->getLeftDrive(), 0.f);
        // The state carried ping 42; a ping still at 0 shows that no part of the dropped state was
        // applied.
        EXPECT_EQ(h.player(kBot)->getPing(), 0) << "nothing of a dropped state is kept";
        // A valid move on the same game link, delivered after the drop, must still act: the drop
        // did not end the link.
        h.deliver(tankMove(kBot, vector3df(4.f, 4.f, 4.f), 0.f, 0.f));
        EXPECT_EQ(tank.getPlatform()->getNode()->getPosition(), vector3df(4.f, 4.f, 4.f)) << "the link goes on";
    }
}

// The same for shells, mines and hits: a position, direction or rotation that is not a
// number drops the message with its line, before anything was fired, laid, blown up or hit.
TEST(MatchMessageDispatch, ANonFiniteValueDropsACombatMessageBeforeItActs)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    NewProjectileMessage turnedToNaN = newProjectile(kBot, 6, vector3df(1.f, 1.f, 1.f));
    turnedToNaN.rotation.z = nan;
    DamageMessage hitAtNaN = damage(kBot, kBot, 30);
    hitAtNaN.position.y = nan;
    // The hit names shell 5, made in every case's set-up, as its source to remove. A damage
    // message acted on before the drop would show in the projectile count.
    hitAtNaN.removeSource = 1;
    hitAtNaN.sourceId = 5;
    const struct
    {
        const char* name;
        std::vector<uint8_t> message;
        const char* logged;
    } cases[] = {
        {"shell fired from NaN", bytesOf(newProjectile(kBot, 6, vector3df(nan, 0.f, 0.f))),
         "Dropped PACKET_NEW_PROJECTILE from :0: Not a finite number: type=72 offset=12"},
        {"shell flying to infinity", bytesOf(newProjectile(kBot, 6, vector3df(0.f, 0.f, 0.f), vector3df(0, inf, 0))),
         "Dropped PACKET_NEW_PROJECTILE from :0: Not a finite number: type=72 offset=28"},
        {"shell turned by NaN", bytesOf(turnedToNaN),
         "Dropped PACKET_NEW_PROJECTILE from :0: Not a finite number: type=72 offset=44"},
        {"shell bursting at NaN", bytesOf(deleteProjectile(5, vector3df(0.f, 0.f, nan))),
         "Dropped PACKET_DELETE_PROJECTILE from :0: Not a finite number: type=73 offset=16"},
        {"mine laid at NaN", bytesOf(newLandMine(kBot, 10, vector3df(nan, 0.f, 0.f))),
         "Dropped PACKET_NEW_LAND_MINE from :0: Not a finite number: type=78 offset=12"},
        {"mine bursting at infinity", bytesOf(deleteLandMine(9, vector3df(-inf, 0.f, 0.f))),
         "Dropped PACKET_DELETE_LAND_MINE from :0: Not a finite number: type=79 offset=8"},
        {"hit at NaN", bytesOf(hitAtNaN), "Dropped PACKET_DAMAGE from :0: Not a finite number: type=80 offset=20"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        armedBot(h);
        // One shell and one mine give the delete messages real ids. The counts start at 1, so any
        // removal would show.
        h.deliver(newProjectile(kBot, 5, vector3df(1.f, 2.f, 3.f)));
        h.deliver(newLandMine(kBot, 9, vector3df(1.f, 0.f, 1.f)));
        // Hit points before delivery, for the damage cases.
        const irr::s32 hitPoints = botTank(h)->getArmor()->getHitPoints();
        // Cleared after the set-up's own lines, so that any flash, line or explosion from the bad
        // message would show.
        h.ui.journal.lines.clear();
        LogCapture log;
        deliverBytes(h, c.message, 0, h.gameLink);

        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(h.world->getMatchEntities().getProjectiles().size(), 1u);
        EXPECT_EQ(h.world->getMatchEntities().getLandMines().size(), 1u);
        EXPECT_EQ(botTank(h)->getArmor()->getHitPoints(), hitPoints);
        EXPECT_EQ(joined(h.ui.journal.lines), "") << "no flash, line or explosion";
    }
}

namespace
{
// A message of that type with the catalogue's size: zeros, but the text where a refusal
// carries it.
void deliverOfType(MatchHarness& h, const ConnectionPtr& link, uint16_t type, const char* text = "")
{
    // A zeroed refusal serves as the buffer for every type; only the refusal types are given text.
    ErrorMessage refusal{};
    // Copying at most one byte less than the field leaves its last byte zero, so the text always
    // ends inside the field.
    std::strncpy(refusal.message, text, sizeof(refusal.message) - 1);
    // The header takes the catalogue's size for the type, not sizeof(ErrorMessage), so the message
    // passes the size check whatever its type.
    refusal.header = {packetSize(type, PacketDirection::FromServer), type};
    auto packet = std::make_unique<Packet>();
    std::memcpy(packet.get(), &refusal, sizeof(refusal));
    h.network->onPacket(link, std::move(packet));
}

// Only the port varies between copies, so each row is a different server, yet every copy would
// write the same "Server list is full" line.
ServerInfoMessage serverRow(uint16_t port)
{
    ServerInfoMessage row{};
    row.header = {sizeof(row), PACKET_SERVER_INFO};
    std::strcpy(row.serverName, "Late");
    std::strcpy(row.host, "10.9.9.9");
    row.port = port;
    return row;
}
} // namespace

// A server can send any message as often as it likes. A line that each copy would write
// is written for the first copy on the link alone, and the link's closing line counts the
// others: however the server repeats them, the log grows by a line per kind.
TEST(MatchMessageDispatch, ALineEveryCopyOfAMessageWouldWriteIsWrittenOncePerLink)
{
    // With 20 copies, 19 are counted after the first writes its lines. The set-tank case replaces
    // two values per copy: 20 × 2 = 40, minus the one that wrote its line, gives 39.
    constexpr uint32_t kCopies = 20;
    using Send = std::function<void(MatchHarness&, const ConnectionPtr&, uint32_t copy)>;
    struct Case
    {
        const char* name;
        Kind kind; // Game: the harness's game link
        std::function<void(MatchHarness&)> setUp;
        Send send;
        std::vector<std::string> lines; // each written once
        std::string counted; // in the link's closing line
    };
    const Case cases[] = {
        {"a set-tank with two part indices outside their lists",
         Kind::Game,
         joinBot,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) {
             SetTankMessage message = setTank(kBot);
             message.parts.armor = 50;
             message.parts.kit = 60;
             h.deliver(message, link);
         },
         {"entry 0 is used"},
         "39 with a value replaced"},
        {"a game status with a respawn delay past an hour",
         Kind::Game,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) { h.deliver(gameStatus(600, 30, ~0u, 0), link); },
         {"Respawn delay of 4294967295 s cut to 3600 s"},
         "19 with a value replaced"},
        {"players in the match with more kills than their records keep",
         Kind::Game,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t copy) {
             // A new player id per copy, so the kill count is cut for a different player each
             // time; the line must still appear once.
             h.deliver(playerInGame("Veteran", 100 + copy, ~0u, 0), link);
         },
         {"Ignoring kill count 4294967295 beyond 512"},
         "19 with a value replaced"},
        {"players joining",
         Kind::Game,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t copy) {
             // Distinct ids make every join a real new player, not a repeat of the same one.
             h.deliver(playerJoin(100 + copy, "Newcomer"), link);
         },
         {"New Player"},
         "19 of a kind logged already"},
        {"a map status naming a map outside the working directory",
         Kind::Game,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) {
             MapStatusMessage status = mapStatus("proving_ground");
             // The ".." leads out of the working directory, which gets the path refused before the
             // map is compared.
             std::strcpy(status.mapPath, "../elsewhere.zip");
             h.deliver(status, link);
         },
         {"Map path refused: '../elsewhere.zip'", "] Maps are not the same", "Error on login: Maps are not the same"},
         "19 of a kind logged already"},
        {"a refused join",
         Kind::Game,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) {
             deliverOfType(h, link, PACKET_ERROR_JOIN, "Server is full");
         },
         {"Error on joining server: Server is full"},
         "19 of a kind logged already"},
        {"a refused registration",
         Kind::Authentication,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) {
             deliverOfType(h, link, PACKET_ERROR_REGISTER, "Taken");
         },
         {"Error on register: Taken"},
         "19 of a kind logged already"},
        {"a refused login",
         Kind::Authentication,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) {
             deliverOfType(h, link, PACKET_ERROR_LOGIN, "Wrong password");
         },
         {"Error on login: Wrong password"},
         "19 of a kind logged already"},
        {"an accepted registration",
         Kind::Authentication,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) { deliverOfType(h, link, PACKET_SUCCESS_REGISTER); },
         {"Success register", "Trying to log in"},
         "19 of a kind logged already"},
        {"an accepted login",
         Kind::Authentication,
         nullptr,
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t) { deliverOfType(h, link, PACKET_SUCCESS_LOGIN); },
         {"Success login"},
         "19 of a kind logged already"},
        {"shells past their list's bound, each taken as the oldest gives way",
         Kind::Game,
         [](MatchHarness& h) {
             botWithTank(h);
             // The list is filled to its bound, so every copy below pushes out the oldest shell.
             for (uint32_t id = 1; id <= MatchEntities::kMaxProjectiles; ++id)
                 h.deliver(newProjectile(kBot, id, vector3df(1.f, 2.f, 3.f)));
         },
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t copy) {
             // Ids from 1000 up never collide with those of the fill.
             h.deliver(newProjectile(kBot, 1000 + copy, vector3df(1.f, 2.f, 3.f)), link);
         },
         {"The match lists 256 projectiles, the most it keeps: the oldest gives way"},
         "19 of a kind logged already"},
        {"server-list rows past the list's bound",
         Kind::Authentication,
         [](MatchHarness& h) {
             // The window is filled to its row bound, so every delivered row overflows it.
             while (h.ui.serverListWindow.getServerCount() < kMaxServerListRows)
                 h.ui.serverListWindow.addServer(20000, "Listed", "10.0.0.1");
         },
         [](MatchHarness& h, const ConnectionPtr& link, uint32_t copy) {
             h.deliver(serverRow(static_cast<uint16_t>(9000 + copy)), link);
         },
         {"Server list is full: 10.9.9.9:"},
         "19 past a list's bound"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        // Game cases use the harness's current game link, so their messages are acted on; the
        // others get a link of their own kind.
        const ConnectionPtr link = c.kind == Kind::Game ? h.gameLink : h.otherLink(c.kind);
        if (c.setUp)
            c.setUp(h);
        LogCapture log;
        for (uint32_t copy = 0; copy < kCopies; ++copy)
            c.send(h, link, copy);
        const std::string text = log.text();
        for (const std::string& line : c.lines)
            EXPECT_EQ(occurrences(text, line), 1u) << line << " in:\n" << text;

        // Closing the link writes its summary, which counts the copies that wrote no line of their
        // own.
        h.network->onConnectionClosed(link);
        EXPECT_EQ(occurrences(log.text(), "without a line of their own"), 1u) << log.text();
        // The count names the reason they were held back, for example "19 past a list's bound".
        EXPECT_TRUE(log.contains(c.counted)) << log.text();
    }
}
