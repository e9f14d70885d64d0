// The game input of the real game in a real window under Xvfb, against the peer's game
// role: the local tank (platform 1, the heavy machine gun, the land-mine kit) in team
// deathmatch with one driving bot, driven with xdotool from the keyboard and the mouse. What
// the game asks of the server shows in the peer's record of the game link; what the HUD
// does shows on the screen. CTest runs this alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include "network/PacketBuilders.h"
#include "world/Platform.h"
#include "world/TankWorkshop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace
{
// The local tank's spawn, a spawn point of the map's first base; the bot drives a loop some
// 60 units ahead, in view of the tank once it drove forward, well inside the minimap's range.
constexpr float kSpawn[3] = {256.f, 11.5f, 70.f};
const char* const kBotPath = "[[238, 12, 128], [262, 12, 128], [262, 12, 140], [238, 12, 140]]";
// Armor, platform, turret, primary, secondary (the heavy machine gun, whose clip lasts 4 s
// of fire), kit (land mines), camouflage.
constexpr irr::u32 kPlatform = 1;
const char* const kLocalParts = "[2, 1, 2, 2, 2, 3, 1]";
constexpr int kLocalTankAtMs = 3000;

std::string inputScript()
{
    return std::string(R"({"map": "proving_ground",
      "map_status": {"server_name": "Proving Ground", "game_mode": 1, "respawn_delay": 5},
      "bots": [{"id": 8, "name": "Bot", "kills": 2, "deaths": 1, "team": 1, "tank": [1, 1, 1, 1, 3, 0, 2],
                "speed": 4, "drive": [1, 1], "path": )") +
           kBotPath + R"(}],
      "local_tank": {"after_ms": )" +
           std::to_string(kLocalTankAtMs) + R"(, "tank": )" + kLocalParts + R"(, "team": 2, "spawn": [)" +
           std::to_string(kSpawn[0]) + "," + std::to_string(kSpawn[1]) + "," + std::to_string(kSpawn[2]) + R"(]},
      "events": [{"at_ms": 1000, "send": 106, "fields": {"elapsed": 30}}]})";
}

// The engine force of the platform the peer gave, from the client's own catalogue.
float engineForce()
{
    const PartInfo* entry = TankWorkshop::getInstance()->getPlatform(kPlatform);
    const float force = static_cast<const Platform*>(entry->part.get())->getEngineForce();
    TankWorkshop::destroyInstance();
    return force;
}

template <typename Message>
std::vector<uint8_t> bytesOf(const Message& message)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(&message);
    return std::vector<uint8_t>(begin, begin + sizeof(message));
}

bool xdo(const std::vector<std::string>& arguments)
{
    return xdotool::run(arguments);
}

// The FPS box's yellow text at the upper-left corner.
constexpr ScreenRegion kFpsBox = {0, 0, 90, 30};
// The centre text ("PRESS - ENTER - TO JOIN" without a tank) in the middle of the screen.
constexpr ScreenRegion kCentreText = {layout::kScreenWidth / 2 - 250, layout::kScreenHeight / 2 - 60,
                                      layout::kScreenWidth / 2 + 250, layout::kScreenHeight / 2 + 60};
// The minimap's panel at the lower right.
constexpr ScreenRegion kMiniMap = {layout::kScreenWidth - 205, layout::kScreenHeight - 205, layout::kScreenWidth - 5,
                                   layout::kScreenHeight - 5};
// The reload bars left of the minimap, full: pure green.
constexpr ScreenRegion kReloadBars = {layout::kScreenWidth - 265, layout::kScreenHeight - 140,
                                      layout::kScreenWidth - 205, layout::kScreenHeight - 40};
// A row's player name in the score table (700 x 420 in the middle), under its header row.
constexpr ScreenRegion kScoreRow(int row)
{
    return {layout::kScreenWidth / 2 - 345, layout::kScreenHeight / 2 - 185 + row * 22, layout::kScreenWidth / 2 - 50,
            layout::kScreenHeight / 2 - 165 + row * 22};
}

bool isGreenBar(const uint8_t* rgb)
{
    return rgb[0] < 40 && rgb[1] > 215 && rgb[2] < 40;
}

// The HUD of a living tank: full reload bars, and on the minimap the own blip in blue and
// the bot's in red.
bool showsHud(const X11Display::Image& image)
{
    return countPixels(image, kReloadBars, isGreenBar) > 500 && countPixels(image, kMiniMap, isPureBlue) > 10 &&
           countPixels(image, kMiniMap, isPureRed) > 10;
}
} // namespace

class GameInputFlowTest : public MatchFlowFixture
{
protected:
    std::vector<RecordedPacket> sent(uint16_t type) const { return ofType(*gamePeer, type); }

    // Waits until the game sent `count` messages of the type in all.
    bool waitForSent(uint16_t type, size_t count) const
    {
        return waitUntil([&] { return sent(type).size() >= count; });
    }

    // How many messages of the types the game input sends were recorded.
    size_t inputMessages() const
    {
        size_t count = 0;
        for (const RecordedPacket& packet : gamePeer->packets())
            if (packet.type != 100 && packet.type != 18 && packet.type != 10 && packet.type != 1001)
                ++count;
        return count;
    }

    // A stretch of the game's own time in which nothing more may be sent: 1.2 s of its frame
    // loop, counted in its state reports, however slow the software renderer draws.
    void quietPause() { ASSERT_TRUE(waitForStateReports(12)) << game->output(); }

    void expectIdMessage(const RecordedPacket& packet, uint16_t size) const
    {
        EXPECT_EQ(packet.size, size) << "type " << packet.type;
        EXPECT_EQ(readU32(packet.bytes, 4), kLocalId) << "type " << packet.type;
    }

    // Opens a chat box with its key, types the line into it once it shows (a key that came
    // before would be lost), and sends it.
    void chat(const std::string& key, const std::string& text, const std::string& name)
    {
        ASSERT_TRUE(
            waitForScreen([](const X11Display::Image& image) { return !showsChatBox(image); }, name + "-closed"));
        pressKey(key);
        // Typed once the box has the focus the frame that opened it gave: its cursor blinks.
        ASSERT_TRUE(waitForScreen(showsChatCursor, name + "-open")) << game->output();
        typeText(text);
        pressKey("Return");
    }

    // The last message of a type recorded before the first of another.
    RecordedPacket lastBefore(uint16_t type, uint16_t before) const
    {
        RecordedPacket last{};
        for (const RecordedPacket& packet : gamePeer->packets())
        {
            if (packet.type == before)
                break;
            if (packet.type == type)
                last = packet;
        }
        return last;
    }
};

TEST_F(GameInputFlowTest, KeysAndButtonsSendTheirRequestsAndTheHudAnswers)
{
    const float force = engineForce();
    joinMatch(inputScript());
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    // The pointer rests where the game keeps it, in the middle of the window.
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));

    // The own tank: its first state report tells that the game has it. A new tank ignores
    // its controls while the game's whole-second clock reads no more than one second past
    // its set (what keys held then do is the replay's to check): the keys wait for that.
    ASSERT_TRUE(waitForSent(100, 1)) << game->output();
    const std::time_t latestSetSecond = std::time(nullptr);
    ASSERT_TRUE(waitUntil([&] { return std::time(nullptr) >= latestSetSecond + 2; }));
    quietPause();
    EXPECT_TRUE(sent(51).empty()) << game->output();
    EXPECT_TRUE(sent(71).empty()) << game->output();

    // The tracks: one move request per change of the keys held, none while they stay.
    struct DriveStep
    {
        const char* action;
        const char* key;
        double left; // in engine forces
        double right;
    };
    const DriveStep steps[] = {
        {"keydown", "w", 1.0, 1.0}, {"keydown", "a", 0.05, 2.0}, {"keyup", "a", 1.0, 1.0}, {"keyup", "w", 0.0, 0.0}};
    size_t moves = 0;
    for (const DriveStep& step : steps)
    {
        SCOPED_TRACE(std::string(step.action) + " " + step.key);
        ASSERT_TRUE(xdo({step.action, step.key}));
        ASSERT_TRUE(waitForSent(51, ++moves)) << game->output();
        quietPause();
        const std::vector<RecordedPacket> sentMoves = sent(51);
        ASSERT_EQ(sentMoves.size(), moves) << "one request per change";
        const RecordedPacket& move = sentMoves.back();
        EXPECT_EQ(move.size, 28);
        EXPECT_EQ(readU32(move.bytes, 4), 0u) << "the server fills the id in";
        EXPECT_FLOAT_EQ(readF32(move.bytes, 20), static_cast<float>(step.left * force));
        EXPECT_FLOAT_EQ(readF32(move.bytes, 24), static_cast<float>(step.right * force));
    }
    quietPause();
    const std::vector<RecordedPacket> allMoves = sent(51);
    EXPECT_EQ(allMoves.size(), moves) << "nothing more once the tank stands";
    // Where the platform stood: at the spawn when it started, further on when it stopped.
    EXPECT_NEAR(readF32(allMoves.front().bytes, 8), kSpawn[0], 3.0f);
    EXPECT_NEAR(readF32(allMoves.front().bytes, 16), kSpawn[2], 3.0f);
    const float stoppedX = readF32(allMoves.back().bytes, 8), stoppedZ = readF32(allMoves.back().bytes, 16);
    EXPECT_GT(std::hypot(stoppedX - kSpawn[0], stoppedZ - kSpawn[2]), 3.0f) << "the tank drove";

    // Aiming: nothing while the pointer rests, requests while it moves.
    const size_t restingAims = sent(52).size();
    quietPause();
    EXPECT_EQ(sent(52).size(), restingAims) << "the pointer rests in the middle";
    for (int i = 0; i < 4; ++i)
    {
        // Each step seen by a frame of its own, which puts the pointer back in the middle.
        ASSERT_TRUE(xdo({"mousemove_relative", "--", "40", "0"}));
        ASSERT_TRUE(waitForStateReports(2)) << game->output();
    }
    ASSERT_TRUE(waitForSent(52, restingAims + 2)) << game->output();
    const RecordedPacket aim = sent(52).back();
    EXPECT_EQ(aim.size, 32);
    EXPECT_EQ(readU32(aim.bytes, 4), 0u);
    EXPECT_NE(readF32(aim.bytes, 12), 0.0f) << "the turret turned about its vertical axis";

    // The main gun: one click, one shot request. The button stays down until the shot went
    // out: a press and release between two frames read as a release alone, which fires
    // nothing, and a frame of the software renderer takes 200 ms and more.
    ASSERT_TRUE(xdo({"mousedown", "1"}));
    ASSERT_TRUE(waitForSent(71, 1)) << game->output();
    ASSERT_TRUE(xdo({"mouseup", "1"}));
    quietPause();
    ASSERT_EQ(sent(71).size(), 1u);
    const RecordedPacket shot = sent(71)[0];
    expectIdMessage(shot, 44);
    const float dx = readF32(shot.bytes, 20), dy = readF32(shot.bytes, 24), dz = readF32(shot.bytes, 28);
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f, 0.01f) << "a direction";

    // The machine gun fires while the right button is held; then R asks for a reload.
    ASSERT_TRUE(xdo({"mousedown", "3"}));
    ASSERT_TRUE(waitForSent(74, 1)) << game->output();
    ASSERT_TRUE(xdo({"mouseup", "3"}));
    ASSERT_TRUE(waitForSent(75, 1)) << game->output();
    EXPECT_TRUE(sent(76).empty()) << "the clip is not empty yet";
    ASSERT_TRUE(xdo({"keydown", "r"}));
    ASSERT_TRUE(waitForSent(76, 1)) << game->output();
    ASSERT_TRUE(xdo({"keyup", "r"}));
    const std::vector<RecordedPacket> all = gamePeer->packets();
    const auto firstOf = [&](uint16_t type) {
        return std::find_if(all.begin(), all.end(), [type](const RecordedPacket& p) { return p.type == type; });
    };
    EXPECT_LT(firstOf(74), firstOf(75));
    EXPECT_LT(firstOf(75), firstOf(76));
    expectIdMessage(sent(74)[0], 8);
    expectIdMessage(sent(75)[0], 8);
    for (const RecordedPacket& reload : sent(76))
        expectIdMessage(reload, 8);

    // The land-mine kit: a mine where the tank stands.
    pressKey("f");
    ASSERT_TRUE(waitForSent(77, 1)) << game->output();
    const RecordedPacket mine = sent(77)[0];
    expectIdMessage(mine, 20);
    const RecordedPacket standing = lastBefore(100, 77);
    EXPECT_NEAR(readF32(mine.bytes, 8), readF32(standing.bytes, 16), 2.0f);
    EXPECT_NEAR(readF32(mine.bytes, 16), readF32(standing.bytes, 24), 2.0f);

    // Chat to everyone and to the team, byte for byte as the client's builders make them.
    chat("t", "hello", "chat");
    ASSERT_TRUE(waitForSent(501, 1)) << game->output();
    EXPECT_EQ(sent(501)[0].bytes, bytesOf(buildChat("hello")));
    chat("y", "blue team", "team-chat");
    ASSERT_TRUE(waitForSent(502, 1)) << game->output();
    EXPECT_EQ(sent(502)[0].bytes, bytesOf(buildTeamChat("blue team")));

    // The HUD in the third-person view: bars, direction gauge, the minimap with the bot's
    // blip and the chat lines.
    const X11Display::Image firstPerson = capture();
    pressKey("c");
    // The camera swings behind the tank over a second or so.
    X11Display::Image thirdPerson;
    EXPECT_TRUE(waitForNewView(firstPerson, "third-person-swung", &thirdPerson));
    EXPECT_TRUE(waitForScreen(showsHud, "third-person", &thirdPerson)) << game->output();
    // The peer hands both chat lines back as the game server does: the own line with the
    // name in grey, the team line behind "[TEAM] " in the team's blue.
    EXPECT_EQ(chatLineColours(thirdPerson), (std::vector<std::string>{"WR", "WB", "W", "BW"}))
        << "Bot joined team Red / tanker joined team Blue / tanker: hello / [TEAM] tanker: blue team";
    saveForDocs(thirdPerson, "hud_third_person");

    // The score table while Tab is held: the bot's row in red, the own in blue.
    ASSERT_TRUE(xdo({"keydown", "Tab"}));
    X11Display::Image scoreTable;
    EXPECT_TRUE(waitForScreen(
        [](const X11Display::Image& image) {
            return countPixels(image, kScoreRow(0), isPureRed) > 10 &&
                   countPixels(image, kScoreRow(1), isPureBlue) > 10;
        },
        "score-table", &scoreTable))
        << game->output();
    saveForDocs(scoreTable, "hud_score_table");
    ASSERT_TRUE(xdo({"keyup", "Tab"}));
    EXPECT_TRUE(
        waitForScreen([](const X11Display::Image& image) { return countPixels(image, kScoreRow(0), isPureRed) == 0; },
                      "no-score-table"));

    // "/FPS" is a command of the chat box: it shows the FPS box and goes nowhere.
    EXPECT_EQ(countPixels(capture(), kFpsBox, isYellow), 0);
    const size_t beforeCommand = inputMessages();
    chat("t", "/FPS", "fps-command");
    EXPECT_TRUE(waitForScreen([](const X11Display::Image& image) { return countPixels(image, kFpsBox, isYellow) > 20; },
                              "fps-box"))
        << game->output();
    quietPause();
    EXPECT_EQ(inputMessages(), beforeCommand) << "a command is not a chat line";

    // F1 gives the tank up; the server's answer opens the workshop, Escape comes back to
    // the HUD, without a tank now.
    pressKey("F1");
    ASSERT_TRUE(waitForSent(21, 1)) << game->output();
    expectIdMessage(sent(21)[0], 8);
    EXPECT_TRUE(waitForScreen(
        [](const X11Display::Image& image) {
            return countPixels(image, kFpsBox, isYellow) == 0 && chatLineColours(image).empty();
        },
        "workshop"))
        << "the HUD is hidden";
    pressKey("Escape");
    EXPECT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, kCentreText, isBright) > 100; }, "back-to-hud"))
        << game->output();
}
