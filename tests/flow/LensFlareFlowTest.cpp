// The sun's lens flare in the real game under Xvfb. From proving_ground's free camera, high
// over the first base, the player turns with the pointer until the sun stands in the upper
// right of the screen; its flare then rings the sun and strings its elements through the
// middle of the screen. With BRAKMOR_UPDATE_SCREENSHOTS=1 the picture becomes
// docs/screenshots/lens_flare.png. CTest runs this alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include <cmath>
#include <cstdlib>

namespace
{
const char* const kSpectatorScript =
    R"({"map": "proving_ground", "map_status": {"server_name": "Flare", "game_mode": 0, "respawn_delay": 5},
      "bots": [], "events": [{"at_ms": 1000, "send": 106, "fields": {"elapsed": 30}}]})";

// The sun's disc is a warm white, its blue a little below its green; the captions are pure
// white and the clear sky is blue above all.
bool isSunDisc(const uint8_t* rgb)
{
    return rgb[0] >= 245 && rgb[1] >= 235 && rgb[2] + 3 <= rgb[1];
}

const ScreenRegion kWholeScreen = {0, 0, layout::kScreenWidth, layout::kScreenHeight};

// Where the sun is brought: up and right of the middle, clear of the captions and the chat
// area, with its mirror image across the screen's middle column in open sky.
constexpr double kSunTargetX = 880;
constexpr double kSunTargetY = 200;
constexpr double kAimTolerance = 20;

// The free camera turns 100 degrees for a pointer move across the whole screen (width for
// the heading, height for the pitch); near the middle one degree of view spans about 8.6
// pixels of this display.
constexpr double kPointerPerScreenX = 1.48;
constexpr double kPointerPerScreenY = 0.83;

// The flare's first ring element lies around the sun, 77 to 98 pixels out.
constexpr int kRingInner = 80;
constexpr int kRingOuter = 95;

// The mean brightness (0..255) of the pixels between two radii around a point.
double ringMean(const X11Display::Image& image, double cx, double cy, int inner, int outer)
{
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(cy) - outer; y <= static_cast<int>(cy) + outer; ++y)
        for (int x = static_cast<int>(cx) - outer; x <= static_cast<int>(cx) + outer; ++x)
        {
            const double distance = std::hypot(x - cx, y - cy);
            if (distance < inner || distance > outer || x < 0 || y < 0 || x >= image.width || y >= image.height)
                continue;
            const uint8_t* rgb = image.pixel(x, y);
            sum += (rgb[0] + rgb[1] + rgb[2]) / 3.0;
            ++count;
        }
    return count ? sum / count : 0;
}
} // namespace

class LensFlareFlowTest : public MatchFlowFixture
{
protected:
    // The free camera turns by the pointer's distance from the middle of the screen, then
    // puts the pointer back there.
    void turn(int dx, int dy)
    {
        ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2 + dx, layout::kScreenHeight / 2 + dy));
        // A frame took the turn when the pointer is back; the view then rests.
        ASSERT_TRUE(waitUntil([&] {
            const std::pair<int, int> at = display.pointer();
            return std::abs(at.first - layout::kScreenWidth / 2) <= 2 &&
                   std::abs(at.second - layout::kScreenHeight / 2) <= 2;
        })) << game->output();
        ASSERT_TRUE(waitForStillScene("turned")) << game->output();
    }

    // Turns until the sun stands at the target; the sun's place on the last capture.
    TagBlob aimAtSun(X11Display::Image& image)
    {
        TagBlob sun;
        for (int attempt = 0; attempt < 6; ++attempt)
        {
            image = capture();
            sun = tagBlob(image, kWholeScreen, isSunDisc);
            if (sun.count < 100 ||
                (std::abs(sun.x - kSunTargetX) < kAimTolerance && std::abs(sun.y - kSunTargetY) < kAimTolerance))
                break;
            turn(static_cast<int>((sun.x - kSunTargetX) * kPointerPerScreenX),
                 static_cast<int>((sun.y - kSunTargetY) * kPointerPerScreenY));
        }
        return sun;
    }
};

TEST_F(LensFlareFlowTest, TheSunTurnedIntoViewShinesWithItsFlare)
{
    joinMatch(kSpectatorScript);
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    X11Display::Image image;
    ASSERT_TRUE(waitForScreen(showsMapCamera, "flare-map-camera", &image)) << game->output();
    // The map gives the sun some 50 degrees up and 90 to the left of this camera's heading.
    turn(0, -250);
    turn(-576, 0);
    turn(-576, 0);

    const TagBlob sun = aimAtSun(image);
    keepScreen(image, "flare");
    ASSERT_GE(sun.count, 100) << "the sun's disc is on screen";
    EXPECT_NEAR(sun.x, kSunTargetX, kAimTolerance);
    EXPECT_NEAR(sun.y, kSunTargetY, kAimTolerance);
    // The sky is the same on both sides of the middle column: the ring shows against the
    // same sky mirrored across it.
    const double ring = ringMean(image, sun.x, sun.y, kRingInner, kRingOuter);
    const double sky = ringMean(image, layout::kScreenWidth - sun.x, sun.y, kRingInner, kRingOuter);
    EXPECT_GT(ring, sky + 12) << "the flare's ring around the sun";
    saveForDocs(image, "lens_flare");
}
