// The tank workshop of the real game in a real window under Xvfb, against the peer's game
// role: joined without a tank, Return opens the workshop; the arrow keys and clicks change
// the selection, a selection over the budget shows the notice, Enter assembles the tank,
// and when the drive has ended the peer receives the set-tank message and answers with the
// tank; giving the tank up opens the workshop again, twice, with Create Tank drawn up even
// after a Return that pressed it. CTest runs this alone (port 19999).
#include "MatchFlowFixture.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include "support/TempDir.h"

#include <sys/stat.h>

#include <functional>

namespace
{
const char* const kScript = R"({"map": "proving_ground",
  "map_status": {"server_name": "Proving Ground", "game_mode": 1, "respawn_delay": 5},
  "bots": [], "events": []})";

constexpr int kW = layout::kScreenWidth;
constexpr int kH = layout::kScreenHeight;
// The red "Insufficient Points!!" in the middle of the screen.
constexpr ScreenRegion kNotice = {kW / 2 - 100, kH / 2 - 20, kW / 2 + 100, kH / 2 + 20};
// The points panel at the upper right.
constexpr ScreenRegion kPointsPanel = {kW - 305, 5, kW - 5, 120};

// The centre of a camouflage button of the 3 x 3 grid under the points panel.
constexpr int camouflageX(int i)
{
    return kW - 165 + 55 * (i % 3) + 22;
}
constexpr int camouflageY(int i)
{
    return 115 + 10 + 55 * (i / 3) + 22;
}

// The Next button ("Next" in light text) on the row of the turrets.
constexpr ScreenRegion kNextOnTurretRow = {kW - kW * 3 / 10 + 5, kH / 2 - kH / 10 + 5, kW - kW * 3 / 10 + 85,
                                           kH / 2 - kH / 10 + 40};

// The panel's white text on its dark ground: white clouds in a match's sky there are bright
// too, but never on dark.
bool showsWorkshop(const X11Display::Image& image)
{
    return countPixels(image, kPointsPanel, isBright) > 200 && countPixels(image, kPointsPanel, isDark) > 10000;
}
// The workshop fades in from black: then the hangar's grey floor and the stand light the
// lower middle of the screen.
constexpr ScreenRegion kHangarFloor = {kW / 2 - 220, kH / 2 + 90, kW / 2 + 220, kH / 2 + 200};
bool isLitFloor(const uint8_t* rgb)
{
    return rgb[0] >= 70 && rgb[1] >= 70 && rgb[2] >= 70;
}
bool showsHangar(const X11Display::Image& image)
{
    return countPixels(image, kHangarFloor, isLitFloor) > 20000;
}
bool showsNotice(const X11Display::Image& image)
{
    return countPixels(image, kNotice, isPureRed) > 30;
}
// The Create Tank button, 96 x 48 at the bottom middle: its steel face while up, amber
// while pressed (or under the pointer, which rests elsewhere).
constexpr ScreenRegion kCreateTank = {kW / 2 - 48, kH - (kH / 100) * 10, kW / 2 + 48, kH - (kH / 100) * 10 + 48};
bool isAmber(const uint8_t* rgb)
{
    return rgb[0] > 130 && rgb[0] > rgb[1] + 50 && rgb[1] > rgb[2] + 30;
}
int pressedCreateTankPixels(const X11Display::Image& image)
{
    return countPixels(image, kCreateTank, isAmber);
}
} // namespace

class WorkshopFlowTest : public MatchFlowFixture
{
protected:
    // Platform 2, armor 2, turret and gun 1, no secondary weapon, no kit: exactly 15 points.
    std::string moreSettings() const override
    {
        return "[tank]\narmor=2\nplatform=2\nturret=1\nprimary_weapon=1\nsecondary_weapon=3\nkit=0\ncamouflage=0\n";
    }
    std::vector<RecordedPacket> sent(uint16_t type) const { return ofType(*gamePeer, type); }

    // Waits until the game drew `count` more frames: the part on show turns, so each new
    // frame differs from the one before.
    bool waitForDrawnFrames(int count)
    {
        X11Display::Image previous = capture();
        for (int frame = 0; frame < count; ++frame)
            if (!waitUntil([&] {
                    X11Display::Image image = capture();
                    const bool drawn = image.rgb != previous.rgb;
                    previous = std::move(image);
                    return drawn;
                }))
                return false;
        return true;
    }

    // One press, then its effect on the screen: a key pressed and let go between two frames
    // acts once, however slow the frames. Pressed again because a slow frame had not yet
    // shown the first, it would act twice.
    bool pressUntil(const std::string& key, const std::function<bool(const X11Display::Image&)>& shows,
                    const std::string& name)
    {
        pressKey(key);
        return waitForScreen(shows, name);
    }
};

TEST_F(WorkshopFlowTest, ReturnOpensTheWorkshopAndEnterSendsTheComposedTankOnce)
{
    joinMatch(kScript);
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    restPointer();
    pressKey("Return");
    X11Display::Image workshop;
    ASSERT_TRUE(waitForScreen(showsWorkshop, "workshop", &workshop)) << game->output();
    ASSERT_TRUE(waitForScreen(showsHangar, "hangar", &workshop)) << "the hangar's scene is drawn";
    saveForDocs(workshop, "workshop");
    EXPECT_FALSE(showsNotice(workshop));

    // Up to the turrets; Next there gives turret 2: 17 points.
    ASSERT_TRUE(pressUntil(
        "Up", [](const X11Display::Image& image) { return countPixels(image, kNextOnTurretRow, isBright) > 40; },
        "turret-row"))
        << game->output();
    ASSERT_TRUE(pressUntil("Right", showsNotice, "insufficient-points")) << game->output();
    X11Display::Image over = capture();
    saveForDocs(over, "workshop_insufficient_points");
    pressKey("Return"); // refused over the budget
    ASSERT_TRUE(waitForDrawnFrames(3));
    EXPECT_TRUE(showsWorkshop(capture())) << "no assembly over the budget";

    // The Next button on the turrets' row gives turret 0 (13 points); camouflage 4.
    click(static_cast<int>(kW - 0.3 * kW) + 45, kH / 2 - static_cast<int>(0.1 * kH) + 22);
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return !showsNotice(image); }, "within-budget"))
        << game->output();
    // One click; the game takes it before the keys that follow, as the X server hands them.
    click(camouflageX(4), camouflageY(4));
    EXPECT_TRUE(sent(20).empty()) << "nothing is sent before the drive ends";
    restPointer();
    pressKey("Return");

    // Four seconds of drive, then exactly one set-tank message; the peer's answer brings the
    // tank, whose state reports follow.
    ASSERT_TRUE(waitUntil([&] { return !sent(20).empty(); }, 15000)) << game->output();
    ASSERT_TRUE(waitUntil([&] { return !sent(100).empty(); }, 15000)) << game->output();
    const std::vector<RecordedPacket> tanks = sent(20);
    ASSERT_EQ(tanks.size(), 1u);
    EXPECT_EQ(tanks[0].size, 44u);
    const uint32_t expected[] = {2, 2, 0, 0, 3, 0, 4}; // armor first
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(readU32(tanks[0].bytes, 8 + 4 * i), expected[i]) << "field " << i;
    EXPECT_EQ(readU32(tanks[0].bytes, 4), 0u);
    EXPECT_EQ(readU32(tanks[0].bytes, 36), 0u);
    EXPECT_TRUE(game->waitForOutput("Saved tank configuration", kStepTimeoutMs)) << game->output();
    const std::string settings = readWholeFile(dir.file("client.ini"));
    for (const char* line : {"armor=2", "platform=2", "turret=0", "primary_weapon=0", "camouflage=4"})
        EXPECT_NE(settings.find(line), std::string::npos) << line;
    struct stat info = {};
    ASSERT_EQ(stat(dir.file("client.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(waitForScreen([](const X11Display::Image& image) { return !showsWorkshop(image); }, "match"));
    // Half a second of the game's frames with the tank: no second message came.
    ASSERT_TRUE(waitForStateReports(5)) << game->output();
    EXPECT_EQ(sent(20).size(), 1u) << "one assembly sends one set-tank message";
    // The peer names no spawn: the tank stands on a spawn point of the map's ground (the
    // first base lies 10 units up), not falling from the origin under the map.
    const float height = readF32(sent(100).back().bytes, 20);
    EXPECT_GT(height, 9.f) << "the tank's height in its latest state report";
    EXPECT_LT(height, 14.f) << "the tank's height in its latest state report";

    // A second visit: the change-tank key gives the tank up, the server's answer opens the
    // workshop again, and Return creates the same tank once more.
    pressKey("F1");
    ASSERT_TRUE(waitUntil([&] { return !sent(21).empty(); })) << game->output();
    ASSERT_TRUE(waitForScreen(showsWorkshop, "second-visit")) << game->output();
    ASSERT_TRUE(pressUntil(
        "Return", [](const X11Display::Image& image) { return !showsWorkshop(image); }, "second-assembly"))
        << game->output();
    ASSERT_TRUE(waitUntil([&] { return sent(20).size() >= 2; }, 15000)) << game->output();
    // The new tank's state reports: half a second of its frames, and no third message.
    ASSERT_TRUE(waitForStateReports(5)) << game->output();
    ASSERT_EQ(sent(20).size(), 2u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(readU32(sent(20)[1].bytes, 8 + 4 * i), expected[i]) << "field " << i;

    // A third visit. The second Return went down on the focused Create Tank button, which
    // pressed it, and its release hid the workshop before the button saw it: the button is
    // drawn up again all the same.
    pressKey("F1");
    ASSERT_TRUE(waitUntil([&] { return sent(21).size() >= 2; })) << game->output();
    ASSERT_TRUE(waitForScreen(showsWorkshop, "third-visit")) << game->output();
    X11Display::Image thirdVisit;
    ASSERT_TRUE(waitForScreen(showsHangar, "third-visit-hangar", &thirdVisit)) << "faded in";
    EXPECT_LT(pressedCreateTankPixels(thirdVisit), 100) << "Create Tank drawn pressed";
}
