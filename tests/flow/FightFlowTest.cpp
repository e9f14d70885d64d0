// A fight in the real game under Xvfb at the default effect levels, against the peer's game
// role on proving_ground. The peer answers the player's own requests as a game server
// would and adds, on each of them, what the fight scripted here makes of it:
// - the main gun's shot (71): the shell (72), then its hit on "Bot" and the kill (80, 101);
// - the machine gun (74): Bot back on its feet (22), its shell (72), the impact at the own
//   tank (73), the damage and the kill (80, 101);
// - a chat line (501): the line back to everyone, and the own tank back (22);
// - the land-mine kit (77): the mine (78), its blast (79), a crate (81), its use from the
//   crate (82, kind 5) and a line of the server (503).
// What the game shows of it is checked on the screen and in its log. CTest runs this alone
// (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include <algorithm>
#include <ctime>
#include <sstream>

namespace
{
constexpr uint32_t kBotId = 8;
// The local tank's spawn, a spawn point of the map's first base, facing +z; the bot stands
// some 30 units ahead and to the left, in view of the turret.
constexpr float kSpawn[3] = {256.f, 11.5f, 70.f};
constexpr float kBotPlace[3] = {244.f, 11.5f, 100.f};
// Armor, platform, turret, primary (index 2), secondary (the heavy machine gun), kit (land
// mines), camouflage.
const char* const kLocalParts = "[2, 1, 2, 2, 2, 3, 1]";
// The map status's respawn delay: the kill camera runs that long.
constexpr int kRespawnDelaySec = 5;
constexpr int kLocalPrimary = 2;
constexpr int kLocalTankAtMs = 3000;
// The peer numbers its projectiles from 1; the bot's shell takes an id of the script's own.
constexpr int kOwnShellId = 1;
constexpr int kBotShellId = 900;
constexpr int kCrateId = 5;
constexpr int kRepairKind = 5;
constexpr int kPrimaryWeaponKind = 1;

std::string vec(float x, float y, float z)
{
    std::ostringstream text;
    text << "[" << x << ", " << y << ", " << z << "]";
    return text.str();
}

std::string send(int type, const std::string& fields)
{
    return R"({"send": )" + std::to_string(type) + R"(, "fields": {)" + fields + "}}";
}

std::string waitMs(int ms)
{
    return R"({"wait_ms": )" + std::to_string(ms) + "}";
}

std::string damage(uint32_t victim, uint32_t attacker, int source, const std::string& at, int weapon, bool remove)
{
    return send(80, R"("victim_id": )" + std::to_string(victim) + R"(, "attacker_id": )" + std::to_string(attacker) +
                        R"(, "source_id": )" + std::to_string(source) + R"(, "position": )" + at +
                        R"(, "damage": 100, "remove_source": )" + (remove ? "1" : "0") + R"(, "weapon": )" +
                        std::to_string(weapon) + R"(, "source_kind": )" + std::to_string(kPrimaryWeaponKind));
}

std::string score(uint32_t killer, uint32_t victim, int weapon)
{
    return send(101, R"("killer_id": )" + std::to_string(killer) + R"(, "victim_id": )" + std::to_string(victim) +
                         R"(, "weapon": )" + std::to_string(weapon) + R"(, "source_kind": )" +
                         std::to_string(kPrimaryWeaponKind));
}

std::string respawn(uint32_t player, const float* at)
{
    return send(22, R"("player_id": )" + std::to_string(player) + R"(, "position": )" + vec(at[0], at[1], at[2]));
}

// The own shell hits the bot a second after it left, so its flight and trail show first.
std::string onOwnShot()
{
    const std::string hit = vec(kBotPlace[0], kBotPlace[1] + 1.f, kBotPlace[2]);
    return "[" + waitMs(1000) + ", " +
           damage(kBotId, MatchFlowFixture::kLocalId, kOwnShellId, hit, kLocalPrimary, true) + ", " +
           score(MatchFlowFixture::kLocalId, kBotId, kLocalPrimary) + "]";
}

// Bot comes back and fires from its turret at the own tank's front.
std::string onMachineGun()
{
    const std::string muzzle = vec(kBotPlace[0], kBotPlace[1] + 2.5f, kBotPlace[2]);
    const std::string impact = vec(kSpawn[0], kSpawn[1] + 1.f, kSpawn[2] + 3.f);
    const std::string shell =
        send(72, R"("player_id": 8, "projectile_id": )" + std::to_string(kBotShellId) + R"(, "position": )" + muzzle +
                     R"(, "direction": [0.37, -0.04, -0.93])" + R"(, "rotation": [0, 158, 0])");
    const std::string detonation =
        send(73, R"("projectile_id": )" + std::to_string(kBotShellId) + R"(, "position": )" + impact);
    return "[" + respawn(kBotId, kBotPlace) + ", " + waitMs(1500) + ", " + shell + ", " + waitMs(300) + ", " +
           detonation + ", " + damage(MatchFlowFixture::kLocalId, kBotId, kBotShellId, impact, 1, false) + ", " +
           score(kBotId, MatchFlowFixture::kLocalId, 1) + "]";
}

std::string onChat()
{
    return "[" + respawn(MatchFlowFixture::kLocalId, kSpawn) + "]";
}

std::string onLandMine()
{
    const std::string crateAt = vec(kSpawn[0] + 6.f, kSpawn[1], kSpawn[2] + 12.f);
    return "[" + waitMs(1500) + ", " +
           send(79, R"("mine_id": 1, "position": )" + vec(kSpawn[0], kSpawn[1], kSpawn[2])) + ", " + waitMs(1000) +
           ", " +
           send(81, R"("power_up_id": )" + std::to_string(kCrateId) + R"(, "kind": )" + std::to_string(kRepairKind) +
                        R"(, "position": )" + crateAt + R"(, "rotation": [0, 0, 0])") +
           ", " + waitMs(1500) + ", " +
           send(82, R"("power_up_id": )" + std::to_string(kCrateId) + R"(, "player_id": 7, "kind": )" +
                        std::to_string(kRepairKind) + R"(, "from_crate": 1)") +
           ", " + send(503, R"("player_id": 0, "text": "Round two starts soon")") + "]";
}

std::string fightScript()
{
    return std::string(R"({"map": "proving_ground",
      "map_status": {"server_name": "Proving Ground", "game_mode": 1, "respawn_delay": )") +
           std::to_string(kRespawnDelaySec) + R"(},
      "bots": [{"id": 8, "name": "Bot", "team": 1, "tank": [1, 1, 1, 1, 3, 0, 2], "speed": 0,
                "path": [)" +
           vec(kBotPlace[0], kBotPlace[1], kBotPlace[2]) + R"(]}],
      "local_tank": {"after_ms": )" +
           std::to_string(kLocalTankAtMs) + R"(, "tank": )" + kLocalParts + R"(, "team": 2, "spawn": )" +
           vec(kSpawn[0], kSpawn[1], kSpawn[2]) + R"(},
      "events": [{"at_ms": 1000, "send": 106, "fields": {"elapsed": 30}}],
      "on_packet": {"71": )" +
           onOwnShot() + R"(, "74": )" + onMachineGun() + R"(, "501": )" + onChat() + R"(, "77": )" + onLandMine() +
           "}}";
}

// The kill feed at the upper right.
constexpr ScreenRegion kKillFeed = {layout::kScreenWidth - 505, 5, layout::kScreenWidth - 5, 145};

// Around the bot's name tag, which floats 5 units above its tank: the sky above it, where
// the smoke of a wreck rises.
ScreenRegion aboveTag(const TagBlob& tag)
{
    const int x = static_cast<int>(tag.x);
    const int y = static_cast<int>(tag.y);
    return {x - 60, y - 90, x + 60, y - 8};
}

// The muzzle flash's hot yellow and orange.
bool isFlash(const uint8_t* rgb)
{
    return rgb[0] > 220 && rgb[1] > 120 && rgb[2] < 120;
}

bool isSmoke(const uint8_t* rgb)
{
    const int high = std::max({rgb[0], rgb[1], rgb[2]});
    const int low = std::min({rgb[0], rgb[1], rgb[2]});
    return high <= 150 && high - low <= 30;
}

bool isServerMagenta(const uint8_t* rgb)
{
    return rgb[0] > 220 && rgb[1] > 130 && rgb[1] < 200 && rgb[2] > 220;
}
} // namespace

class FightFlowTest : public MatchFlowFixture
{
protected:
    std::vector<RecordedPacket> sent(uint16_t type) const { return ofType(*gamePeer, type); }

    bool waitForSent(uint16_t type, size_t count) const
    {
        return waitUntil([&] { return sent(type).size() >= count; });
    }

    // Left or right mouse button held until the game sent the request it fires: a press
    // and a release between two frames of the software renderer read as a release alone.
    bool holdButton(const char* button, uint16_t fires)
    {
        const size_t before = sent(fires).size();
        return xdotool::run({"mousedown", button}) && waitForSent(fires, before + 1) &&
               xdotool::run({"mouseup", button});
    }

    // Chat box open with its key, the line typed once it has the focus (its cursor
    // blinks), sent with Return.
    void chat(const std::string& text)
    {
        pressKey("t");
        ASSERT_TRUE(waitForScreen(showsChatCursor, "chat-open")) << game->output();
        typeText(text);
        pressKey("Return");
    }

    // The main gun's flash at the barrel, for the docs only: it lasts a few frames, which a
    // capture under load may miss, so the fight's checks never wait on it.
    void saveShotForDocs(const X11Display::Image& beforeShot)
    {
        if (!updatingDocs())
            return;
        const int quiet = countPixels(beforeShot, layout::kOpenScene, isFlash);
        X11Display::Image shot;
        if (waitForScreen(
                [&](const X11Display::Image& image) {
                    return countPixels(image, layout::kOpenScene, isFlash) > quiet + 150;
                },
                "main-gun-flash", &shot))
            saveForDocs(shot, "combat_main_gun_shot");
    }
};

TEST_F(FightFlowTest, ShotsKillsWrecksMinesCratesAndLinesOfAFightShow)
{
    joinMatch(fightScript());
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    X11Display::Image freeCamera;
    ASSERT_TRUE(waitForScreen(showsMapCamera, "map-camera", &freeCamera)) << game->output();

    // The bot's tank in view of the own turret, its red tag steady once the own tank settled.
    ASSERT_TRUE(waitForSteadyBot(freeCamera, "bot-in-view")) << game->output();
    const X11Display::Image whole = capture();
    const TagBlob tag = tagBlob(whole, layout::kOpenScene, isPureRed);
    ASSERT_GE(tag.count, 6);
    saveForDocs(whole, "combat_bot_in_view");
    EXPECT_EQ(countPixels(whole, aboveTag(tag), isSmoke), 0) << "clear sky above the whole tank";

    // The damage tab, where the fight's own lines go.
    pressKey("F4");
    ASSERT_TRUE(holdButton("1", 71));
    ASSERT_TRUE(waitForSent(71, 1)) << game->output();
    EXPECT_EQ(sent(71)[0].size, 44);
    keepScreen(capture(), "shell-flight");
    saveShotForDocs(whole);

    // Hit and kill: the lines, the kill feed ("tanker killed Bot", the victim in its team's
    // red), the wreck smoking where the bot stood. Each is waited for on its own: the kill
    // feed's line leaves after 12 s, and on a loaded machine the wreck's smoke may take
    // longer than that to rise past the tag.
    X11Display::Image kill;
    EXPECT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            return countPixels(image, kKillFeed, isPureRed) > 10 &&
                   countPixels(image, layout::kChatArea, isPureRed) > 10;
        },
        "kill", &kill))
        << "kill feed red " << countPixels(kill, kKillFeed, isPureRed) << "; damage lines red "
        << countPixels(kill, layout::kChatArea, isPureRed);
    X11Display::Image wreck;
    EXPECT_TRUE(
        waitForScreen([&](const X11Display::Image& image) { return countPixels(image, aboveTag(tag), isSmoke) > 300; },
                      "wreck-smoking", &wreck))
        << "smoke " << countPixels(wreck, aboveTag(tag), isSmoke);
    saveForDocs(kill, "combat_kill");

    // Bot fires back: the own tank is killed, and the kill camera takes over. (The red flash
    // of the hit lasts a few frames, which a capture on a loaded machine misses: the replay
    // of this fight checks it on virtual time.)
    ASSERT_TRUE(holdButton("3", 74));
    ASSERT_TRUE(waitForSent(74, 1)) << game->output();
    X11Display::Image killCamera;
    EXPECT_TRUE(waitForScreen([&](const X11Display::Image& image) { return !showsFirstPersonView(freeCamera, image); },
                              "kill-camera", &killCamera));
    const std::time_t killedBy = std::time(nullptr);
    // The kill camera swings from behind the wreck towards it: the scene moves.
    saveForDocs(killCamera, "combat_kill_camera");
    X11Display::Image swung;
    EXPECT_TRUE(waitForScreen([&](const X11Display::Image& image) { return sceneChange(killCamera, image) > 0.2; },
                              "kill-camera-moves", &swung))
        << "the kill camera moves: " << sceneChange(killCamera, swung);
    EXPECT_FALSE(showsFirstPersonView(freeCamera, killCamera)) << "the camera left the turret";
    // The kill camera runs for the respawn delay, 5 s of the game's whole-second clock from
    // the death (no later than the flash was seen), and the countdown then passes zero.
    ASSERT_TRUE(waitUntil([&] { return std::time(nullptr) > killedBy + kRespawnDelaySec + 1; }));

    // A chat line goes to the server and comes back; the server's 22 brings the own tank
    // back and takes its wreck away.
    pressKey("F4");
    chat("gg");
    ASSERT_TRUE(waitForSent(501, 1)) << game->output();
    EXPECT_TRUE(waitForScreen(
        [](const X11Display::Image& image) {
            const std::vector<std::string> lines = chatLineColours(image);
            return std::find(lines.begin(), lines.end(), "W") != lines.end();
        },
        "chat-line"))
        << "tanker: gg";

    // The land-mine kit: the mine, its blast, a crate and its use, and a server line.
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsFirstPersonView(freeCamera, image); },
                              "respawned"))
        << game->output();
    // From behind the tank, which stands on the mine: the camera swings there first.
    const X11Display::Image turretView = capture();
    pressKey("c");
    X11Display::Image beforeMine;
    ASSERT_TRUE(waitForNewView(turretView, "behind-the-tank", &beforeMine)) << game->output();
    pressKey("f");
    ASSERT_TRUE(waitForSent(77, 1)) << game->output();
    EXPECT_EQ(sent(77)[0].size, 20);
    // The blast under the own tank lights and clouds the scene around it.
    EXPECT_TRUE(waitForScreen([&](const X11Display::Image& image) { return sceneChange(beforeMine, image) > 0.1; },
                              "mine-blast"))
        << game->output();
    X11Display::Image lines;
    EXPECT_TRUE(waitForScreen(
        [](const X11Display::Image& image) {
            return countPixels(image, layout::kChatArea, isYellow) > 10 &&
                   countPixels(image, layout::kChatArea, isServerMagenta) > 10;
        },
        "power-up-and-server-lines", &lines))
        << game->output();
    saveForDocs(lines, "combat_lines");

    // Every message of the fight had its handler.
    EXPECT_EQ(game->output().find("UNKNOWN PACKET"), std::string::npos) << game->output();
}
