// A match of the real game in a real window under Xvfb, against the peer's game role with
// two scripted bots: the join, the map load, the bots that show after 2 s and drive, the
// chat lines of the players' teams, the own tank's first-person camera and tank states,
// the end of the match with the winner's orbit, and the next map. A map digest in capitals
// ends the attempt instead. CTest runs this alone (port 19999).
//
// What the game does shows in three places: the packets the peer recorded, the log (level
// 1 only: CI builds print no level-0 lines) and the screen. Name tags are drawn in pure team
// colours, which nothing else of the map has, so they tell where the bots' tanks are.
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
// The local tank's spawn: a spawn point of the map's first base.
constexpr float kSpawn[3] = {256.f, 11.5f, 70.f};

// The bots' loops on the flat ground in front of the first base, 1.5 units above the ground
// as the map's spawn points are, in view of the map's camera: Bot on the left, Rival on the
// right of the track.
const char* const kBotPath = "[[236, 11.5, 92], [252, 11.5, 92], [252, 11.6, 104], [236, 11.9, 104]]";
const char* const kRivalPath = "[[276, 11.5, 92], [276, 12.1, 104], [262, 11.6, 104], [262, 11.5, 92]]";

// Milliseconds after the (first) map loaded message at which the script acts.
constexpr int kLocalTankAtMs = 7000;
constexpr int kNewPlayerAtMs = 4000;
constexpr int kSwitchTeamAtMs = 11000;
constexpr int kLeaveAtMs = 12000;
constexpr int kShowStatsAtMs = 18000;
constexpr int kNextMapAtMs = 26000;

// Team deathmatch on proving_ground: "Bot" (Red, 5 kills, the winner) and "Rival" (Blue)
// drive loops on the open ground in front of the first base; the local player gets a Blue
// tank; then a newcomer, an automatic balance that moves Rival to Red, Rival's leave, the
// end of the match and the same map again.
std::string matchScript(bool digestInCapitals)
{
    std::string script = std::string(R"({"map": "proving_ground",
      "map_status": {"server_name": "Proving Ground", "game_mode": 1, "respawn_delay": 5},
      "bots": [
        {"id": 8, "name": "Bot", "kills": 5, "deaths": 2, "team": 1, "tank": [1, 1, 1, 1, 3, 0, 2],
         "speed": 6, "drive": [1, 1], "path": )") +
                         kBotPath + R"(},
        {"id": 9, "name": "Rival", "kills": 3, "deaths": 3, "team": 2, "tank": [0, 0, 0, 0, 3, 0, 5],
         "speed": 6, "drive": [1, 1], "path": )" +
                         kRivalPath + R"(}],
      "local_tank": {"after_ms": )" +
                         std::to_string(kLocalTankAtMs) + R"(, "tank": [2, 2, 2, 2, 3, 0, 1],
                     "team": 2, "spawn": [)" +
                         std::to_string(kSpawn[0]) + "," + std::to_string(kSpawn[1]) + "," + std::to_string(kSpawn[2]) +
                         R"(]},
      "events": [
        {"at_ms": 3000, "send": 106, "fields": {"elapsed": 30}},
        {"at_ms": )" + std::to_string(kNewPlayerAtMs) +
                         R"(, "send": 10, "fields": {"player_id": 12, "name": "Newcomer"}},
        {"at_ms": )" + std::to_string(kSwitchTeamAtMs) +
                         R"(, "send": 17, "fields": {"player_id": 9, "requested": 0}},
        {"at_ms": )" + std::to_string(kLeaveAtMs) +
                         R"(, "send": 16, "fields": {"player_id": 9, "reason": "Kicked"}},
        {"at_ms": )" + std::to_string(kShowStatsAtMs) +
                         R"(, "send": 5002},
        {"at_ms": )" + std::to_string(kNextMapAtMs) +
                         R"(, "send": 102}])";
    if (digestInCapitals)
        script += R"(, "map_md5_capitals": true)";
    return script + "}";
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The map-loaded message as the client must send it: header, then the local id.
const std::vector<uint8_t> kMapLoaded = {8, 0, 18, 0, MatchFlowFixture::kLocalId, 0, 0, 0};
} // namespace

class MatchFlowTest : public MatchFlowFixture
{
protected:
    // Captures until the picture passes, or until the script's clock (seconds since the
    // first map loaded) reaches `until`; the last capture is kept either way.
    bool waitForScreenBefore(const std::function<bool(const X11Display::Image&)>& shows, double until,
                             const std::string& name, X11Display::Image* last = nullptr)
    {
        X11Display::Image image;
        bool seen = false;
        while (!seen && secondsSince(loaded) < until)
        {
            image = capture();
            seen = shows(image);
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        keepScreen(image, name);
        const bool forTheDocs = updatingDocs() && seen && !docName.empty();
        const std::string docPath = std::string(BRAKMOR_SOURCE_DIR) + "/docs/screenshots/" + docName + ".png";
        EXPECT_TRUE(!forTheDocs || savePng(image, docPath)) << docPath;
        docName.clear();
        if (last)
            *last = std::move(image);
        return seen;
    }

    // The next waitForScreenBefore that passes also becomes docs/screenshots/<name>.png when
    // BRAKMOR_UPDATE_SCREENSHOTS=1.
    void forDocs(const std::string& name) { docName = name; }

    // The local tank's states after the first alreadySeen, in order.
    std::vector<RecordedPacket> tankStatesAfter(size_t alreadySeen) const
    {
        std::vector<RecordedPacket> states = ofType(*gamePeer, 100);
        states.erase(states.begin(), states.begin() + static_cast<long>(std::min(alreadySeen, states.size())));
        return states;
    }

    Clock::time_point loaded;
    std::string docName;
};

TEST_F(MatchFlowTest, TeamDeathmatchWithTwoDrivingBotsFromTheJoinToTheNextMap)
{
    joinMatch(matchScript(false));

    // The map status loads the map, and the client answers with its id.
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    loaded = Clock::now();
    EXPECT_EQ(ofType(*gamePeer, 18)[0].bytes, kMapLoaded);
    // Xvfb draws with Mesa on the CPU, whose anisotropic filter froze the game for seconds
    // once the camera sat low in the turret: the map leaves it off there.
    EXPECT_TRUE(game->outputContains("Anisotropic filtering is left off on the software renderer '")) << game->output();
    // The local player was logged as new when the game started; the newcomer adds one.
    const size_t newPlayerLines = occurrences(game->output(), "] New Player\n");

    // The bots' tanks show, then drive (how long they stay hidden first is the replay's to
    // check, on virtual time).
    X11Display::Image first;
    forDocs("match_free_camera");
    const auto showsBots = [](const X11Display::Image& image) { return showsMapCamera(image) && showsBothTags(image); };
    ASSERT_TRUE(waitForScreenBefore(showsBots, 10.0, "bots-shown", &first)) << game->output();
    const TagBlob before = tagBlob(first, layout::kOpenScene, isPureRed);
    const auto tagMoved = [&](const X11Display::Image& image) {
        const TagBlob now = tagBlob(image, layout::kOpenScene, isPureRed);
        return showsBots(image) && std::hypot(now.x - before.x, now.y - before.y) > 8.0;
    };
    X11Display::Image later;
    EXPECT_TRUE(waitForScreenBefore(tagMoved, 10.0, "bots-driving", &later));
    const TagBlob after = tagBlob(later, layout::kOpenScene, isPureRed);
    EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 8.0)
        << "Bot's tag moves with its tank along the path: (" << before.x << "," << before.y << ") then (" << after.x
        << "," << after.y << ")";

    // Both bots joined their teams, in the colours of the teams.
    const std::vector<std::string> firstLines = chatLineColours(first);
    ASSERT_GE(firstLines.size(), 2u);
    EXPECT_EQ(firstLines[0], "WR") << "Bot joined team Red";
    EXPECT_EQ(firstLines[1], "WB") << "Rival joined team Blue";

    // A player joining: one line in the log (the chat line is checked below).
    EXPECT_TRUE(waitUntil([&] { return occurrences(game->output(), "] New Player\n") == newPlayerLines + 1; }))
        << game->output();

    // The own tank: after its respawn a first-person camera, and tank states from the spawn
    // where it stands, over the real link (their rate and every field are the replay's).
    forDocs("match_first_person");
    X11Display::Image own;
    EXPECT_TRUE(waitForScreenBefore(
        [&](const X11Display::Image& image) {
            return secondsSince(loaded) > kLocalTankAtMs / 1000.0 && showsFirstPersonView(first, image);
        },
        kSwitchTeamAtMs / 1000.0, "first-person", &own))
        << game->output();
    const size_t statesBefore = ofType(*gamePeer, 100).size();
    ASSERT_TRUE(waitUntil([&] { return tankStatesAfter(statesBefore).size() >= 5; })) << game->output();
    for (const RecordedPacket& state : tankStatesAfter(statesBefore))
    {
        EXPECT_EQ(state.size, 76);
        EXPECT_NEAR(readF32(state.bytes, 16), kSpawn[0], 1.0f);
        EXPECT_NEAR(readF32(state.bytes, 20), kSpawn[1], 3.0f);
        EXPECT_NEAR(readF32(state.bytes, 24), kSpawn[2], 1.0f);
    }

    // Six chat lines by now, top to bottom: the two bots' teams, the newcomer, the own
    // team, the automatic balance and the leave with its reason.
    X11Display::Image chat;
    EXPECT_TRUE(waitForScreenBefore([](const X11Display::Image& image) { return chatLineColours(image).size() == 6; },
                                    kShowStatsAtMs / 1000.0, "chat", &chat))
        << game->output();
    EXPECT_EQ(chatLineColours(chat), (std::vector<std::string>{"WR", "WB", "W", "WB", "WR", "RW"}))
        << "Bot joined team Red / Rival joined team Blue / Newcomer has entered the game / tanker joined team Blue /"
           " Auto balance: Rival joined team Red / Rival has left the game (Kicked)";

    // The end of the match: the camera circles the winner (Bot, the only tank left of the
    // bots) under the caption "Following Bot", 5 kills, 2 deaths.
    X11Display::Image orbitStart;
    forDocs("match_end_winner");
    ASSERT_TRUE(waitForScreenBefore(
        [](const X11Display::Image& image) { return showsSpectatorCaption(image) && showsWinnerAhead(image); },
        kNextMapAtMs / 1000.0, "spectator", &orbitStart))
        << game->output();
    // Some 40 degrees of orbit (two seconds) pass the hills behind the tank; a camera
    // standing still changes neither measure. Less over the even grass of this map changes
    // too little of the picture to tell.
    const auto orbited = [&](const X11Display::Image& image) {
        return showsSpectatorCaption(image) && showsWinnerAhead(image) &&
               (sceneChange(orbitStart, image) > 0.08 || horizonShift(orbitStart, image) > 8.0);
    };
    X11Display::Image orbitLater;
    EXPECT_TRUE(waitForScreenBefore(orbited, kNextMapAtMs / 1000.0, "spectator-later", &orbitLater));
    const double changed = sceneChange(orbitStart, orbitLater);
    const double shifted = horizonShift(orbitStart, orbitLater);
    EXPECT_TRUE(changed > 0.08 || shifted > 8.0)
        << "the view turns around the winner: " << changed << " of the scene changed, the horizon moved by " << shifted;

    // The next map: loaded again, and announced with a second map loaded message.
    const int untilNextMapMs = kNextMapAtMs - static_cast<int>(secondsSince(loaded) * 1000);
    ASSERT_TRUE(waitForMapLoaded(2, std::max(untilNextMapMs, 0) + kStepTimeoutMs)) << game->output();
    const std::vector<RecordedPacket> loads = ofType(*gamePeer, 18);
    EXPECT_EQ(loads[1].bytes, kMapLoaded);
    EXPECT_EQ(loads[1].connection, loads[0].connection) << "on the same link";
}

TEST_F(MatchFlowTest, ADigestInCapitalsIsAMismatchThatClosesTheLinkAtOnce)
{
    joinMatch(matchScript(true));
    const int link = ofType(*gamePeer, 10)[0].connection;
    ASSERT_TRUE(gamePeer->waitForClosed(link, kStepTimeoutMs)) << game->output();
    EXPECT_TRUE(game->waitForOutput("Maps are not the same", kStepTimeoutMs)) << game->output();
    // As soon as it compared the digests the client closed the link: it asked nothing more
    // on it (ping echoes answer the server), and a closed link carries nothing later.
    for (const RecordedPacket& packet : gamePeer->packets())
        if (packet.connection == link)
            EXPECT_TRUE(packet.type == 10 || packet.type == 1001) << "type " << packet.type << " after the mismatch";
    EXPECT_TRUE(ofType(*gamePeer, 18).empty()) << "no map loaded after a mismatch";
}
