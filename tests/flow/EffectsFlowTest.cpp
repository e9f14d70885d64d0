// The effects of tanks in the real game under Xvfb with every effect level up (decals 2,
// particles 2, stencil shadows), against the peer's game role on proving_ground: a bot's
// tank stands in view of the local tank; once the test has pictured it whole it cues the
// peer, whose tank states then carry 15 of its 100 hit points, and its turret smokes. Then the local tank drives and leaves track prints behind,
// which fade once it stands again. CTest runs this alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include <algorithm>

namespace
{
// The local tank's spawn, a spawn point of the map's first base, facing +z.
constexpr float kSpawn[3] = {256.f, 11.5f, 70.f};
// The bot's tank stands some 30 units ahead and to the left, clear of the local tank's way.
const char* const kBotPlace = "[244, 11.5, 100]";
constexpr int kLocalTankAtMs = 3000;

std::string effectsScript()
{
    return std::string(R"({"map": "proving_ground",
      "map_status": {"server_name": "Proving Ground", "game_mode": 1, "respawn_delay": 5},
      "bots": [{"id": 8, "name": "Bot", "team": 1, "tank": [1, 1, 1, 1, 3, 0, 2], "speed": 0,
                "hit_points": 100, "path": [)") +
           kBotPlace + R"(]}],
      "local_tank": {"after_ms": )" +
           std::to_string(kLocalTankAtMs) + R"(, "tank": [2, 1, 2, 2, 2, 3, 1], "team": 2, "spawn": [)" +
           std::to_string(kSpawn[0]) + "," + std::to_string(kSpawn[1]) + "," + std::to_string(kSpawn[2]) + R"(]},
      "events": [{"at_ms": 1000, "send": 106, "fields": {"elapsed": 30}},
                 {"after": "cue", "bot": 8, "hit_points": 15}]})";
}

// Around the bot's name tag, which floats 5 units above its tank: the tank below it, the
// smoke rising from its turret up past the tag.
ScreenRegion aroundTag(const TagBlob& tag)
{
    const int x = static_cast<int>(tag.x);
    const int y = static_cast<int>(tag.y);
    return {x - 90, y - 90, x + 90, y + 110};
}

// In the third-person view the tank stands in the middle of the screen, its tracks ending
// some 60 rows above the bottom; the ground it drove over lies below them, between the tank
// and the camera.
constexpr ScreenRegion kBehindTank = {layout::kScreenWidth / 2 - 80, layout::kScreenHeight - 55,
                                      layout::kScreenWidth / 2 + 80, layout::kScreenHeight};

// Of its 8,800 pixels, more than this many dark with prints: a trail, not a stray shadow.
constexpr int kEnoughPrints = 1000;

// Greys, which neither the sky (blue over red) nor the grass (green over little blue) show,
// even in the own tank's shadow: the track prints' dark grey, the smoke's darker one.
bool isGrey(const uint8_t* rgb, int brightest)
{
    const int high = std::max({rgb[0], rgb[1], rgb[2]});
    const int low = std::min({rgb[0], rgb[1], rgb[2]});
    return high <= brightest && high - low <= 30;
}

bool isTrackPrint(const uint8_t* rgb)
{
    return isGrey(rgb, 120);
}

bool isSmoke(const uint8_t* rgb)
{
    return isGrey(rgb, 150);
}

// The sky above the bot's name tag, where the smoke rises.
ScreenRegion aboveTag(const TagBlob& tag)
{
    const int x = static_cast<int>(tag.x);
    const int y = static_cast<int>(tag.y);
    return {x - 60, y - 90, x + 60, y - 8};
}
} // namespace

class EffectsFlowTest : public MatchFlowFixture
{
protected:
    std::string moreSettings() const override
    {
        return "[device]\r\nstencil=true\r\n\r\n[video]\r\ndecal_level=2\r\nparticle_effects_level=2\r\n\r\n";
    }

    // Two captures 1.5 s of the game's time apart: what changes in a region while nothing
    // happens there.
    std::pair<X11Display::Image, X11Display::Image> twoCaptures()
    {
        X11Display::Image first = capture();
        EXPECT_TRUE(waitForStateReports(15)) << game->output();
        return {std::move(first), capture()};
    }
};

TEST_F(EffectsFlowTest, DamagedTankSmokesAndDrivingTankLeavesFadingTrackPrints)
{
    joinMatch(effectsScript());
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    // The map's camera until the own tank comes.
    X11Display::Image freeCamera;
    ASSERT_TRUE(waitForScreen(showsMapCamera, "map-camera", &freeCamera)) << game->output();

    // The bot's tank in view of the turret, whole: its red tag, steady once the own tank
    // settled at its spawn.
    ASSERT_TRUE(waitForSteadyBot(freeCamera, "bot-in-view")) << game->output();
    const auto [before, stillBefore] = twoCaptures();
    const TagBlob tag = tagBlob(stillBefore, layout::kOpenScene, isPureRed);
    ASSERT_GE(tag.count, 6);
    const ScreenRegion bot = aroundTag(tag);
    const double quiet = regionChange(before, stillBefore, bot);
    keepScreen(stillBefore, "bot-whole");

    // 15 of 100 hit points: the turret smokes, every 0.4 s a new puff.
    ASSERT_TRUE(gamePeer->cue());
    X11Display::Image smoking;
    EXPECT_EQ(countPixels(stillBefore, aboveTag(tag), isSmoke), 0) << "clear sky above the whole tank";
    EXPECT_TRUE(waitForScreen(
        // Named again: a lambda cannot capture a structured binding before C++20.
        [&, &stillBefore = stillBefore](const X11Display::Image& image) {
            return regionChange(stillBefore, image, bot) > quiet + 0.1 &&
                   countPixels(image, aboveTag(tag), isSmoke) > 300;
        },
        "bot-smoking", &smoking))
        << "around the bot " << regionChange(stillBefore, smoking, bot) << " changed against " << quiet
        << " before; smoke pixels " << countPixels(smoking, aboveTag(tag), isSmoke);
    // The plume grows puff by puff: the picture for the documentation shows a fuller one.
    waitForScreen([&](const X11Display::Image& image) { return countPixels(image, aboveTag(tag), isSmoke) > 900; },
                  "bot-smoking-later", &smoking);
    saveForDocs(smoking, "effects_smoke");

    // The third-person view behind the own tank, standing: no prints on the ground yet.
    const X11Display::Image turretView = capture();
    pressKey("c");
    X11Display::Image standing;
    ASSERT_TRUE(waitForNewView(turretView, "standing", &standing)) << "the camera swung behind the tank";
    const int groundBefore = countPixels(standing, kBehindTank, isTrackPrint);

    // W held: the tank drives off and rolls out, leaving prints behind it, which stay 8 s
    // and then fade in 5 s: once it stands, they are gone.
    const size_t movesBefore = ofType(*gamePeer, 51).size();
    ASSERT_TRUE(xdotool::run({"keydown", "w"}));
    ASSERT_TRUE(waitForStateReports(30)) << game->output(); // 3 s of the game's driving
    ASSERT_TRUE(xdotool::run({"keyup", "w"}));
    // The key let go sends the stop; the tank rolls out and the camera behind it comes to rest.
    ASSERT_TRUE(waitUntil([&] { return ofType(*gamePeer, 51).size() >= movesBefore + 2; })) << game->output();
    // The most prints seen behind it while it rolls out: how long the scene takes to come to
    // rest depends on the machine, and the prints begin to fade 8 s after they are laid.
    int prints = 0;
    EXPECT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            prints = std::max(prints, countPixels(image, kBehindTank, isTrackPrint));
            return prints > kEnoughPrints;
        },
        "printed"));
    EXPECT_TRUE(waitForStillScene("drove")) << "the tank stands again";
    X11Display::Image faded;
    EXPECT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) { return countPixels(image, kBehindTank, isTrackPrint) < prints / 10; },
        "faded", &faded));
    const int left = countPixels(faded, kBehindTank, isTrackPrint);
    EXPECT_GT(prints, kEnoughPrints) << "before driving " << groundBefore << ", after " << prints << ", faded " << left;
    EXPECT_LT(groundBefore, prints / 10);
    EXPECT_LT(left, prints / 10);
}
